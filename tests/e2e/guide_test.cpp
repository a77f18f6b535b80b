// The release guide against the game itself: long random sessions in every cave, each pass's
// foreseen contact set against the contact the game then finds. With no click, every pass
// within the guide's reach before a contact names that contact's pass; while the rope holds,
// the pass before a click at the pointer names the pass of the contact that follows, and
// every pass held on names the contact of the swing. Off the rope, the pass before a click
// at the pointer names the pass its hook anchors in. The share that agree is reported; the
// goal, and the test, is all of them.
#include "game_run.h"

#include "game/numbers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

#ifdef QUILLMOOR_E2E_SANITIZED
constexpr long sessionPasses = 3000;
#else
constexpr long sessionPasses = 6000;
#endif

constexpr long reach = rules::guidePasses;

struct Agreement {
    long checked = 0;
    long agreed = 0;
    std::vector<std::string> misses;

    void judge(long pass, long foreseen, long found)
    {
        ++checked;
        if (foreseen == found) {
            ++agreed;
        } else if (misses.size() < 5) {
            misses.push_back("pass " + std::to_string(pass) + " foresaw " + std::to_string(foreseen) + ", the game "
                + std::to_string(found));
        }
    }
};

// One input of a recorded session: its kind as the script names it, and where.
struct Input {
    std::string kind;
    float x = 0;
    float y = 0;
};

// A session's inputs by pass, as the replay tool recorded them (a script: PASS KIND [X Y]).
std::map<long, std::vector<Input>> inputsByPass(const std::string& path)
{
    std::ifstream in(path);
    std::map<long, std::vector<Input>> byPass;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        long pass = 0;
        Input input;
        words >> pass >> input.kind;
        if (input.kind == "move" || input.kind == "click" || input.kind == "release")
            words >> input.x >> input.y;
        EXPECT_FALSE(words.fail()) << line;
        byPass[pass].push_back(input);
    }
    return byPass;
}

// The cave is played in this pass: not the title, its course not moved on, not being left.
bool played(const Trace& trace, long pass)
{
    return trace.integer(pass, "inMenu") == 0 && trace.number(pass, "menuSlide") >= 2
        && trace.integer(pass, "leaveRequested") == 0 && trace.integer(pass, "levelComplete") == 0
        && trace.integer(pass, "levelAdvancePending") == 0;
}

// An input that changes where the ship goes: any but a move of the pointer or the release of
// a button, which in play only ends a drag of the options panel's sliders.
bool steers(const Input& input)
{
    return input.kind != "move" && input.kind != "release";
}

struct Session {
    Trace trace;
    std::map<long, std::vector<Input>> inputs;
};

// The guide's other futures, judged the same way: while the rope holds, the first contact if
// no click comes (holdContact); while it does not, the pass a hook fired by a click at the
// pointer in the next pass anchors in (strikePass).
struct Others {
    Agreement holds;
    Agreement strikes;
    // Of those judged, how many the game ended in a contact, or in an anchored hook.
    long holdsTouching = 0;
    long strikesAnchoring = 0;
};

// The pass's inputs but the releases of buttons, which only follow their clicks.
std::vector<Input> withoutReleases(const std::vector<Input>& inputs)
{
    std::vector<Input> kept;
    for (const Input& input : inputs) {
        if (input.kind != "release")
            kept.push_back(input);
    }
    return kept;
}

bool ropeHeld(const Trace& trace, long pass)
{
    return trace.integer(pass, "hookActive") == 1 && trace.number(pass, "ropeLength") > 0;
}

// Checks every pass of a session; what the guide at pass q assumed is read from the trace (the
// rope holding or not) and the recorded inputs (the pointer's last place).
void judgeSession(const Session& session, Agreement& drifts, Agreement& clicks, Others& others)
{
    const Trace& trace = session.trace;
    const long last = trace.lastFrame();
    float pointerX = -1;
    float pointerY = -1;
    const auto inputsOf = [&](long pass) {
        const auto found = session.inputs.find(pass);
        return found == session.inputs.end() ? std::vector<Input>{} : found->second;
    };
    for (long q = 1; q + reach < last; ++q) {
        for (const Input& input : inputsOf(q)) {
            if (input.kind == "move" || input.kind == "click") {
                pointerX = input.x;
                pointerY = input.y;
            }
        }
        if (!played(trace, q))
            continue;
        const bool rope = ropeHeld(trace, q);
        const std::vector<Input> next = withoutReleases(inputsOf(q + 1));
        const bool clickAtPointer = pointerX >= 0 && next.size() == 1 && next[0].kind == "click"
            && next[0].x == pointerX && next[0].y == pointerY;

        if (rope) {
            // Held on: no input that steers from the next pass to the contact.
            long contact = 0;
            bool followed = true;
            for (long p = q + 1; p <= q + reach && followed; ++p) {
                for (const Input& input : inputsOf(p))
                    followed = followed && !steers(input);
                if (!followed || !played(trace, p))
                    break;
                if (trace.integer(p, "contact") == 1) {
                    contact = p;
                    break;
                }
            }
            if (followed && (contact != 0 || played(trace, q + reach))) {
                others.holds.judge(q, trace.integer(q, "holdContact"), contact);
                others.holdsTouching += contact != 0;
            }
        } else if (clickAtPointer) {
            // The hook fired in the next pass, followed with no other input that steers until
            // it anchors or is lost.
            long anchored = 0;
            bool followed = true;
            bool decided = false;
            for (long p = q + 1; p <= q + reach && followed; ++p) {
                for (const Input& input : inputsOf(p))
                    followed = followed && (p == q + 1 || !steers(input));
                if (!followed)
                    break;
                if (ropeHeld(trace, p)) {
                    anchored = p;
                    decided = true;
                    break;
                }
                if (!played(trace, p) || trace.integer(p, "hookActive") == 0) {
                    decided = true;
                    break;
                }
            }
            if (followed && (decided || played(trace, q + reach))) {
                others.strikes.judge(q, trace.integer(q, "strikePass"), anchored);
                others.strikesAnchoring += anchored != 0;
            }
        }

        // The future the guide followed: its first pass's inputs, then none that steer.
        long from = q + 1;
        if (rope) {
            // The next pass must bring that one click, where the pointer is, and nothing else
            // that steers or moves the pointer first; the click's own release may follow it.
            if (!clickAtPointer)
                continue;
            from = q + 2;
        }
        long contact = 0;
        bool followed = true;
        for (long p = q + 1; p <= q + reach && followed; ++p) {
            for (const Input& input : inputsOf(p))
                followed = followed && (p < from || !steers(input));
            if (!followed || !played(trace, p))
                break;
            if (trace.integer(p, "contact") == 1) {
                contact = p;
                break;
            }
        }
        // Only where the game went where the guide looked, to the contact or to its reach.
        if (!followed || (contact == 0 && !played(trace, q + reach)))
            continue;
        (rope ? clicks : drifts).judge(q, trace.integer(q, "guideContact"), contact);
    }
}

class GuideAgreement : public ::testing::TestWithParam<int> {};

TEST_P(GuideAgreement, TheGuideForeseesTheGamesOwnContacts)
{
    const int cave = GetParam();
    TempFolder folder;
    // Play goes on at the progress file's level: this cave.
    writeProgress(folder, "9\r\r\n" + std::to_string(cave) + "\r\r\n" + std::to_string(cave) + "\r\r\n0\r\r\n0\r\n");
    ReplayRequest request;
    request.script = "43 move 300 210\n44 click 300 210\n";
    request.frames = sessionPasses;
    // Every pass is drawn as well as played ahead: on a busy machine that takes minutes.
    request.timeout = std::chrono::minutes(15);
    request.extraArguments
        = {"--random", std::to_string(700 + cave), "--trace-guide", "--record", folder.file("inputs.txt")};
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;

    // The cave starts on its runway, drifting right: the needle points along it.
    long firstPlayed = 1;
    while (firstPlayed < run.trace.lastFrame() && !played(run.trace, firstPlayed))
        ++firstPlayed;
    EXPECT_NEAR(run.trace.number(firstPlayed, "compassAngle"), 0, 3) << "pass " << firstPlayed;

    Session session{run.trace, inputsByPass(folder.file("inputs.txt"))};
    Agreement drifts;
    Agreement clicks;
    Others others;
    judgeSession(session, drifts, clicks, others);
    std::printf("cave %d: with no click %ld of %ld passes agree; before a click on the rope %ld of %ld; held on "
                "the rope %ld of %ld (%ld touching); before a hook fired off it %ld of %ld (%ld anchoring)\n",
        cave, drifts.agreed, drifts.checked, clicks.agreed, clicks.checked, others.holds.agreed, others.holds.checked,
        others.holdsTouching, others.strikes.agreed, others.strikes.checked, others.strikesAnchoring);
    ASSERT_GT(drifts.checked, 50) << "the session hardly drifted towards rock";
    ASSERT_GT(clicks.checked, 0) << "the session never let go of the rope where the pointer was";
    EXPECT_EQ(drifts.agreed, drifts.checked) << ::testing::PrintToString(drifts.misses);
    EXPECT_EQ(clicks.agreed, clicks.checked) << ::testing::PrintToString(clicks.misses);
    ASSERT_GT(others.holds.checked, 50) << "the session hardly held on to a rope";
    ASSERT_GT(others.strikes.checked, 0) << "the session never fired a hook where the pointer was";
    ASSERT_GT(others.holdsTouching, 0) << "no swing held on met rock";
    ASSERT_GT(others.strikesAnchoring, 0) << "no hook fired at the pointer anchored";
    EXPECT_EQ(others.holds.agreed, others.holds.checked) << ::testing::PrintToString(others.holds.misses);
    EXPECT_EQ(others.strikes.agreed, others.strikes.checked) << ::testing::PrintToString(others.strikes.misses);
}

INSTANTIATE_TEST_SUITE_P(EveryCave, GuideAgreement, ::testing::Range(1, 8),
    [](const ::testing::TestParamInfo<int>& info) { return "cave" + std::to_string(info.param); });

} // namespace
