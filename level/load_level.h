#pragma once

#include "level/map_parser.h"
#include "render/textures.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCSprite;
struct Cave;
class ImageDecoder;
struct DecodedImage;

// Reads a cave: decodes its map, records its objects into cave, erases the markers and uploads map and bump map into
// slot 0 (mirrored repeat) and background and bump map into slot 21 (clamped). Needs the OpenGL context. A missing
// image is reported by the image loader ("Img load failure") and its slot draws black; a missing map gives a cave with
// no objects that keeps the previous start and exit. A map that was read but lacks its start or exit marker keeps the
// previous one too, and is reported in a box of the same caption naming the map and what it lacks.
void loadLevel(const std::string& mapName, CCSprite& sprite, Cave& cave, const std::string& bumpName,
    const std::string& backgroundName);

// loadLevel with the three names of row (0 to 6, as levelRow gives it) of levelImages.
void loadLevelRow(CCSprite& sprite, Cave& cave, int row);

// The same with the images taken from a decoder, in loadLevel's order: map, bump map,
// background, bump map again. requestLevelImages asks the decoder for them in that order,
// so that its workers can decode them ahead.
void requestLevelImages(
    ImageDecoder& images, const std::string& mapName, const std::string& bumpName, const std::string& backgroundName);
// Returns whether the map had both its markers. parsed, when given, is handed the map once
// it is parsed and uploaded, when this decoder decoded it (not the window library after a
// failure), with which of its markers it had: what else needs the map reads it from there
// instead of decoding it again.
using MapParsed = std::function<void(std::shared_ptr<const DecodedImage> map, const MapMarks& marks)>;
// later, when given, is handed the four images for the slots instead of their upload (every
// failure reported all the same, in the same order), for uploadCaveImages to put in place.
struct CaveImages;
bool loadLevelFrom(ImageDecoder& images, const std::string& mapName, CCSprite& sprite, Cave& cave,
    const std::string& bumpName, const std::string& backgroundName, const MapParsed& parsed = nullptr,
    CaveImages* later = nullptr);

// A cave's images as its loading took them, its map's markers erased, waiting for their
// slots: the start-up's first cave, which the title does not draw, goes into its slots once
// the title shows.
struct CaveImages {
    std::shared_ptr<const DecodedImage> walls;
    std::shared_ptr<const DecodedImage> wallsBump;
    std::shared_ptr<const DecodedImage> background;
    std::shared_ptr<const DecodedImage> backgroundBump;

    bool held() const { return walls != nullptr; }
};

// The images into slots 0 and 21 as loadLevelFrom would have uploaded them; lets them go.
void uploadCaveImages(CCSprite& sprite, CaveImages& images);

// The pieces of a cave's loading, for those that take them one at a time: the objects of a
// decoded map into cave (its markers erased; a map that was read but lacks its start or exit
// is reported), and one image into a texture. parseDecodedMap returns whether the map had
// both markers.
bool parseDecodedMap(DecodedImage& map, Cave& cave, const std::string& mapName, MapMarks* marks = nullptr);
void uploadImage(std::uint32_t& field, const DecodedImage& image, TextureWrap wrap);

// The box for a map that was read but marks no start or no exit: the marks it had.
void reportMissingMarkers(const std::string& mapName, const MapMarks& marks);
