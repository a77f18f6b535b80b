/*
 * Composes still scenes from named PNG images and saves them, then adds an enlarged sheet of the
 * sprites. One cache of images is shared by the whole run: the composer borrows it to turn names
 * into quads, and the level loader swaps in a cave map with its markers cleared, so the loader has
 * to run before a play scene is drawn. Quads blend over what is already on the screen, which makes
 * the order of the draw calls the stacking order. A missing image or a failed write does not stop
 * the run; it only turns the final result false.
 */
#include "preview.h"
#include "game/numbers.h"
#include "game/options_layout.h"

#include "maths.h"
#include "mock_screen.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

namespace gen {

namespace {

// Every image the mocks use, loaded once.
class Images {
public:
    explicit Images(const std::string& folder) : folder(folder) {}

    // Loads on first use and keeps the result, failures included, so a missing file is reported
    // once and then drawn as a magenta square. The reference stays good while other images are
    // added, because std::map does not move its elements; the draw calls rely on this when they
    // hold two images at once.
    const sf::Image& get(const std::string& name)
    {
        auto found = images.find(name);
        if (found != images.end())
            return found->second;
        sf::Image& image = images[name];
        if (!image.loadFromFile(folder + "/" + name + ".png")) {
            std::fprintf(stderr, "quillmoor-gen: preview: cannot read %s.png\n", name.c_str());
            missing = true;
            image.create(2, 2, sf::Color::Magenta);
        }
        return image;
    }
    bool has(const std::string& name) const { return std::filesystem::exists(folder + "/" + name + ".png"); }
    // Puts a picture in the cache ahead of the file of that name: a later get() finds it and does
    // not read the disk.
    void put(const std::string& name, const sf::Image& image) { images[name] = image; }
    // Images load lazily, so this is only worth asking once the drawing is done. A has() that
    // finds nothing does not count as missing.
    bool complete() const { return !missing; }

private:
    std::string folder;
    std::map<std::string, sf::Image> images;
    bool missing = false;
};

// What the HUD and the menu show in the mocks.
struct MockState {
    int lives = rules::startingLives;
    // With level 5 and a run begun at 3, the border shows five exits, the first two faded.
    int level = 5;
    int runStartLevel = 3;
};

class Composer {
public:
    explicit Composer(Images& images) : images(images) {}

    void plain(MockScreen& screen, const std::string& name, float x, float y, float sx, float sy, float alpha = 1.0f)
    {
        Program program;
        program.alpha = alpha;
        screen.drawQuad({&images.get(name)}, {&images.get("empty")}, x, y, sx, sy, program);
    }

    void lit(MockScreen& screen, const std::string& name, const std::string& normalName, float x, float y, float scale,
        float alpha = 1.0f)
    {
        // The second image goes in as the normal map; sprites without one pass "empty".
        Program program;
        program.lit = true;
        program.alpha = alpha;
        screen.drawQuad({&images.get(name)}, {&images.get(normalName)}, x, y, scale, scale, program);
    }

    void border(MockScreen& screen, const MockState& state)
    {
        // The strip goes down first, since the icons below are blended onto it.
        plain(screen, "quillmoorBorder", aspect, 0, (1 - aspect) * 1.4f, 1);
        // Icons fill rows of three, 0.12 apart across and 0.16 down. The fifth life (i = 4) lands
        // in column 1 of row 1, at y = 0.8 - 0.16 = 0.64.
        for (int i = 0; i < state.lives; ++i)
            plain(screen, "ship6t", 1.01f - aspect * 0.5f + 0.12f * (i % 3), 0.8f - 0.16f * (i / 3), 0.08f, 0.08f);
        // Levels above 6 show seven icons, so level 7 and level 20 look the same and the rows stay
        // at three.
        int shown = state.level > 6 ? 7 : state.level;
        // Exits before the level the run began at are faded: with runStartLevel 3, i = 0 and 1 get
        // 0.3 and the rest full strength.
        for (int i = 0; i < shown; ++i)
            plain(screen, "exit", 1.01f - aspect * 0.5f + 0.12f * (i % 3), -0.2f - 0.16f * (i / 3), 0.08f, 0.08f,
                i < state.runStartLevel - 1 ? 0.3f : 1.0f);
    }

    void title(MockScreen& screen, const MockState& state)
    {
        plain(screen, "quillmoorTitle", aspect - 1, 0, 1, 1);
        border(screen, state);
    }

    Images& images;
};

// A cave to play the mocks in: the generated cave 1 when there is one, else a plain dark
// square. Markers are cleared as the game's loader does, and the objects they mark listed.
struct MockLevel {
    // Positions are fractions of the cave, with y growing downwards. The start keeps this middle
    // position if the map has no start marker.
    float startX = 0.5f, startY = 0.5f;
    float exitX = 0, exitY = 0;
    std::vector<float> blocks; // x, y, horizontal
    std::vector<float> pickups;
};

MockLevel loadMockLevel(Images& images)
{
    MockLevel level;
    // The three images are used together, so lacking one of them replaces the whole set and keeps
    // their sizes and contents consistent.
    if (!images.has("cave1c") || !images.has("cave1bt") || !images.has("cave1")) {
        sf::Image dark;
        // Fully transparent rock, so the plain backdrop shows through everywhere.
        dark.create(64, 64, sf::Color(0, 0, 0, 0));
        sf::Image back;
        back.create(64, 64, sf::Color(20, 30, 38));
        sf::Image flat;
        flat.create(4, 4, sf::Color(128, 128, 255));
        images.put("cave1c", dark);
        images.put("cave1", back);
        images.put("cave1bt", flat);
        level.exitX = 0.56f;
        level.exitY = 0.47f;
        level.blocks = {0.44f, 0.52f, 1, 0.52f, 0.56f, 0};
        level.pickups = {0.47f, 0.45f};
        return level;
    }
    // A copy, because the cache hands out const images; the edited map is put back at the end.
    sf::Image map = images.get("cave1c");
    unsigned w = map.getSize().x, h = map.getSize().y;
    // An eighth of the width is taken off both coordinates before scaling. In a map 1024 wide k is
    // 128, so column 640 becomes (640 - 128) / 1024 = 0.5.
    float k = static_cast<float>(w / 8);
    const sf::Uint8* p = map.getPixelsPtr();
    size_t count = static_cast<size_t>(w) * h;
    // A marker is eight equal opaque grey pixels in a row, with a value from 131 to 137. Stopping
    // at i + 8 <= count keeps the inner loops within the pixels.
    for (size_t i = 0; i + 8 <= count; ++i) {
        sf::Uint8 c = p[i * 4];
        if (c < 131 || c > 137)
            continue;
        bool run = true;
        for (size_t j = i; j < i + 8 && run; ++j)
            run = p[j * 4] == c && p[j * 4 + 1] == c && p[j * 4 + 2] == c && p[j * 4 + 3] == 255;
        if (!run)
            continue;
        // Clearing the run also stops the scan from matching its tail again at i + 1, as the alpha
        // test now fails there.
        for (size_t j = i; j < i + 8; ++j)
            map.setPixel(static_cast<unsigned>(j % w), static_cast<unsigned>(j / w), sf::Color(0, 0, 0, 0));
        float x = (static_cast<float>(i % w) - k) / w, y = (static_cast<float>(i / w) - k) / h;
        // 136 is the start, 135 the exit and 137 a pickup. The others are blocks: 132 and 133
        // horizontal, 131 and 134 upright. A second start or exit replaces the first, while blocks
        // and pickups add up.
        if (c == 136) {
            level.startX = x;
            level.startY = y;
        } else if (c == 135) {
            level.exitX = x;
            level.exitY = y;
        } else if (c == 137) {
            level.pickups.insert(level.pickups.end(), {x, y});
        } else {
            level.blocks.insert(level.blocks.end(), {x, y, c == 132 || c == 133 ? 1.0f : 0.0f});
        }
    }
    // Later draws ask for the map by name, so without this they would show the markers.
    images.put("cave1c", map);
    return level;
}

// The play frame's scene, with the ship at (shipX, shipY) and the scene slid by slide.
void drawPlayScene(MockScreen& screen, Composer& composer, const MockLevel& level, float slide, bool withEffects)
{
    Images& images = composer.images;
    // The ship stays in the middle of the play square and the cave moves round it, so positions
    // below are taken relative to the ship.
    float shipX = level.startX, shipY = level.startY;
    float offsetX = aspect - 1 + slide;
    Program cave;
    cave.lit = true;
    cave.scaleS = cave.scaleT = 4;
    cave.offsetS = shipX;
    cave.offsetT = shipY;
    screen.drawQuad({&images.get("cave1")}, {&images.get("cave1bt")}, offsetX, 0, 1, 1, cave);
    screen.drawQuad({&images.get("cave1c"), true}, {&images.get("cave1bt"), true}, offsetX, 0, 1, 1, cave);
    composer.plain(screen, "ship6t", offsetX, 0, 0.08f, 0.08f);
    // A quarter of the cave spans the play square. A point 0.125 to the right of the ship lands at
    // offsetX + aspect, the square's right edge, and one 0.125 below it at y = -1; y is flipped
    // because the map counts downwards and the screen upwards.
    auto sx = [&](float x) { return offsetX + (x - shipX) * aspect * 8; };
    auto sy = [&](float y) { return (shipY - y) * 8; };
    // The hook hangs up and to the right of the ship: 0.045 higher in the map is 0.36 higher on
    // the screen.
    float hookX = shipX + 0.035f, hookY = shipY - 0.045f;
    composer.lit(screen, "ship5t", "ship5_bmp", sx(hookX), sy(hookY), 0.03f);
    for (size_t i = 0; i + 2 < level.blocks.size(); i += 3) {
        bool horizontal = level.blocks[i + 2] > 0.5f;
        composer.lit(screen, horizontal ? "ship2t" : "ship3at", horizontal ? "ship2_bmp" : "ship3a_bmp",
            sx(level.blocks[i]), sy(level.blocks[i + 1]), 0.08f);
    }
    for (size_t i = 0; i + 1 < level.pickups.size(); i += 2)
        composer.lit(screen, "oneup", "empty", sx(level.pickups[i]), sy(level.pickups[i + 1]), 0.05f);
    if (withEffects) {
        composer.lit(screen, "explosion1", "empty", sx(shipX - 0.03f), sy(shipY + 0.05f), 0.12f);
        composer.lit(screen, "oneup", "empty", sx(shipX - 0.06f), sy(shipY - 0.04f), 0.35f, 0.6f);
    }
    composer.plain(screen, "exit", sx(level.exitX), sy(level.exitY), 0.08f, 0.08f);
    // The border ignores the slide and is painted over the cave's objects, so those reaching into
    // the strip go behind it.
    composer.border(screen, MockState{});
    // The rope runs from the ship's centre to the hook, and both ends carry the slide.
    screen.drawLine(offsetX, 0, sx(hookX), sy(hookY), 0.6f);
}

// The sprites four times over on a dark ground, colour above and normal map below.
bool writeSpriteSheet(Images& images, const std::string& path)
{
    const char* names[][2]
        = {{"ship6t", "ship6_bmp"}, {"ship5t", "ship5_bmp"}, {"ship2t", "ship2_bmp"}, {"ship3at", "ship3a_bmp"},
            {"ship4t", "ship4_bmp"}, {"oneup", "empty"}, {"exit", "empty"}, {"explosion1", "empty"}};
    // A cell is 96 * 4 / 2 + 16 = 208 pixels: a 96-pixel sprite at double size takes 192, leaving
    // a margin of 8 on each side.
    const int zoom = 4, cell = 96 * zoom / 2 + 16;
    sf::Image sheet;
    sheet.create(cell * 8, cell * 2, sf::Color(24, 34, 44));
    for (int i = 0; i < 8; ++i)
        for (int row = 0; row < 2; ++row) {
            const sf::Image& image = images.get(names[i][row]);
            // Images wider than 64 pixels are enlarged twice instead of four times.
            int z = image.getSize().x > 64 ? zoom / 2 : zoom;
            for (unsigned y = 0; y < image.getSize().y * z && y < static_cast<unsigned>(cell); ++y)
                for (unsigned x = 0; x < image.getSize().x * z && x < static_cast<unsigned>(cell); ++x) {
                    // Integer division repeats each source pixel z times in both directions, which
                    // keeps the pixels hard-edged.
                    sf::Color c = image.getPixel(x / z, y / z);
                    sf::Color under = sheet.getPixel(i * cell + 8 + x, row * cell + 8 + y);
                    float a = c.a / 255.0f;
                    // Blends over the opaque ground by hand, since setPixel replaces the pixel,
                    // alpha and all.
                    auto mix = [&](sf::Uint8 top, sf::Uint8 bottom) {
                        return static_cast<sf::Uint8>(top * a + bottom * (1 - a));
                    };
                    sheet.setPixel(i * cell + 8 + x, row * cell + 8 + y,
                        sf::Color(mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b)));
                }
        }
    return sheet.saveToFile(path);
}

} // namespace

bool writePreviews(const std::string& resourcesFolder, const std::string& outputFolder)
{
    Images images(resourcesFolder);
    Composer composer(images);
    // Runs before the scenes so that the map they draw already has its markers cleared.
    MockLevel level = loadMockLevel(images);
    bool ok = true;
    // A failed write is noted and the remaining pictures are still made.
    auto save = [&](const MockScreen& screen, const std::string& name) {
        std::string path = outputFolder + "/" + name;
        if (!screen.save(path)) {
            std::fprintf(stderr, "quillmoor-gen: cannot write %s\n", path.c_str());
            ok = false;
        }
    };
    const float signX = -aspect * 0.25f;
    {
        // The title at rest with Play hovered and the music off.
        MockScreen screen;
        MockState state;
        composer.title(screen, state);
        // The overlays share the title's quad, so their artwork falls exactly over the matching
        // part of the title.
        composer.plain(screen, "playFaded", aspect - 1, 0, 1, 1);
        composer.plain(screen, "soundDisabled", aspect - 1, 0, 1, 1);
        save(screen, "mock-title.png");
    }
    {
        MockScreen screen;
        composer.title(screen, MockState{});
        composer.plain(screen, "quitSign", signX, 0, 0.5f, 0.3f);
        save(screen, "mock-quit.png");
    }
    {
        MockScreen screen;
        composer.title(screen, MockState{});
        composer.plain(screen, "newcontinue", signX, 0, 0.5f, 0.3f);
        composer.plain(screen, "continue", signX, 0, 0.5f, 0.3f);
        save(screen, "mock-newcontinue.png");
    }
    {
        // The options panel over the title, its first line chosen and the gear lit; the game
        // lights the chosen values from the panel's lit twin.
        namespace ol = optionsLayout;
        MockScreen screen;
        // Turns a box in screen pixels into a quad's centre and scales. Both sizes are divided by
        // the screen height, so a square box gets equal scales; the top edge has the larger y.
        const auto place = [&](const std::string& name, const HitBox& box) {
            composer.plain(screen, name, (box.left + box.right) / screenWidth - 1,
                (box.bottom + box.top) / screenHeight - 1, (box.right - box.left) / screenHeight,
                (box.top - box.bottom) / screenHeight);
        };
        composer.title(screen, MockState{});
        place("optionsPanel", ol::panelImage);
        place("optionsLine",
            ol::centredBox((ol::lineLeft + ol::lineRight) / 2, ol::lineY(0), ol::lineImageWidth, ol::lineImageHeight));
        place("optionsGear", ol::centredBox(ol::gearX, ol::gearY, ol::gearImageSide, ol::gearImageSide));
        save(screen, "mock-options.png");
    }
    {
        MockScreen screen;
        drawPlayScene(screen, composer, level, 0, true);
        save(screen, "mock-play.png");
    }
    {
        MockScreen screen;
        drawPlayScene(screen, composer, level, 0, false);
        composer.plain(screen, "startnext", signX, 0, 0.8f, aspect * 0.8f);
        save(screen, "mock-startnext.png");
    }
    {
        // Two thirds into the slide-out, where the falling signs cross the middle.
        const float t = -2.0f / 3.0f;
        MockScreen complete;
        drawPlayScene(complete, composer, level, t, false);
        // At t = -2/3 the cosine is -0.5, so the height is 0, the middle. The scales come to (-0.5
        // + 2) * 0.5 = 0.75 and, with the sine at 0, 2 * 0.3 = 0.6.
        composer.plain(complete, "levelcomplete", signX, std::cos(pi * t) + 0.5f, (std::cos(2 * pi * t) + 2) * 0.5f,
            (std::sin(3 * pi * t) + 2) * 0.3f);
        save(complete, "mock-levelcomplete.png");
        // Halfway through the slide the sign pulses to its widest and overhangs the play
        // square on both sides.
        const float widest = -1.0f;
        MockScreen wide;
        drawPlayScene(wide, composer, level, widest, false);
        // At -1 the cosine of the double angle is 1, which gives the largest horizontal scale, (1
        // + 2) * 0.5 = 1.5, with the sign's centre at y = -0.5.
        composer.plain(wide, "levelcomplete", signX, std::cos(pi * widest) + 0.5f,
            (std::cos(2 * pi * widest) + 2) * 0.5f, (std::sin(3 * pi * widest) + 2) * 0.3f);
        save(wide, "mock-levelcomplete-widest.png");
        MockScreen over;
        drawPlayScene(over, composer, level, t, false);
        // This sign follows the same fall as the other but keeps a fixed size.
        composer.plain(over, "gameover", signX, std::cos(pi * t) + 0.5f, 0.5f, 0.2f);
        save(over, "mock-gameover.png");
    }
    if (!writeSpriteSheet(images, outputFolder + "/sprites-sheet.png"))
        ok = false;
    // Asked last, because an image counts as missing only after something has tried to draw it.
    return ok && images.complete();
}

} // namespace gen
