// quillmoor-cave-shortcut MAP.png OUT.png: writes a copy of a cave map whose exit lies just
// ahead of its start, in the ship's drift, so that a scripted session completes level
// after level in the real caves. scripts/bench plays its level advances with such maps.
#include "level/map_parser.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdio>

namespace {

bool isMarkerRun(const sf::Image& image, unsigned column, unsigned row, std::uint8_t code)
{
    if (column + markerRunLength > image.getSize().x)
        return false;
    for (unsigned i = 0; i < markerRunLength; ++i) {
        const sf::Color pixel = image.getPixel(column + i, row);
        if (pixel.r != code || pixel.g != code || pixel.b != code || pixel.a != 255)
            return false;
    }
    return true;
}

void paintRun(sf::Image& image, unsigned column, unsigned row, sf::Color colour)
{
    for (unsigned i = 0; i < markerRunLength; ++i)
        image.setPixel(column + i, row, colour);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: quillmoor-cave-shortcut MAP.png OUT.png\n");
        return 2;
    }
    sf::Image map;
    if (!map.loadFromFile(argv[1]))
        return 1;
    const sf::Vector2u size = map.getSize();
    bool started = false;
    unsigned startColumn = 0;
    unsigned startRow = 0;
    for (unsigned row = 0; row < size.y; ++row) {
        for (unsigned column = 0; column < size.x; ++column) {
            if (isMarkerRun(map, column, row, markerExit))
                paintRun(map, column, row, sf::Color::Transparent);
            if (isMarkerRun(map, column, row, markerStart)) {
                started = true;
                startColumn = column;
                startRow = row;
            }
        }
    }
    // As far ahead as the play tests' exit beside the start: 12 pixels of a 512-pixel map.
    const unsigned exitColumn = startColumn + size.x * 12 / 512;
    if (!started || exitColumn + markerRunLength > size.x) {
        std::fprintf(stderr, "quillmoor-cave-shortcut: %s has no start with room after it\n", argv[1]);
        return 1;
    }
    paintRun(map, exitColumn, startRow, sf::Color(markerExit, markerExit, markerExit, 255));
    return map.saveToFile(argv[2]) ? 0 : 1;
}
