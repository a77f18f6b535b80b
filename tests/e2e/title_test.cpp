// The title screen played through the real game: the title arriving, the Play highlight,
// the Sound item and its overlay, and Quit confirmed on the quit sign, which saves.
#include "game_run.h"

#include "game/hit_boxes.h"
#include "game/numbers.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Window pixels (y downwards) of the title's items, right and bottom exclusive, and points
// inside them for the pointer.
struct Box {
    int left, top, right, bottom;
};
constexpr Box windowPixels(const HitBox& box)
{
    return {int(box.left) + 1, rules::windowHeight - int(box.top) + 1, int(box.right),
        rules::windowHeight - int(box.bottom)};
}
constexpr Box playBox = windowPixels(hitBoxes::playItem);
constexpr Box soundBox = windowPixels(hitBoxes::soundItem);
constexpr Box quitBox = windowPixels(hitBoxes::quitItem);
// The Play highlight glows a little beyond its item.
constexpr Box playGlow{206, 179, 395, 241};
const char* const pointAtPlay = "300 210";
const char* const pointAtSound = "300 270";
const char* const pointAtQuit = "300 323";
const char* const pointAtYes = "250 350";
// Over the title picture, on none of its items.
const char* const pointAtNothing = "300 450";

// The title falls by 0.05 a frame from 2. Rounding leaves it a hair above 0 after 40
// frames, so the 41st takes it just past 0 and the 42nd puts it in place.
constexpr long titleInPlace = 42;

long differing(const Picture& a, const Picture& b, const Box& box)
{
    return differingPixels(a, b, box.left, box.top, box.right, box.bottom);
}

long area(const Box& box)
{
    return static_cast<long>(box.right - box.left) * (box.bottom - box.top);
}

// Everything but the box.
long differingOutside(const Picture& a, const Picture& b, const Box& box)
{
    return differingPixels(a, b, 0, 0, 800, 600) - differing(a, b, box);
}

class TitleScreen : public ::testing::Test {
protected:
    std::string shot(const std::string& name) const { return folder.file(name + ".png"); }

    Picture picture(const std::string& name) const
    {
        Picture loaded;
        EXPECT_TRUE(readPicture(shot(name), loaded)) << shot(name);
        return loaded;
    }

    TempFolder folder;
};

TEST_F(TitleScreen, ArrivesAndHighlightsPlayUnderThePointer)
{
    ReplayRequest request;
    request.script = std::string("50 move ") + pointAtNothing + "\n60 move " + pointAtPlay + "\n";
    request.frames = 80;
    request.shots = {{55, shot("resting")}, {65, shot("hovered")}};
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.trace.lastFrame(), 80);

    for (long frame = 2; frame < titleInPlace; ++frame)
        EXPECT_LT(run.trace.value(frame, "menuSlide"), run.trace.value(frame - 1, "menuSlide")) << "frame " << frame;
    EXPECT_GT(run.trace.value(titleInPlace - 2, "menuSlide"), 0.0f);
    for (long frame = titleInPlace; frame <= 80; ++frame)
        EXPECT_EQ(run.trace.text(frame, "menuSlide"), "0") << "frame " << frame;
    EXPECT_EQ(run.trace.integer(59, "hoveredMenuItem"), 0);
    EXPECT_EQ(run.trace.integer(60, "hoveredMenuItem"), 1);
    EXPECT_EQ(run.trace.integer(80, "inMenu"), 1);

    const Picture resting = picture("resting");
    const Picture hovered = picture("hovered");
    ASSERT_EQ(resting.width, 800u);
    // The highlight lights up much of the item, and nothing away from it.
    EXPECT_GT(differing(resting, hovered, playBox), area(playBox) / 4);
    EXPECT_EQ(differingOutside(resting, hovered, playGlow), 0);
}

TEST_F(TitleScreen, SoundTogglesTheMusicAndTheOverlay)
{
    // Each click leaves nothing hovered, so the pictures after it show no highlight.
    ReplayRequest request;
    request.script = std::string("50 move ") + pointAtSound + "\n52 click " + pointAtSound + "\n60 move " + pointAtSound
        + "\n62 click " + pointAtSound + "\n";
    request.frames = 70;
    request.shots = {{45, shot("off")}, {55, shot("on")}, {65, shot("off_again")}};
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;

    EXPECT_EQ(run.trace.integer(51, "musicOn"), 0);
    EXPECT_EQ(run.trace.integer(51, "hoveredMenuItem"), 2);
    EXPECT_EQ(run.trace.integer(52, "musicOn"), 1);
    EXPECT_EQ(run.trace.integer(52, "hoveredMenuItem"), 0);
    EXPECT_EQ(run.trace.integer(61, "musicOn"), 1);
    EXPECT_EQ(run.trace.integer(62, "musicOn"), 0);
    EXPECT_EQ(run.trace.firstFrameWhere("inMenu", "0"), 0) << "Sound must not leave the title";

    const Picture off = picture("off");
    const Picture on = picture("on");
    const Picture offAgain = picture("off_again");
    // The overlay crosses out the Sound item while the music is off.
    EXPECT_GT(differing(off, on, soundBox), area(soundBox) / 50);
    EXPECT_EQ(differing(off, on, playBox), 0);
    EXPECT_EQ(differing(off, on, quitBox), 0);
    EXPECT_EQ(differingPixels(off, offAgain, 0, 0, 800, 600), 0);
}

struct QuitCase {
    const char* name;
    const char* savedBefore; // the progress file at start; nullptr: none
    bool toggleSound;
    const char* savedAfter;
};

const QuitCase quitCases[] = {
    {"fresh_player", nullptr, false, "9\r\r\n1\r\r\n1\r\r\n0\r\r\n0\r\n"},
    {"music_turned_on", nullptr, true, "9\r\r\n1\r\r\n1\r\r\n1\r\r\n0\r\n"},
    {"progress_kept", "5\r\r\n3\r\r\n2\r\r\n1\r\r\n7\r\n", false, "5\r\r\n3\r\r\n2\r\r\n1\r\r\n7\r\n"},
    {"music_turned_off", "4\n12\n8\n1\n-3\n", true, "4\r\r\n12\r\r\n8\r\r\n0\r\r\n-3\r\n"},
};

class QuitFromTitle : public ::testing::TestWithParam<QuitCase> {};

TEST_P(QuitFromTitle, YesSavesTheProgressAndEndsAtOnce)
{
    const QuitCase& c = GetParam();
    TempFolder folder;
    if (c.savedBefore) {
        std::filesystem::create_directories(folder.file("data/Quillmoor"));
        writeFile(progressFileIn(folder), c.savedBefore);
    }
    std::string script;
    if (c.toggleSound)
        script += std::string("44 move ") + pointAtSound + "\n45 click " + pointAtSound + "\n";
    script += std::string("50 move ") + pointAtQuit + "\n52 click " + pointAtQuit + "\n";
    script += std::string("55 move ") + pointAtYes + "\n57 click " + pointAtYes + "\n";
    ReplayRequest request;
    request.script = script;
    request.frames = 200;
    const ReplayResult run = runReplay(folder, request);

    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.trace.integer(52, "quitDialogOpen"), 1);
    // The frame that saves ends the program: it is the last one.
    EXPECT_EQ(run.trace.lastFrame(), 57);
    EXPECT_EQ(run.trace.integer(57, "leaveRequested"), 1);
    EXPECT_EQ(readFile(progressFileIn(folder)), c.savedAfter);
}

INSTANTIATE_TEST_SUITE_P(Saves, QuitFromTitle, ::testing::ValuesIn(quitCases),
    [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

} // namespace
