#include "level/load_level.h"

#include "level/level_table.h"
#include "level/map_parser.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"

#include <SFML/Graphics/Image.hpp>

void loadLevel(
    const std::string& mapName, CCSprite& sprite, const std::string& bumpName, const std::string& backgroundName)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::shared_ptr<sf::Image> map = loadImageFile(mapName, width, height);
    // The markers are erased in the decoded pixels themselves, so the upload below shows the
    // cave without them. sf::Image only hands out a read-only pointer, but the pixels belong
    // to this image, which nothing else sees.
    auto* pixels = const_cast<std::uint8_t*>(map->getPixelsPtr());
    parseLevelMap(pixels, width, height, sprite);
    // Mirrored, so the view and the wall tests near an edge see the cave reflected rather
    // than its edge pixels smeared outwards.
    uploadTexture(sprite.textures[slotLevelWalls], *map, TextureWrap::mirroredRepeat);
    map.reset();

    std::shared_ptr<sf::Image> bump = loadImageFile(bumpName, width, height);
    uploadTexture(sprite.bumpTextures[slotLevelWalls], *bump, TextureWrap::mirroredRepeat);
    bump.reset();

    loadTexturePair(backgroundName, sprite, bumpName, slotLevelBackground);
}

void loadLevelRow(CCSprite& sprite, int row)
{
    const LevelImageNames& names = levelImages[row];
    loadLevel(names.map, sprite, names.bump, names.background);
}
