/*
 * Turns the images of one cave into a filled Cave and four textures. The map is parsed first,
 * because parsing erases its markers in the same pixels that are then uploaded. The bump map goes
 * into two slots, so it is requested twice and taken twice. Images either go straight to their
 * slots or are held in a CaveImages until uploadCaveImages places them, with the same slots and
 * wrap modes on both routes.
 */
#include "level/load_level.h"

#include "level/cave.h"
#include "level/image_decoder.h"
#include "level/level_table.h"
#include "level/map_parser.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/startup_marks.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"

void requestLevelImages(
    ImageDecoder& images, const std::string& mapName, const std::string& bumpName, const std::string& backgroundName)
{
    images.request(mapName);
    images.request(bumpName);
    images.request(backgroundName);
    // The second request only raises the use count of the entry, so the bump map is decoded once
    // and its entry outlives the first take.
    images.request(bumpName);
}

void uploadImage(std::uint32_t& field, const DecodedImage& image, TextureWrap wrap)
{
    const StartupSpan span("uploads");
    uploadTexture(field, image.pixels.empty() ? nullptr : image.pixels.data(), image.width, image.height, wrap);
}

void reportMissingMarkers(const std::string& mapName, const MapMarks& marks)
{
    if (marks.complete())
        return;
    // At least one marker is missing here, so a start that was found leaves the exit as the
    // missing one.
    const char* lacking = !marks.start && !marks.exit ? "No start and no exit marker"
        : !marks.start                                ? "No start marker"
                                                      : "No exit marker";
    showResourceMessageBox(
        "Img load failure", std::string(lacking) + " in the cave map\n" + resourcePath(mapName + ".png"));
}

bool parseDecodedMap(DecodedImage& map, Cave& cave, const std::string& mapName, MapMarks* marksOut)
{
    const StartupSpan span("map parse");
    // The markers are erased in the decoded pixels themselves, so the upload after the parse
    // shows the cave without them. An empty image (the map is missing) has no pixels, and
    // its failure has been reported already.
    if (map.pixels.empty()) {
        // With null pixels the parser still zeroes the block and pickup counts, so nothing of the
        // previous cave's objects remains; start and exit are untouched.
        parseLevelMap(nullptr, 0, 0, cave);
        return false;
    }
    const MapMarks marks = parseLevelMap(map.pixels.data(), map.width, map.height, cave);
    if (marksOut)
        *marksOut = marks;
    reportMissingMarkers(mapName, marks);
    return marks.complete();
}

bool loadLevelFrom(ImageDecoder& images, const std::string& mapName, CCSprite& sprite, Cave& cave,
    const std::string& bumpName, const std::string& backgroundName, const MapParsed& parsed, CaveImages* later)
{
    const int readsBefore = images.libraryReads();
    std::shared_ptr<DecodedImage> map = images.take(mapName);
    MapMarks marks;
    const bool marked = parseDecodedMap(*map, cave, mapName, &marks);
    // Mirrored, so the view and the wall tests near an edge see the cave reflected rather
    // than its edge pixels smeared outwards.
    if (later)
        later->walls = map;
    else
        uploadImage(sprite.textures[slotLevelWalls], *map, TextureWrap::mirroredRepeat);
    // An unchanged read count means take did not fall back to the window library for the map.
    if (parsed && !map->pixels.empty() && images.libraryReads() == readsBefore)
        parsed(std::move(map), marks);
    // Drops this function's hold on the pixels before the next image is taken, so two images need
    // not be in memory together.
    map.reset();

    std::shared_ptr<DecodedImage> bump = images.take(bumpName);
    if (later)
        later->wallsBump = bump;
    else
        uploadImage(sprite.bumpTextures[slotLevelWalls], *bump, TextureWrap::mirroredRepeat);
    bump.reset();

    const std::shared_ptr<DecodedImage> background = images.take(backgroundName);
    // After a failed decode this take falls back again, so a bad bump map counts as two library
    // reads.
    bump = images.take(bumpName);
    if (later) {
        later->background = background;
        later->backgroundBump = bump;
        return marked;
    }
    uploadImage(sprite.textures[slotLevelBackground], *background, TextureWrap::clamp);
    uploadImage(sprite.bumpTextures[slotLevelBackground], *bump, TextureWrap::clamp);
    return marked;
}

void uploadCaveImages(CCSprite& sprite, CaveImages& images)
{
    if (!images.held())
        return;
    uploadImage(sprite.textures[slotLevelWalls], *images.walls, TextureWrap::mirroredRepeat);
    uploadImage(sprite.bumpTextures[slotLevelWalls], *images.wallsBump, TextureWrap::mirroredRepeat);
    uploadImage(sprite.textures[slotLevelBackground], *images.background, TextureWrap::clamp);
    uploadImage(sprite.bumpTextures[slotLevelBackground], *images.backgroundBump, TextureWrap::clamp);
    // Dropping the references makes a second call return at the held test.
    images = CaveImages();
}

void loadLevel(const std::string& mapName, CCSprite& sprite, Cave& cave, const std::string& bumpName,
    const std::string& backgroundName)
{
    // With no pool and no requests, each take decodes on the calling thread, the bump map twice.
    ImageDecoder images(nullptr, maxTextureSide());
    loadLevelFrom(images, mapName, sprite, cave, bumpName, backgroundName);
}

void loadLevelRow(CCSprite& sprite, Cave& cave, int row)
{
    const LevelImageNames& names = levelImages[row];
    loadLevel(names.map, sprite, cave, names.bump, names.background);
}
