// The picture apart from the passes: drawn at any window size, as often as the display
// shows one, blended between the last two passes, while the passes keep to 45 a second;
// and the pause when the window loses the focus.
#include "game_run.h"

#include "game/hit_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

// Into play in cave 1 at pass 44; the scene is in place from about pass 127 and the ship
// drifts until it first meets rock.
const std::string intoPlay = "43 move 300 210\n44 click 300 210\n";

struct PictureRow {
    long picture;
    long pass;
    double blend;
    double viewX;
};

std::vector<PictureRow> readPictures(const std::string& path)
{
    std::vector<PictureRow> rows;
    std::istringstream in(readFile(path));
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        PictureRow row{};
        double time = 0;
        double viewY = 0;
        char comma = 0;
        std::istringstream cells(line);
        cells >> row.picture >> comma >> time >> comma >> row.pass >> comma >> row.blend >> comma >> row.viewX >> comma
            >> viewY;
        rows.push_back(row);
    }
    return rows;
}

ReplayResult play(const TempFolder& folder, const std::string& script, long frames,
    const std::vector<std::string>& arguments, const std::vector<std::pair<long, std::string>>& shots = {})
{
    ReplayRequest request;
    request.script = script;
    request.frames = frames;
    request.extraArguments = arguments;
    request.shots = shots;
    return runReplay(folder, request);
}

TEST(SmoothPicture, PicturesAtThePassRateAreTheFramesOfOld)
{
    TempFolder folder;
    const std::vector<std::pair<long, std::string>> shots
        = {{50, folder.file("title-once.png")}, {170, folder.file("play-once.png")}};
    const ReplayResult once = play(folder, intoPlay, 170, {}, shots);
    ASSERT_EQ(once.status, 0) << once.errors;
    const std::vector<std::pair<long, std::string>> refreshed
        = {{50, folder.file("title-45.png")}, {170, folder.file("play-45.png")}};
    const ReplayResult at45 = play(folder, intoPlay, 170, {"--refresh", "45"}, refreshed);
    ASSERT_EQ(at45.status, 0) << at45.errors;
    for (const char* name : {"title", "play"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(readFile(folder.file(std::string(name) + "-once.png")),
            readFile(folder.file(std::string(name) + "-45.png")));
    }
}

// In a steady drift the cave scrolls by the same step from picture to picture; shown a
// pass at a time, it would move by 0 or 1 pass's worth.
TEST(SmoothPicture, ASteadyDriftMovesEvenlyFromPictureToPicture)
{
    for (const int hz : {60, 144}) {
        SCOPED_TRACE(std::to_string(hz) + " pictures a second");
        TempFolder folder;
        const ReplayResult run
            = play(folder, intoPlay, 160, {"--refresh", std::to_string(hz), "--pictures", folder.file("pictures.csv")});
        ASSERT_EQ(run.status, 0) << run.errors;
        // The drift at full speed, after the boost has done its work and before any rock.
        const float speed = run.trace.value(140, "shipVelX");
        ASSERT_GT(speed, 0.0014f);
        ASSERT_EQ(run.trace.value(155, "shipVelX"), speed) << "the drift must be steady here";

        const std::vector<PictureRow> rows = readPictures(folder.file("pictures.csv"));
        double smallest = 1;
        double largest = 0;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            if (rows[i - 1].pass < 141 || rows[i].pass > 155)
                continue;
            const double step = rows[i].viewX - rows[i - 1].viewX;
            smallest = std::min(smallest, step);
            largest = std::max(largest, step);
        }
        EXPECT_NEAR(smallest, speed * 45.0 / hz, speed * 0.01);
        EXPECT_LE(largest, smallest * 1.05);
    }
}

// On the real clock as on the others, the first picture shows the start-up's pass alone:
// what only play needs of the start-up is made after it, and a click in the title's second
// pass, in a later picture, finds it made. Before, the real clock ran that pass at once
// beside the start-up's, and it paid for that making.
TEST(SmoothPicture, TheFirstPictureOnTheRealClockShowsTheStartUpsPassAlone)
{
    TempFolder folder;
    const ReplayResult run = play(
        folder, "2 move 300 210\n2 click 300 210\n", 8, {"--real-clock", "--pictures", folder.file("pictures.csv")});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<PictureRow> rows = readPictures(folder.file("pictures.csv"));
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].pass, 1);
    EXPECT_GE(rows[1].pass, 2);
    EXPECT_EQ(run.trace.integer(2, "inMenu"), 0) << "the click in the second pass enters play";
}

// A slower speed runs the very same passes, fewer to a second of the clock: the trace is the
// full speed's, and a picture rate of 45 a second now shows each pass 100 / speed times,
// blended, so the cave still scrolls smoothly.
TEST(SmoothPicture, ASlowerSpeedRunsTheSamePassesFewerToASecond)
{
    TempFolder fullFolder;
    const ReplayResult full = play(fullFolder, intoPlay, 160, {"--refresh", "45"});
    ASSERT_EQ(full.status, 0) << full.errors;
    for (const int percent : {85, 70, 50}) {
        SCOPED_TRACE(std::to_string(percent) + " percent");
        TempFolder folder;
        const ReplayResult slow = play(folder, intoPlay, 160,
            {"--refresh", "45", "--speed", std::to_string(percent), "--pictures", folder.file("pictures.csv")});
        ASSERT_EQ(slow.status, 0) << slow.errors;
        EXPECT_EQ(readFile(folder.file("trace.csv")), readFile(fullFolder.file("trace.csv")));

        const std::vector<PictureRow> rows = readPictures(folder.file("pictures.csv"));
        ASSERT_FALSE(rows.empty());
        EXPECT_NEAR(static_cast<double>(rows.size()), 160.0 * 100 / percent, 2.0);
        const float speed = slow.trace.value(140, "shipVelX");
        double smallest = 1;
        double largest = 0;
        for (std::size_t i = 1; i < rows.size(); ++i) {
            if (rows[i - 1].pass < 141 || rows[i].pass > 155)
                continue;
            const double step = rows[i].viewX - rows[i - 1].viewX;
            smallest = std::min(smallest, step);
            largest = std::max(largest, step);
        }
        EXPECT_NEAR(smallest, speed * percent / 100.0, speed * 0.01);
        EXPECT_LE(largest, smallest * 1.05);
    }
}

// Reads the shot of pass 60 (the title falling in) at a window size.
Picture titleAt(const TempFolder& folder, const std::string& size)
{
    const std::string shot = folder.file("title-" + size + ".png");
    const ReplayResult run = play(folder, "", 60, {"--size", size}, {{60, shot}});
    EXPECT_EQ(run.status, 0) << run.errors;
    Picture picture;
    EXPECT_TRUE(readPicture(shot, picture)) << shot;
    return picture;
}

long darkPixels(const Picture& p, int left, int top, int right, int bottom)
{
    long dark = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::uint8_t* c = &p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 4];
            dark += c[0] < 4 && c[1] < 4 && c[2] < 4;
        }
    }
    return dark;
}

TEST(SmoothPicture, AWideWindowShowsThePictureWithBlackBarsBeside)
{
    TempFolder folder;
    const Picture wide = titleAt(folder, "1920x1080");
    ASSERT_EQ(wide.width, 1920u);
    ASSERT_EQ(wide.height, 1080u);
    EXPECT_EQ(darkPixels(wide, 0, 0, 240, 1080), 240 * 1080) << "left bar";
    EXPECT_EQ(darkPixels(wide, 1680, 0, 1920, 1080), 240 * 1080) << "right bar";
    // The picture reaches both bars: the border strip's last columns and the cave's first.
    EXPECT_LT(darkPixels(wide, 240, 0, 250, 1080), 10 * 1080 / 2);
    EXPECT_LT(darkPixels(wide, 1670, 0, 1680, 1080), 10 * 1080 / 2);
}

TEST(SmoothPicture, TwiceTheSizeIsTheSameFrameTwiceAsLarge)
{
    TempFolder folder;
    const Picture small = titleAt(folder, "800x600");
    const Picture large = titleAt(folder, "1600x1200");
    ASSERT_EQ(large.width, 1600u);
    // Each picture pixel, against the mean of the four it became.
    double difference = 0;
    for (unsigned y = 0; y < 600; ++y) {
        for (unsigned x = 0; x < 800; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                double sum = 0;
                for (unsigned dy = 0; dy < 2; ++dy)
                    for (unsigned dx = 0; dx < 2; ++dx)
                        sum += large.pixels[((2 * y + dy) * 1600 + 2 * x + dx) * 4 + channel];
                difference += std::abs(sum / 4 - small.pixels[(y * 800 + x) * 4 + channel]);
            }
        }
    }
    EXPECT_LT(difference / (800 * 600 * 3), 4.0) << "mean difference per channel";
}

// The pointer goes through the same scale and offset as the picture: the Play item is
// where it is drawn, and a click in a bar lands off the picture.
TEST(SmoothPicture, TheMenuAnswersThePointerAtAnySize)
{
    const float playX = (hitBoxes::playItem.left + hitBoxes::playItem.right) / 2;
    const float playY = 600 - (hitBoxes::playItem.bottom + hitBoxes::playItem.top) / 2;
    std::ostringstream script;
    // At 1920 by 1080 the picture is 1.8 times as large, 240 pixels from the left.
    script << "43 move " << 240 + playX * 1.8f << ' ' << playY * 1.8f << "\n";
    script << "44 click " << 240 + playX * 1.8f << ' ' << playY * 1.8f << "\n";
    TempFolder folder;
    const ReplayResult run = play(folder, script.str(), 50, {"--size", "1920x1080"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.trace.integer(43, "hoveredMenuItem"), 1);
    EXPECT_EQ(run.trace.integer(44, "inMenu"), 0) << "Play was clicked";

    // The same window pixel at 800 by 600 lies on nothing.
    TempFolder other;
    const ReplayResult small = play(other, script.str(), 50, {});
    EXPECT_EQ(small.trace.integer(44, "inMenu"), 1);
}

TEST(Pause, LosingTheFocusInPlayFreezesTheGameUntilAClickThatFiresNothing)
{
    TempFolder folder;
    const std::string script = intoPlay
        + "150 blur\n190 focus\n200 move 500 100\n200 click 500 100\n"
          "210 move 500 100\n210 click 500 100\n";
    const ReplayResult run = play(folder, script, 215, {},
        {{149, folder.file("before.png")}, {170, folder.file("paused.png")}, {195, folder.file("still.png")}});
    ASSERT_EQ(run.status, 0) << run.errors;
    const Trace& trace = run.trace;

    // Every pass from the blur until the click is held and repeats the frozen state; the
    // click's own pass runs again.
    std::istringstream rows(readFile(folder.file("trace.csv")));
    std::vector<std::string> lines;
    for (std::string line; std::getline(rows, line);)
        lines.push_back(line.substr(line.find(',')));
    for (long pass = 150; pass < 200; ++pass)
        ASSERT_EQ(lines[pass], lines[149]) << "pass " << pass << " moved";
    EXPECT_NE(lines[200], lines[149]);
    EXPECT_EQ(trace.lastFrame(), 215) << "held turns are still counted";

    // The click that ended the pause fired nothing; the game went on from there, and the
    // next click fired the hook.
    EXPECT_EQ(trace.integer(200, "hookActive"), 0);
    EXPECT_NE(trace.value(201, "shipX"), trace.value(200, "shipX"));
    EXPECT_EQ(trace.integer(210, "hookActive"), 1);

    // The Paused sign stands over the frozen scene, and stays after the focus is back.
    Picture before, paused, still;
    ASSERT_TRUE(readPicture(folder.file("before.png"), before));
    ASSERT_TRUE(readPicture(folder.file("paused.png"), paused));
    ASSERT_TRUE(readPicture(folder.file("still.png"), still));
    EXPECT_GT(differingPixels(before, paused, 160, 250, 440, 350), 20000) << "the sign in the play square's middle";
    EXPECT_EQ(differingPixels(paused, still, 0, 0, 800, 600), 0);
}

TEST(Pause, TheTitleWaitsForTheFocusWithoutASign)
{
    TempFolder folder;
    const ReplayResult run = play(folder, "10 blur\n30 focus\n", 40, {});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.trace.value(29, "menuSlide"), run.trace.value(10, "menuSlide")) << "the title waits";
    EXPECT_LT(run.trace.value(31, "menuSlide"), run.trace.value(30, "menuSlide")) << "and falls on with the focus";
}

} // namespace
