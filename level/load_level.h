#pragma once

#include <string>

class CCSprite;

// Reads a cave: decodes its map, records its objects into the level arrays, erases the
// markers and uploads map and bump map into slot 0 (mirrored repeat) and background and
// bump map into slot 21 (clamped). Needs the OpenGL context. A missing image is reported by
// the image loader ("Img load failure") and its slot draws black; a missing map gives a
// cave with no objects that keeps the previous start and exit.
void loadLevel(
    const std::string& mapName, CCSprite& sprite, const std::string& bumpName, const std::string& backgroundName);

// loadLevel with the three names of row (0 to 6, as levelRow gives it) of levelImages.
void loadLevelRow(CCSprite& sprite, int row);
