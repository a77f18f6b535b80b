#include "game/guide.h"

#include "game/layout.h"
#include "game/pass.h"

#include <chrono>
#include <cmath>

#include <cstring>
#include <vector>

namespace {

// The future stays in the cave it starts in: a cave entered ends it.
class NoCaveEntered : public CaveSource {
public:
    void load(int, Cave&) override { entered = true; }
    bool entered = false;
};

// Byte for byte. A state and the copies stepped from it agree in their padding too, since
// no rule writes a whole state; a difference there would only cost a fresh look ahead.
bool sameState(const GameState& a, const GameState& b)
{
    return std::memcmp(&a, &b, sizeof(GameState)) == 0;
}

// Still the cave being played: the course has not moved on.
bool stillPlayed(const GameState& state)
{
    return state.phase.mode == Mode::play && state.phase.course == Course::playing;
}

enum class Step { goesOn, touches, ends };

// One pass of a future, on state.
Step stepAhead(GameState& state, const std::vector<PlayerInput>& inputs, ContactProbe& probe)
{
    NoCaveEntered caves;
    const PassOutcome outcome = runPass(state, inputs, probe, caves);
    if (caves.entered)
        return Step::ends;
    if (outcome.contacts.touched)
        return Step::touches;
    return stillPlayed(state) ? Step::goesOn : Step::ends;
}

bool samePlace(PointerPlace a, PointerPlace b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

const GuideFuture& ReleaseGuide::foresee(
    const GameState& state, std::optional<PointerPlace> pointer, ContactProbe& probe)
{
    // The pass just run is the one foreseen with no input: the drift, or the swing held on,
    // goes on one pass further.
    const bool foreseen = !drift.empty() && sameState(drift.front(), state);
    if (foreseen) {
        drift.pop_front();
        if (driftContactIn > 0)
            --driftContactIn;
    } else {
        drift.clear();
    }
    if (drift.empty()) {
        driftEnded = false;
        driftContactIn = 0;
    }
    extendDrift(state, probe);

    held = GuideFuture();
    struck = HookStrike();
    stretchTime = 0;
    if (!ropeHolds(state)) {
        forgetStretch();
        copyDrift(shown);
        if (pointer)
            foreseeStrike(state, *pointer, probe);
        return shown;
    }

    copyDrift(held);
    if (!foreseen) {
        forgetStretch();
    } else {
        // The swing goes on as foreseen: what was judged of it moves on with it.
        if (!judged.empty())
            judged.pop_front();
        if (stretch.count > 0) {
            std::memmove(stretch.good, stretch.good + 1, sizeof(bool) * static_cast<std::size_t>(stretch.count));
            --stretch.count;
        } else {
            stretch = ReleaseStretch();
        }
    }
    if (!pointer) {
        shown = held;
        return shown;
    }

    shown = GuideFuture();
    shown.clicks = true;
    GameState ahead = state;
    std::vector<PlayerInput> inputs{{PlayerInputKind::click, pointer->x, pointer->y}};
    for (int pass = 1; pass <= guidePasses; ++pass) {
        const Step step = stepAhead(ahead, inputs, probe);
        inputs.clear();
        shown.ship[shown.count++] = {ahead.shipX, ahead.shipY};
        if (step == Step::touches)
            shown.contactIn = pass;
        if (step != Step::goesOn)
            break;
    }
    const auto judging = std::chrono::steady_clock::now();
    judgeStretch(*pointer, probe);
    stretchTime = static_cast<long>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - judging).count());
    return shown;
}

// Followed until the hook anchors or is lost; a contact of the ship on the way does not end
// it, since the game's passes go on through a bounce as well.
void ReleaseGuide::foreseeStrike(const GameState& state, PointerPlace pointer, ContactProbe& probe)
{
    GameState ahead = state;
    std::vector<PlayerInput> inputs{{PlayerInputKind::click, pointer.x, pointer.y}};
    bool flew = false;
    for (int pass = 1; pass <= guidePasses; ++pass) {
        const Step step = stepAhead(ahead, inputs, probe);
        inputs.clear();
        if (ropeHolds(ahead)) {
            struck.anchorsIn = pass;
            struck.at = {ahead.hookX, ahead.hookY};
            return;
        }
        if (step == Step::ends)
            return;
        if (ahead.hookActive) {
            flew = true;
        } else {
            // Called back out of reach, or anchored on a rope too short to hold; a click
            // that fired nothing (the ship on rock) shows nothing.
            if (flew) {
                struck.fallsShort = true;
                struck.at = {ahead.hookX, ahead.hookY};
            }
            return;
        }
    }
}

// A few candidates a call, each followed to its first contact or the guide's whole reach;
// the click's own future is the first candidate's.
void ReleaseGuide::judgeStretch(PointerPlace pointer, ContactProbe& probe)
{
    if (!samePlace(pointer, judgedFor)) {
        judged.clear();
        judgedFor = pointer;
    }
    const std::size_t count = static_cast<std::size_t>(held.count);
    judged.resize(count + 1, 0);
    judged[0] = shown.contactIn == 0 ? 1 : 2;
    int budget = stretchBudget;
    std::size_t k = 1;
    for (; k <= count; ++k) {
        if (judged[k] != 0)
            continue;
        // Only a candidate that may take the guide's whole reach fits in what is left.
        if (budget < guidePasses)
            break;
        GameState ahead = drift[k - 1];
        std::vector<PlayerInput> inputs{{PlayerInputKind::click, pointer.x, pointer.y}};
        bool touched = false;
        for (int pass = 1; pass <= guidePasses; ++pass) {
            const Step step = stepAhead(ahead, inputs, probe);
            inputs.clear();
            --budget;
            touched = step == Step::touches;
            if (step != Step::goesOn)
                break;
        }
        judged[k] = touched ? 2 : 1;
    }
    if (k <= count)
        return;
    stretch = ReleaseStretch();
    stretch.count = static_cast<int>(count);
    stretch.whole = true;
    for (std::size_t i = 0; i <= count; ++i)
        stretch.good[i] = judged[i] == 1;
}

void ReleaseGuide::forgetStretch()
{
    judged.clear();
    judgedFor = {-1, -1};
    stretch = ReleaseStretch();
}

void ReleaseGuide::extendDrift(const GameState& now, ContactProbe& probe)
{
    while (!driftEnded && static_cast<int>(drift.size()) < guidePasses) {
        GameState ahead = drift.empty() ? now : drift.back();
        const Step step = stepAhead(ahead, {}, probe);
        drift.push_back(ahead);
        if (step == Step::touches)
            driftContactIn = static_cast<int>(drift.size());
        driftEnded = step != Step::goesOn;
    }
}

void ReleaseGuide::copyDrift(GuideFuture& into) const
{
    into = GuideFuture();
    for (const GameState& ahead : drift)
        into.ship[into.count++] = {ahead.shipX, ahead.shipY};
    into.contactIn = driftContactIn;
}

void ReleaseGuide::forget()
{
    drift.clear();
    driftEnded = false;
    driftContactIn = 0;
    shown = GuideFuture();
    held = GuideFuture();
    struck = HookStrike();
    forgetStretch();
}

// Picture pixels to level units: the play square is drawn levelToScreen screen units a level
// unit, and the picture is windowHeight pixels to two screen units, either way.
LevelPoint pointerInLevel(const GameState& state, PointerPlace pointer)
{
    constexpr float pixelsPerLevel = layout::levelToScreen * rules::windowHeight * 0.5f;
    const float shipPixelX = (state.sceneOffsetX + 1) * rules::windowWidth * 0.5f;
    const float shipPixelY = rules::windowHeight * 0.5f;
    return {state.shipX + (pointer.x - shipPixelX) / pixelsPerLevel,
        state.shipY - (pointer.y - shipPixelY) / pixelsPerLevel};
}

SightKind sightOver(const GameState& state, PointerPlace pointer, ContactProbe& probe)
{
    const ContactView view{state.sceneOffsetX, {state.shipX, state.shipY}, state.aspect};
    const LevelPoint at = pointerInLevel(state, pointer);
    probe.maskWalls(view);
    if (!probe.hookTouches(view, at))
        return SightKind::open;
    const float reach = std::hypot(at.x - state.shipX, at.y - state.shipY);
    return reach <= rules::hookRange ? SightKind::rockInReach : SightKind::rockBeyondReach;
}
