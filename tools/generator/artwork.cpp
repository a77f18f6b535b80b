#include "artwork.h"

#include "raster.h"
#include "screens.h"
#include "sprites.h"

#include <SFML/Graphics/Image.hpp>

#include <cstdio>

namespace gen {

namespace {

Plane alphaOf(const Canvas& canvas)
{
    Plane plane(canvas.width, canvas.height);
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            plane.at(x, y) = canvas.pixels[(static_cast<size_t>(y) * canvas.width + x) * 4 + 3];
    return plane;
}

class Writer {
public:
    explicit Writer(const std::string& folder) : folder(folder) {}

    void save(const sf::Image& image, const std::string& name)
    {
        std::string path = folder + "/" + name + ".png";
        if (!saveImage(image, path)) {
            std::fprintf(stderr, "quillmoor-gen: cannot write %s\n", path.c_str());
            failed = true;
        }
    }
    void save(const Canvas& canvas, const std::string& name) { save(toImage(canvas), name); }
    // A sprite and its normal map, the map solid exactly where the sprite is.
    void savePair(const SpriteArt& art, const std::string& colourName, const std::string& normalName)
    {
        save(art.colour, colourName);
        save(normalMap(art.relief.height, alphaOf(art.colour), normalStrength), normalName);
    }

    bool ok() const { return !failed; }

private:
    std::string folder;
    bool failed = false;
};

} // namespace

bool writeArtwork(const std::string& folder)
{
    Writer writer(folder);

    // The game draws these at 48, 18, 48 and 30 pixels (ship, hook, blocks, pickup): a
    // texel per pixel keeps nearest sampling crisp; the pickup has twice that, and the
    // crash burst starts 90 pixels wide. A picked-up life swells to 600 pixels of the
    // picture, 1080 of a 1920 by 1080 window: its effect has an image of its own, as large,
    // which the game samples smoothly.
    SpriteArt ship = makeShip(48);
    writer.savePair(ship, "ship6t", "ship6_bmp");
    writer.savePair(makeHook(18), "ship5t", "ship5_bmp");
    writer.savePair(makeBlock(48, true), "ship2t", "ship2_bmp");
    writer.savePair(makeBlock(48, false), "ship3at", "ship3a_bmp");
    writer.savePair(makeSpareShip(48), "ship4t", "ship4_bmp");
    writer.save(makePickup(60), "oneup");
    writer.save(makePickupEffect(1024), "oneupEffect");
    writer.save(makeExit(48), "exit");
    writer.save(makeExplosion(96), "explosion1");
    writer.save(makeIcon(48), "icon48");
    writer.save(makeIcon(256), "icon256");

    // The texture every slot without a normal map of its own shares: a flat surface.
    sf::Image empty;
    empty.create(4, 4, sf::Color(128, 128, 255, 255));
    writer.save(empty, "empty");

    Fonts fonts;
    if (!fonts.loaded()) {
        std::fprintf(stderr, "quillmoor-gen: cannot open the DejaVu fonts in /usr/share/fonts/truetype/dejavu\n");
        return false;
    }
    for (const NamedCanvas& screen : makeTitleScreens(fonts))
        writer.save(screen.canvas, screen.name);
    writer.save(makeBorder(fonts), "quillmoorBorder");
    writer.save(makeLivesFigures(fonts), "livesFigures");
    writer.save(makeClockFigures(fonts), "clockFigures");
    for (const NamedCanvas& sign : makeSigns(fonts))
        writer.save(sign.canvas, sign.name);
    for (const NamedCanvas& image : makeOptionsArt(fonts))
        writer.save(image.canvas, image.name);
    return writer.ok();
}

} // namespace gen
