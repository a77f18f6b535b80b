// The options panel in the real game, through the replay tool: it holds play while it is
// open and play goes on where it was, its keys and clicks never reach the game, the speed
// it sets and the settings file's speed and guide are honoured, its sounds are the menu's,
// and it is drawn at every window size.
#include "game_run.h"

#include "game/options_layout.h"
#include "game/options_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace ol = optionsLayout;

// Into play in cave 1 at pass 44; the scene is in place from about pass 127 and the ship
// drifts on untouched for seconds.
const std::string intoPlay = "43 move 300 210\n44 click 300 210\n";

// A saved game at level 1 with nine lives and the Sound item on.
const std::string soundOn = "9\r\r\n1\r\r\n1\r\r\n1\r\r\n0\r\n";

// The trace's rows without their pass numbers, by pass from 1.
std::vector<std::string> statesOf(const std::string& trace)
{
    std::vector<std::string> states;
    std::istringstream in(trace);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line))
        states.push_back(line.substr(line.find(',')));
    return states;
}

ReplayResult play(const TempFolder& folder, const std::string& script, long frames,
    const std::vector<std::string>& arguments = {}, const std::vector<std::pair<long, std::string>>& shots = {})
{
    ReplayRequest request;
    request.script = script;
    request.frames = frames;
    request.extraArguments = arguments;
    request.shots = shots;
    return runReplay(folder, request);
}

// The passes of pictures.csv: one a picture.
std::vector<long> passesShown(const std::string& path)
{
    std::vector<long> passes;
    std::istringstream in(readFile(path));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::string picture, time, pass;
        std::getline(cells, picture, ',');
        std::getline(cells, time, ',');
        std::getline(cells, pass, ',');
        passes.push_back(std::stol(pass));
    }
    return passes;
}

// How many pictures showed passes from first to last.
long picturesShowing(const std::vector<long>& passes, long first, long last)
{
    return static_cast<long>(
        std::count_if(passes.begin(), passes.end(), [&](long p) { return first <= p && p <= last; }));
}

// A window pixel (y down) of a 800 by 600 picture, y up, in a window of that size.
std::string at(float x, float yUp)
{
    return std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(600 - yUp));
}

// In play, O opens the panel and the keys choose 70 %: the passes the panel is open for are
// held (their rows repeat the state it opened on), and from the pass that closes it the game
// goes on exactly where it was, the same passes now fewer to a second of the clock.
TEST(OptionsPanel, HoldsPlayAndGoesOnWhereItWasAtTheSpeedItSets)
{
    TempFolder plainFolder;
    const ReplayResult plain = play(plainFolder, intoPlay, 300);
    ASSERT_EQ(plain.status, 0) << plain.errors;

    TempFolder folder;
    const long opening = 150;
    const long held = 5;
    const std::string keys = std::to_string(opening) + " key o\n" + std::to_string(opening + 1) + " key down\n"
        + std::to_string(opening + 2) + " key down\n" + std::to_string(opening + 3) + " key right\n"
        + std::to_string(opening + 4) + " key right\n" + std::to_string(opening + held) + " key o\n";
    const ReplayResult run
        = play(folder, intoPlay + keys, 300 + held, {"--refresh", "45", "--pictures", folder.file("pictures.csv")});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    const std::vector<std::string> with = statesOf(readFile(folder.file("trace.csv")));
    const std::vector<std::string> without = statesOf(readFile(plainFolder.file("trace.csv")));
    ASSERT_EQ(with.size(), static_cast<std::size_t>(300 + held));
    for (long pass = 1; pass < opening; ++pass)
        ASSERT_EQ(with[pass - 1], without[pass - 1]) << "pass " << pass;
    for (long pass = opening; pass < opening + held; ++pass)
        ASSERT_EQ(with[pass - 1], without[opening - 2]) << "pass " << pass << " was not held";
    for (long pass = opening + held; pass <= 300 + held; ++pass)
        ASSERT_EQ(with[pass - 1], without[pass - held - 1]) << "pass " << pass;
    EXPECT_EQ(run.trace.integer(opening + held + 20, "slideState"), 0) << "still in play";

    // Before: 45 passes to 45 pictures a second; after, 31.5.
    const std::vector<long> passes = passesShown(folder.file("pictures.csv"));
    EXPECT_NEAR(picturesShowing(passes, 100, 139), 40, 1);
    EXPECT_NEAR(picturesShowing(passes, 200, 269), 100, 2);
}

// A click on the gear in play opens the panel and fires nothing; Escape with the panel open
// closes it and raises no quit sign; the next Escape does.
TEST(OptionsPanel, TheGearsClickAndEscapeNeverReachPlay)
{
    TempFolder folder;
    const std::string script = intoPlay + "150 move " + at(ol::gearX, ol::gearY) + "\n151 click "
        + at(ol::gearX, ol::gearY) + "\n152 release " + at(ol::gearX, ol::gearY) + "\n160 escape\n170 escape\n";
    const ReplayResult run = play(folder, script, 180);
    ASSERT_EQ(run.status, 0) << run.errors;
    for (long pass = 151; pass < 170; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        EXPECT_EQ(run.trace.integer(pass, "hookActive"), 0) << "the click on the gear fired the hook";
        EXPECT_EQ(run.trace.integer(pass, "quitDialogOpen"), 0);
        EXPECT_EQ(run.trace.integer(pass, "escapeRequested"), 0);
    }
    for (long pass = 151; pass < 160; ++pass)
        EXPECT_EQ(run.trace.value(pass, "shipX"), run.trace.value(150, "shipX")) << "pass " << pass << " was not held";
    EXPECT_NE(run.trace.value(161, "shipX"), run.trace.value(160, "shipX")) << "play did not go on";
    EXPECT_EQ(run.trace.integer(170, "quitDialogOpen"), 1);
    EXPECT_EQ(run.trace.integer(170, "escapeRequested"), 1);

    // The same click beside the gear fires the hook.
    TempFolder beside;
    const ReplayResult fired = play(beside, intoPlay + "150 move 300 150\n151 click 300 150\n", 160);
    ASSERT_EQ(fired.status, 0) << fired.errors;
    EXPECT_EQ(fired.trace.integer(151, "hookActive"), 1);
}

// The settings file's speed and guide hold in the replay tool as in the game: at 70 percent
// the clock runs 31.5 passes a second (22.5 at 50), and the guide foresees the runway's end
// and the hook's strike when it is on and nothing when it is off; a speed given on the
// command line overrides the file's for its run. Left alone, the ship reaches the rock at
// the runway's end before pass 600.
TEST(OptionsPanel, TheSettingsFilesSpeedAndGuideAreHonoured)
{
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> arguments;
        double passesPerSecond;
    };
    const Case cases[] = {
        {"no file", "", {}, 45},
        {"speed=70, guide=0", "speed=70\nguide=0\n", {}, 31.5},
        {"speed=85", "speed=85\n", {}, 38.25},
        {"speed=50", "speed=50\n", {}, 22.5},
        {"--speed 50", "", {"--speed", "50"}, 22.5},
        {"speed=70 and --speed 100", "speed=70\nguide=0\n", {"--speed", "100"}, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (!c.settings.empty())
            writeSettings(folder, c.settings);
        std::vector<std::string> arguments
            = {"--refresh", "45", "--pictures", folder.file("pictures.csv"), "--trace-guide"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ReplayResult run = play(folder, intoPlay, 600, arguments);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(run.errors, "");
        const std::vector<long> passes = passesShown(folder.file("pictures.csv"));
        // 45 pictures are a second of the clock.
        const double passesSeen = static_cast<double>(passes.back() - passes.front());
        EXPECT_NEAR(passesSeen * 45 / static_cast<double>(passes.size() - 1), c.passesPerSecond, 0.5);
        // The pointer rests where Play was clicked, over the runway's rock: a hook fired
        // there would anchor.
        long foreseen = 0;
        long struck = 0;
        long others = 0;
        for (long pass = 1; pass <= run.trace.lastFrame(); ++pass) {
            foreseen += run.trace.integer(pass, "guideContact") != 0;
            struck += run.trace.integer(pass, "strikePass") != 0;
            others += run.trace.integer(pass, "holdContact") != 0;
        }
        if (c.settings.find("guide=0") != std::string::npos) {
            EXPECT_EQ(foreseen + struck + others, 0) << "the guide is off";
        } else {
            EXPECT_GT(foreseen, 0) << "the guide is on";
            EXPECT_GT(struck, 0) << "and foresees the hook's strike";
        }
    }
}

// The panel's ticks and clicks are the menu's, heard where they happen: the gear at the
// right of the window, the panel's lines in the middle.
TEST(OptionsPanel, ItsSoundsAreTheMenus)
{
    TempFolder folder;
    writeProgress(folder, soundOn);
    const std::string script = intoPlay + "150 move " + at(ol::gearX, ol::gearY) + "\n151 click "
        + at(ol::gearX, ol::gearY) + "\n152 key down\n153 key left\n154 key left\n155 escape\n";
    ReplayRequest request;
    request.script = script;
    request.frames = 160;
    request.extraArguments = {"--sounds", folder.file("sounds.csv")};
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    std::string log = readFile(folder.file("sounds.csv"));
    // Only the rows of the panel's passes.
    std::istringstream in(log);
    std::string line, panelRows;
    while (std::getline(in, line)) {
        const long pass = std::atol(line.c_str());
        if (pass >= 150 && pass <= 155)
            panelRows += line + "\n";
    }
    EXPECT_EQ(panelRows,
        "150,hover,0.755\n151,click,0.755\n152,hover,-0.158\n153,click,-0.158\n154,click,-0.158\n155,click,-0.250\n");
}

// The panel over the title and over play, at 800 by 600 and drawn 1.8 times as large in a
// 1920 by 1080 window: it covers the middle of the play square with the chosen values lit.
TEST(OptionsPanel, IsDrawnAtEveryWindowSize)
{
    struct Size {
        const char* size;
        float scale;
        float left;
    };
    for (const Size& window : {Size{"800x600", 1, 0}, Size{"1920x1080", 1.8f, 240}}) {
        SCOPED_TRACE(window.size);
        const auto windowX = [&](float x) { return window.left + x * window.scale; };
        const auto windowY = [&](float yUp) { return (600 - yUp) * window.scale; };
        const auto point = [&](float x, float yUp) {
            return std::to_string(static_cast<int>(windowX(x))) + " " + std::to_string(static_cast<int>(windowY(yUp)));
        };
        TempFolder folder;
        const std::string closedShot = folder.file("closed.png");
        const std::string openShot = folder.file("open.png");
        const std::string script = "43 move " + point(300, 390) + "\n44 click " + point(300, 390) + "\n150 move "
            + point(ol::gearX, ol::gearY) + "\n151 click " + point(ol::gearX, ol::gearY) + "\n";
        const ReplayResult run
            = play(folder, script, 152, {"--size", window.size}, {{150, closedShot}, {151, openShot}});
        ASSERT_EQ(run.status, 0) << run.errors;
        Picture closed, open;
        ASSERT_TRUE(readPicture(closedShot, closed));
        ASSERT_TRUE(readPicture(openShot, open));
        const HitBox& panel = ol::panel;
        const int left = static_cast<int>(windowX(panel.left + 10)),
                  right = static_cast<int>(windowX(panel.right - 10));
        const int top = static_cast<int>(windowY(panel.top - 10)),
                  bottom = static_cast<int>(windowY(panel.bottom + 10));
        const long area = static_cast<long>(right - left) * (bottom - top);
        EXPECT_GT(differingPixels(closed, open, left, top, right, bottom), area * 9 / 10) << "no panel";
        // The play square's top-left corner, beside the panel.
        EXPECT_LT(differingPixels(closed, open, static_cast<int>(windowX(0)), 0, static_cast<int>(windowX(60)),
                      static_cast<int>(60 * window.scale)),
            10)
            << "the play square beside the panel changed";

        // The chosen speed's plate is lit gold, the others slate.
        const auto pixel = [&](float x, float yUp) {
            const std::size_t i
                = (static_cast<std::size_t>(windowY(yUp)) * open.width + static_cast<std::size_t>(windowX(x))) * 4;
            return std::array<int, 3>{open.pixels[i], open.pixels[i + 1], open.pixels[i + 2]};
        };
        const int speedLine = static_cast<int>(OptionLine::speed);
        const HitBox lit = ol::choiceBox(speedLine, 0);
        const HitBox unlit = ol::choiceBox(speedLine, 1);
        const auto warm = pixel(lit.left + 5, ol::lineY(speedLine));
        const auto cool = pixel(unlit.left + 5, ol::lineY(speedLine));
        EXPECT_GT(warm[0], warm[2] + 30) << "the chosen 100 % is not lit";
        EXPECT_GT(cool[2], cool[0]) << "85 % is lit";
    }
}

} // namespace
