/*
 * Drives the game through recorded runs and stops at the first difference. The constructor checks
 * how the runs are entered; the loop then calls beforePass, which prepares the state and hands
 * over inputs, plays the pass, and calls afterPass, which compares the result. Both act on stage:
 * setUp leads to entering for a title run or to waitingForSign, which leads to entering, then
 * inCave, then waitingForSign again for a further run, or done. base ties loop passes to the run's
 * own numbering and is set by enter before an input is given. A failure sets stage to done, after
 * which both calls do nothing.
 */
#include "run_player.h"

#include "game/numbers.h"
#include "level/level_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using runRules::caveOf;
using runRules::lifeLostIn;
using runRules::readySignUp;
using runRules::signClickAfterRest;

// The title is at rest from its pass 41; a run entered from it is given its first input
// here, as a player who waited for it would.
constexpr long titleInputPass = 45;
// Longer than the Ready sign takes to come: the cave before sliding out and the next one in.
constexpr long longestWait = 1000;

// Nine significant digits tell any two different finite floats apart, so a mismatch of a single
// bit still shows as two different numbers in the message.
std::string number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

std::string counted(long count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Compares bytes rather than using ==, which would take 0 and -0 as equal and a NaN as different
// from itself.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

InputEvent eventOf(const RunInput& input)
{
    InputEvent event;
    event.kind = input.kind == RunInput::Kind::move ? InputKind::move
        : input.kind == RunInput::Kind::click       ? InputKind::click
                                                    : InputKind::release;
    event.x = input.x;
    event.y = input.y;
    return event;
}

// The first click of a run is the one that enters its cave.
const RunInput* entryClick(const RunRecord& run)
{
    // The pointer returned points into run.inputs, so it holds only while that vector is left
    // unchanged.
    const auto click = std::find_if(run.inputs.begin(), run.inputs.end(),
        [](const RunInput& input) { return input.kind == RunInput::Kind::click; });
    return click == run.inputs.end() ? nullptr : &*click;
}

const char* entryName(RunEntry entry)
{
    return entry == RunEntry::title ? "title" : "sign";
}

// Play on the title enters the level reached: the run's cave, as a progress file at that
// level gives it.
void putAtTitle(GameState& state, std::int32_t cave)
{
    state.level = cave;
    state.runStartLevel = cave;
    state.canContinue = false;
    state.livesAtLevelStart = state.lives;
}

// Where the cave before has just slid out under the level-complete sign: the next pass puts
// the run's cave in place and slides it in under the Ready sign, as after an exit.
void putAtSign(GameState& state, std::int32_t cave)
{
    state.phase = {Mode::play, Course::levelComplete, Signs::none};
    state.menuSlide = rules::menuSlideAway;
    state.hoveredMenuItem = menuItem::none;
    state.hoveredDialogButton = dialogButton::none;
    state.slideState = slide::still;
    state.slideOffset = rules::slideOutEnd;
    // The level before the one that plays the cave: for cave 1, level 7.
    state.level = cave == 1 ? caveCount : cave - 1;
    state.runStartLevel = state.level;
    state.livesAtLevelStart = state.lives;
    state.canContinue = false;
    state.escapeRequested = false;
    state.leaveShown = false;
    state.exitReached = false;
}

} // namespace

RunPlayer::RunPlayer(std::vector<PlayedRun> played) : runs(std::move(played))
{
    // Handled apart from fail(), which takes the run's name from current() and would index into an
    // empty vector here.
    if (runs.empty()) {
        stage = Stage::done;
        failure = "no run to play";
        return;
    }
    // The loop counts with the member index because current() and fail() read it, so a problem is
    // reported under the name of the run that has it. Both accepted cases require a click, so
    // inputs.front() is valid later on.
    for (index = 0; index < runs.size(); ++index) {
        const RunRecord& run = current().run;
        const RunInput* click = entryClick(run);
        const char* problem = nullptr;
        if (index > 0 && run.entered != RunEntry::sign)
            problem = "entered from the title, it cannot follow another run";
        else if (run.entered == RunEntry::title && (!click || click->pass >= 0))
            problem = "entered from the title, it has no click before its pass 0";
        else if (run.entered == RunEntry::sign && (!click || click->pass != 0))
            problem = "entered at the sign, its first click is not in its pass 0";
        if (problem) {
            fail(problem);
            return;
        }
    }
    index = 0;
}

// Needs index to be on a run. Once the last run has held, index equals runs.size(), which is why
// afterPass and gameEnded look at stage before they get here.
void RunPlayer::fail(const std::string& what)
{
    failure = current().name + ": " + what;
    stage = Stage::done;
}

void RunPlayer::failAt(std::int32_t cavePass, const std::string& what)
{
    fail("pass " + std::to_string(cavePass) + ": " + what);
}

// Starts the count afresh for the current run: its inputs from the first one, its lost lives from
// zero, and passZero as the loop pass that must turn out to be the cave's pass 0.
void RunPlayer::enter(long passZero)
{
    base = passZero;
    nextInput = 0;
    livesLost = 0;
    stage = Stage::entering;
}

void RunPlayer::beforePass(long pass, GameState& state, std::vector<InputEvent>& inputs)
{
    // Pass 1 is the start-up's: the progress file is read in it.
    if (stage == Stage::setUp && pass >= 2) {
        const RunRecord& run = current().run;
        waitingSince = pass;
        if (run.entered == RunEntry::title) {
            putAtTitle(state, run.cave);
            // Places the first input, not pass 0, at the title's pass. With a first input at pass
            // -30 and the set-up in loop pass 2, base is 45 + 30 = 75, and that input is given in
            // loop pass 75 - 30 = 45.
            enter(std::max<long>(titleInputPass, pass) - run.inputs.front().pass);
        } else {
            putAtSign(state, run.cave);
            signAtRest = 0;
            stage = Stage::waitingForSign;
        }
    }
    // While the sign is awaited, base is not yet set for the current run, so no input can be
    // placed.
    if (stage != Stage::entering && stage != Stage::inCave)
        return;
    const std::vector<RunInput>& given = current().run.inputs;
    // Relies on inputs being in rising order of pass. nextInput moves on with each one given, so
    // none is given twice, and several with the same pass go into the same loop pass.
    for (; nextInput < given.size() && base + given[nextInput].pass <= pass; ++nextInput)
        inputs.push_back(eventOf(given[nextInput]));
}

// Requires places to have an entry for cavePass. afterPass calls this from pass 0 up to the run's
// last pass, so a run of 300 passes needs 301 places.
void RunPlayer::checkPlace(std::int32_t cavePass, const GameState& state)
{
    const RunPlace& want = current().run.places[static_cast<std::size_t>(cavePass)];
    if (!sameBits(state.shipX, want.shipX) || !sameBits(state.shipY, want.shipY))
        return failAt(cavePass,
            "the ship is at " + number(state.shipX) + " " + number(state.shipY) + ", where the run has it at "
                + number(want.shipX) + " " + number(want.shipY));
    if (!sameBits(state.hookX, want.hookX) || !sameBits(state.hookY, want.hookY))
        return failAt(cavePass,
            "the hook is at " + number(state.hookX) + " " + number(state.hookY) + ", where the run has it at "
                + number(want.hookX) + " " + number(want.hookY));
}

void RunPlayer::finishRun(long pass)
{
    const RunRecord& run = current().run;
    // Counts the click that entered the cave as well.
    const long clicks = std::count_if(run.inputs.begin(), run.inputs.end(),
        [](const RunInput& input) { return input.kind == RunInput::Kind::click; });
    heldLines.push_back(current().name + ": cave " + std::to_string(run.cave) + ", entered " + entryName(run.entered)
        + ": the exit in pass " + std::to_string(run.passes) + ", " + counted(livesLost, "life", "lives") + " lost, "
        + counted(clicks, "click", "clicks") + ", the ship and the hook where the run has them in every pass");
    // After the last run stage becomes done with failure still empty, which is what passed()
    // reports as success.
    if (++index == runs.size()) {
        stage = Stage::done;
        return;
    }
    signAtRest = 0;
    // The wait for the next sign is measured from the pass of this exit, not from the start of the
    // replay.
    waitingSince = pass;
    stage = Stage::waitingForSign;
}

void RunPlayer::afterPass(long pass, const GameState& state)
{
    if (stage == Stage::done || stage == Stage::setUp)
        return;
    const RunRecord& run = current().run;
    if (stage == Stage::waitingForSign) {
        if (state.phase.mode != Mode::play)
            return fail("play was left before the Ready sign came");
        if (readySignUp(state)) {
            if (caveOf(state) != run.cave)
                return fail("the Ready sign is cave " + std::to_string(caveOf(state)) + "'s, the run is cave "
                    + std::to_string(run.cave) + "'s");
            // The first input must fall in a later pass than this one, since this pass is already
            // played. With the sign up after pass 500 and a first input at pass -20, the second
            // term is 21: base becomes 521 and the input is given in pass 501, unless
            // signClickAfterRest is larger and moves both later.
            enter(pass + std::max<long>(signClickAfterRest, 1 - run.inputs.front().pass));
        } else if (pass - waitingSince > longestWait) {
            return fail("no Ready sign came in " + std::to_string(longestWait) + " passes");
        }
        return;
    }
    if (stage == Stage::entering) {
        if (pass < base) {
            // Before base the cave must not be in play yet: an early start would shift every later
            // input against the game.
            if (cavePlayed(state))
                return fail("the cave is played from the replay's pass " + std::to_string(pass) + ", "
                    + std::to_string(base - pass) + " passes before the run's pass 0");
            return;
        }
        if (state.cavePass != 0 || !cavePlayed(state))
            return fail("the cave is not played in the replay's pass " + std::to_string(pass)
                + ", where the run's pass 0 is (" + (onTitle(state.phase) ? "still on the title" : "not in place")
                + ")");
        if (caveOf(state) != run.cave)
            return fail("the game entered cave " + std::to_string(caveOf(state)) + ", the run is cave "
                + std::to_string(run.cave) + "'s");
        // Goes on into the checks below, so pass 0 is held to the run's places too.
        stage = Stage::inCave;
    }

    const std::int32_t cavePass = static_cast<std::int32_t>(pass - base);
    // A held pass moves the loop's count on but not the game's, so the two stop agreeing. With
    // base 521, loop pass 640 must be the cave's pass 119.
    if (state.cavePass != cavePass)
        return failAt(cavePass,
            "the game counts it as the cave's pass " + std::to_string(state.cavePass)
                + " (a held pass, or one after the game moved on)");
    if (state.phase.mode != Mode::play)
        return failAt(cavePass, "play is left (" + std::to_string(state.lives) + " lives left)");
    if (lifeLostIn(state))
        ++livesLost;
    checkPlace(cavePass, state);
    // checkPlace reports a mismatch only through stage; without this test the checks below could
    // replace its message with a later one.
    if (stage == Stage::done)
        return;
    if (state.exitReached && cavePass < run.passes)
        return failAt(cavePass, "the exit is reached, before the run's pass " + std::to_string(run.passes));
    // From here on it is the run's last pass, where the exit and the total of lost lives are
    // settled.
    if (cavePass < run.passes)
        return;
    if (!state.exitReached)
        return failAt(cavePass, "the exit is not reached in the run's last pass");
    if (livesLost != run.livesLost)
        return failAt(cavePass,
            counted(livesLost, "life", "lives") + " lost in the cave, where the run has "
                + std::to_string(run.livesLost));
    finishRun(pass);
}

// Keeps a failure already recorded, and leaves a finished replay as passed.
void RunPlayer::gameEnded()
{
    if (stage != Stage::done)
        fail("the game ended before the run did");
}
