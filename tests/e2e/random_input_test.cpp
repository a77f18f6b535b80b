// The replay tool's random player: reproducible, within the window, and never the click
// that would end a soak run early.
#include "random_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<InputEvent> session(std::uint32_t seed, long passes)
{
    RandomInput input(seed);
    std::vector<InputEvent> all;
    for (long pass = 0; pass < passes; ++pass)
        input.inputsFor(all);
    return all;
}

bool sameEvents(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    }
    return true;
}

// The quit sign's Yes, as the game tests it: y counted up from the bottom edge.
bool onQuitYes(const InputEvent& event)
{
    const float y = 600 - event.y;
    return 189 < event.x && event.x < 322 && 221 < y && y < 276;
}

TEST(RandomInput, TheSameSeedGivesTheSameSession)
{
    EXPECT_TRUE(sameEvents(session(5, 5000), session(5, 5000)));
    EXPECT_FALSE(sameEvents(session(5, 5000), session(6, 5000)));
}

TEST(RandomInput, MovesClicksAndEscapesStayInTheWindow)
{
    long moves = 0, clicks = 0, releases = 0, escapes = 0;
    float pointerX = -1, pointerY = -1;
    InputKind last = InputKind::escape;
    for (const InputEvent& event : session(1, 50000)) {
        const InputKind before = last;
        last = event.kind;
        if (event.kind == InputKind::escape) {
            ++escapes;
            continue;
        }
        ASSERT_NE(event.kind, InputKind::close);
        EXPECT_GE(event.x, 0);
        EXPECT_LT(event.x, 800);
        EXPECT_GE(event.y, 0);
        EXPECT_LT(event.y, 600);
        if (event.kind == InputKind::move) {
            ++moves;
            pointerX = event.x;
            pointerY = event.y;
        } else if (pointerX >= 0) {
            // A button is pressed where the pointer is, and let go there at once.
            if (event.kind == InputKind::release) {
                ++releases;
                EXPECT_EQ(before, InputKind::click);
            } else {
                ASSERT_EQ(event.kind, InputKind::click);
                ++clicks;
            }
            EXPECT_EQ(event.x, pointerX);
            EXPECT_EQ(event.y, pointerY);
        }
    }
    EXPECT_GT(moves, 10000);
    EXPECT_GT(clicks, 3000);
    EXPECT_EQ(releases, clicks);
    EXPECT_GT(escapes, 50);
}

// Yes over the title would end the program; Yes in play only leaves the cave.
TEST(RandomInput, NeverConfirmsQuittingFromTheTitle)
{
    for (const bool inMenu : {true, false}) {
        RandomInput input(3);
        input.observe(inMenu, true);
        long clicksOnYes = 0;
        std::vector<InputEvent> events;
        for (long pass = 0; pass < 50000; ++pass) {
            events.clear();
            input.inputsFor(events);
            for (const InputEvent& event : events)
                clicksOnYes += event.kind == InputKind::click && onQuitYes(event) ? 1 : 0;
        }
        if (inMenu) {
            EXPECT_EQ(clicksOnYes, 0);
        } else {
            EXPECT_GT(clicksOnYes, 0);
        }
    }
}

} // namespace
