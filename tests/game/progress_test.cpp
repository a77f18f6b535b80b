#include "game/progress.h"

#include "game/numbers.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// What a closed window or a program asked to end saves: what Quit on the title would save
// at that moment. Each case is checked against the figures it must give and against the
// passes themselves: in play, Escape and Yes, then the leaving slide run to the title.
namespace {

// Pointer positions, y upwards from the bottom of the window.
constexpr float quitYesX = 255, quitYesY = 248;

// The passes of the game's course, the contact tests left out (where they would act, a case
// sets what they set).
class Course {
public:
    explicit Course(GameState& state) : s(state) {}

    void step()
    {
        runPassWithoutContacts(pass);
        out = PassOutcome{};
    }

    void steps(int count)
    {
        for (int i = 0; i < count; ++i)
            step();
    }

    // Escape and Yes on the quit sign.
    void quit()
    {
        onEscape(pass);
        onMouseMove(pass, quitYesX, quitYesY);
        onMouseClick(pass, quitYesX, quitYesY);
    }

    // Runs passes until the title shows; false when it never does.
    bool toTitle()
    {
        for (int i = 0; i < 1000 && !onTitle(s.phase); ++i)
            step();
        return onTitle(s.phase);
    }

    GameState& s;
    FixtureCaves caves;
    PassOutcome out;
    Pass pass{s, out, caves};
};

// The game played in level 3 (lives down to 3 of the 6 it started with), the run begun
// at level 2, the Sound item on and a spare value kept.
GameState inLevelThree()
{
    GameState s = states::inPlayAt({0.25f, 0.375f});
    s.level = 3;
    s.runStartLevel = 2;
    s.lives = 3;
    s.livesAtLevelStart = 6;
    s.musicOn = true;
    s.spareSetting = 7;
    s.cave.exit = {0.8f, 0.8f};
    return s;
}

struct CloseCase {
    const char* id;
    const char* name;
    std::function<void(Course&)> reach;
    ProgressValues saved;
};

void PrintTo(const CloseCase& c, std::ostream* out)
{
    *out << c.name;
}

const CloseCase closeCases[] = {
    {"onTheTitle", "on the title, values as they are",
        [](Course& course) {
            course.s = states::onTitle();
            course.s.lives = 4;
            course.s.level = 5;
            course.s.runStartLevel = 2;
            course.s.musicOn = true;
            course.s.spareSetting = -3;
        },
        {4, 5, 2, true, -3}},
    {"inPlay", "in play, lives lost: the level's are given back", [](Course&) {}, {6, 3, 2, true, 7}},
    {"levelComplete", "the exit reached, the level complete sign up: the level is not yet won",
        [](Course& course) {
            course.s.exitReached = true;
            course.steps(20);
        },
        {6, 3, 2, true, 7}},
    {"startNext", "the next level waiting for its click: reached, with the lives in hand",
        [](Course& course) {
            course.s.exitReached = true;
            course.step();
            course.s.exitReached = false;
            course.steps(300);
        },
        {3, 4, 2, true, 7}},
    {"leavingWithoutLives", "leaving after the last life: a fresh set, the run to start at the level reached",
        [](Course& course) {
            course.s.lives = 0;
            course.s.phase = nextPhase(course.s.phase, PhaseEvent::livesOut);
            course.steps(10);
        },
        {rules::startingLives, 3, 3, true, 7}},
    {"leavingByQuit", "leaving after Escape and Yes",
        [](Course& course) {
            course.quit();
            course.steps(10);
        },
        {6, 3, 2, true, 7}},
};

class ProgressOnClose : public ::testing::TestWithParam<CloseCase> {};

TEST_P(ProgressOnClose, IsWhatQuitOnTheTitleWouldSaveNow)
{
    const CloseCase& c = GetParam();
    GameState state = inLevelThree();
    Course reaching(state);
    c.reach(reaching);
    const ProgressValues saved = progressOnClose(state);

    EXPECT_EQ(saved.lives, c.saved.lives);
    EXPECT_EQ(saved.level, c.saved.level);
    EXPECT_EQ(saved.runStartLevel, c.saved.runStartLevel);
    EXPECT_EQ(saved.musicOn, c.saved.musicOn);
    EXPECT_EQ(saved.spareSetting, c.saved.spareSetting);

    // The same as the passes give: in play, as Escape and Yes would leave it; then the
    // title, where Quit would save.
    GameState played = state;
    Course course(played);
    if (played.phase.mode == Mode::play)
        course.quit();
    ASSERT_TRUE(course.toTitle());
    const ProgressValues onTitle = progressOf(played);
    EXPECT_EQ(saved.lives, onTitle.lives);
    EXPECT_EQ(saved.level, onTitle.level);
    EXPECT_EQ(saved.runStartLevel, onTitle.runStartLevel);
    EXPECT_EQ(saved.musicOn, onTitle.musicOn);
    EXPECT_EQ(saved.spareSetting, onTitle.spareSetting);
}

INSTANTIATE_TEST_SUITE_P(States, ProgressOnClose, ::testing::ValuesIn(closeCases),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.id; });

} // namespace
