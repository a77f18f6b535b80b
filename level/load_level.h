#pragma once

#include <string>

class CCSprite;

// Reads a cave: decodes its map, records its objects into the level arrays, erases the
// markers and uploads map and bump map into slot 0 (mirrored repeat) and background and
// bump map into slot 21. A missing image is reported by the image loader; the cave then
// has no objects and keeps the previous start and exit.
void loadLevel(const std::string& mapName, CCSprite& sprite, const std::string& bumpName,
               const std::string& backgroundName);

// loadLevel with the three names of one row of levelImages.
void loadLevelRow(CCSprite& sprite, int row);
