#include "game/guide.h"

#include "game/pass.h"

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

} // namespace

const GuideFuture& ReleaseGuide::foresee(
    const GameState& state, std::optional<PointerPlace> pointer, ContactProbe& probe)
{
    if (ropeHolds(state) && pointer) {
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
        return shown;
    }

    // The pass just run is the one foreseen: the drift goes on one pass further.
    if (!drift.empty() && sameState(drift.front(), state)) {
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
    copyDrift();
    return shown;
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

void ReleaseGuide::copyDrift()
{
    shown = GuideFuture();
    for (const GameState& ahead : drift)
        shown.ship[shown.count++] = {ahead.shipX, ahead.shipY};
    shown.contactIn = driftContactIn;
}

void ReleaseGuide::forget()
{
    drift.clear();
    driftEnded = false;
    driftContactIn = 0;
    shown = GuideFuture();
}
