// quillmoor-level MAP_IMAGE: reads a cave's map image (png or tga) with the game's own
// parser and prints what the game would find in it, one object a line:
//
//   map W H
//   start X Y
//   exit X Y
//   pickup X Y                                  one line per recorded pickup
//   block X Y VELX VELY ROOMNEG ROOMPOS         one line per recorded block
//
// Positions are level units; every number is the single-precision value the game holds,
// printed with "%.9g" so that it reads back exactly. A map without a start or an exit
// prints 0 0 for it, the values of a fresh render context. No window and no OpenGL.
//
// Exit status: 0 done, 1 the image cannot be read, 2 wrong usage.
#include "level/map_parser.h"
#include "platform/quiet_errors.h"
#include "render/sprite.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

constexpr int statusUnreadable = 1;
constexpr int statusUsage = 2;

// Decodes the map and parses it in place into sprite. False when the file cannot be read.
bool readLevel(const std::string& path, sf::Image& image, CCSprite& sprite)
{
    {
        // The image library's own complaint would come in several lines; ours is one.
        QuietLibraryErrors quiet;
        if (!image.loadFromFile(path))
            return false;
    }
    const sf::Vector2u size = image.getSize();
    // The parser erases the markers where they are, in this image's own pixels.
    auto* pixels = const_cast<std::uint8_t*>(image.getPixelsPtr());
    parseLevelMap(pixels, static_cast<int>(size.x), static_cast<int>(size.y), sprite);
    return true;
}

void printNumbers(std::FILE* out, const char* label, std::initializer_list<float> numbers)
{
    std::fputs(label, out);
    for (float number : numbers)
        std::fprintf(out, " %.9g", static_cast<double>(number));
    std::fputc('\n', out);
}

void printLevel(std::FILE* out, int width, int height, const CCSprite& sprite)
{
    printNumbers(out, "map", {static_cast<float>(width), static_cast<float>(height)});
    printNumbers(out, "start", {sprite.startPosition.x, sprite.startPosition.y});
    printNumbers(out, "exit", {sprite.exitPosition.x, sprite.exitPosition.y});
    for (int i = 0; i < sprite.pickupCount; ++i)
        printNumbers(out, "pickup", {sprite.pickupPositions[i].x, sprite.pickupPositions[i].y});
    for (int i = 0; i < sprite.blockCount; ++i)
        printNumbers(out, "block",
            {sprite.blockX[i], sprite.blockY[i], sprite.blockVelX[i], sprite.blockVelY[i], sprite.blockRoomNeg[i],
                sprite.blockRoomPos[i]});
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmoor-level MAP_IMAGE\n");
        return statusUsage;
    }
    const std::string path = argv[1];

    sf::Image image;
    CCSprite sprite;
    if (!readLevel(path, image, sprite)) {
        std::fprintf(stderr, "quillmoor-level: cannot read the image %s\n", path.c_str());
        return statusUnreadable;
    }
    const sf::Vector2u size = image.getSize();
    printLevel(stdout, static_cast<int>(size.x), static_cast<int>(size.y), sprite);
    return 0;
}
