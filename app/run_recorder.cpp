/*
 * Cuts a session's loop passes into replayable runs by comparing each pass's state with what was
 * remembered of the pass before. afterPass first lets a recording start, go on or end, then
 * settles which pass began the cave, then adds where ship and hook are, and at the exit copies the
 * run to the finished ones. What the next call compares against is stored last. It needs one call
 * per loop pass, with rising pass numbers, and setAssists before the first pass the new values
 * apply to.
 */
#include "app/run_recorder.h"

#include "game/numbers.h"
#include "level/level_table.h"

#include <algorithm>

namespace runRules {

int caveOf(const GameState& state)
{
    return levelRow(state.level) + 1;
}

bool readySignUp(const GameState& state)
{
    return state.phase.mode == Mode::play && state.phase.course == Course::startNext
        && state.slideState == slide::still;
}

bool lifeLostIn(const GameState& state)
{
    return state.invulnerablePasses == rules::protectionPasses;
}

} // namespace runRules

using runRules::caveOf;
using runRules::lifeLostIn;
using runRules::readySignUp;
using runRules::signClickAfterRest;

RunRecorder::RunRecorder(std::string version, std::int32_t speed, bool guide, std::vector<std::string> mapDigests)
    : version(std::move(version)),
      speed(speed),
      guide(guide),
      mapDigests(std::move(mapDigests))
{}

void RunRecorder::setAssists(std::int32_t speedPercent, bool guideShown, bool wayShown)
{
    speed = speedPercent;
    guide = guideShown;
    way = wayShown;
}

// Leaves run and base as they are, since both kinds of start set them anew; finished runs stay.
void RunRecorder::drop()
{
    recording = false;
    inputs.clear();
}

void RunRecorder::afterPass(long pass, const std::vector<InputEvent>& given, const GameState& state)
{
    // What a run cannot hold (Escape, the options' keys, the window's focus) ends the one
    // under way.
    const bool plain = std::all_of(given.begin(), given.end(), [](const InputEvent& input) {
        return input.kind == InputKind::move || input.kind == InputKind::click || input.kind == InputKind::release;
    });
    // Inputs carry the loop pass, because a run from the title can start before its cave's first
    // pass is known.
    const auto keep = [this, pass, &given]() {
        for (const InputEvent& input : given)
            inputs.push_back({pass, input});
    };

    if (onTitleBefore) {
        for (const InputEvent& input : given) {
            if (input.kind == InputKind::move) {
                hover = {pass, input};
                hoverKept = true;
            }
        }
        if (state.phase.mode == Mode::play) {
            drop();
            // Play (or Continue) clicked with the title at rest.
            if (titleAtRest && plain) {
                recording = true;
                // 0 stands for a first cave pass not known yet; it is filled in below once
                // cavePass is 0.
                base = 0;
                run = RunRecord();
                run.entered = RunEntry::title;
                runSpeed = speed;
                runGuide = guide;
                runWay = way;
                // A move made in this same pass is in the given inputs already, and keep would add
                // it a second time.
                if (hoverKept && hover.pass < pass)
                    inputs.push_back(hover);
                keep();
            }
        }
    } else if (signBefore && state.cavePass == 0 && cavePlayed(state)) {
        drop();
        // With the sign at rest since pass 500, a run can start from pass 502 on, but not at 501.
        if (signAtRest != 0 && pass >= signAtRest + signClickAfterRest && plain) {
            recording = true;
            base = pass;
            run = RunRecord();
            run.entered = RunEntry::sign;
            runSpeed = speed;
            runGuide = guide;
            runWay = way;
            keep();
        }
    } else if (recording) {
        if (plain)
            keep();
        else
            drop();
    }

    if (recording && base == 0 && state.cavePass == 0 && cavePlayed(state))
        base = pass;
    if (recording && state.phase.mode != Mode::play)
        drop();
    if (recording) {
        // Done before the exit check, so that the last pass counts too: speeds of 100, 80 and 100
        // give 80.
        runSpeed = std::min(runSpeed, speed);
        runGuide = runGuide || guide;
        runWay = runWay || way;
    }
    if (recording && base != 0) {
        const std::int32_t cavePass = static_cast<std::int32_t>(pass - base);
        // A held pass moves the loop's count but not the cave's: with base 100, pass 105 should be
        // cave pass 5, and a state still at 4 gives the run up.
        if (state.cavePass != cavePass) {
            drop();
        } else {
            if (cavePass == 0)
                run.places.clear();
            // Entry n is the place after cave pass n, so a finished run has passes + 1 of them.
            run.places.push_back({state.shipX, state.shipY, state.hookX, state.hookY});
            if (lifeLostIn(state))
                ++run.livesLost;
            if (state.exitReached) {
                run.version = version;
                run.cave = caveOf(state);
                const std::size_t row = static_cast<std::size_t>(run.cave - 1);
                // Without the maps' digests yet, the keeper of the run names its map.
                run.mapSha256 = row < mapDigests.size() ? mapDigests[row] : std::string();
                run.passes = cavePass;
                run.speed = runSpeed;
                run.guide = runGuide;
                run.wayShown = runWay;
                for (const Timed& input : inputs) {
                    const RunInput::Kind kind = input.event.kind == InputKind::move ? RunInput::Kind::move
                        : input.event.kind == InputKind::click                      ? RunInput::Kind::click
                                                                                    : RunInput::Kind::release;
                    // Title inputs come before the cave, so their pass can be negative: a click at
                    // 100 with base 103 gives -3.
                    run.inputs.push_back(
                        {static_cast<std::int32_t>(input.pass - base), kind, input.event.x, input.event.y});
                }
                finished.push_back(run);
                drop();
            }
        }
    }

    onTitleBefore = onTitle(state.phase);
    titleAtRest = onTitleBefore && state.menuSlide == 0;
    if (!onTitleBefore)
        hoverKept = false;
    // signAtRest keeps the first pass of an unbroken rest; a single pass without the sign at rest
    // starts the wait again.
    signBefore = readySignUp(state);
    if (!signBefore)
        signAtRest = 0;
    else if (signAtRest == 0)
        signAtRest = pass;
}
