#include "start_drift.h"

#include "game/contacts.h"
#include "game/game_state.h"
#include "game/layout.h"
#include "game/numbers.h"
#include "game/pass.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Half-widths of the ship's, the hook's and the exit's squares, in level units.
constexpr float shipHalf = layout::halfSideInLevel(layout::shipScale);
constexpr float hookHalf = layout::halfSideInLevel(layout::hookScale);
constexpr float exitHalf = layout::halfSideInLevel(layout::exitScale);
constexpr float windowWidth = rules::windowWidth;
constexpr float windowHeight = rules::windowHeight;
// Pointer positions tried for a click: the window's edge (the fastest shots) and a ring
// half as far from the ship, every few pixels.
constexpr int aimSpacing = 20;

struct Motion {
    float x;
    float y;
    float velX;
};

// Nothing touches anything: the title rising away and the scene sliding in, at a start that
// clears the rock.
class NoContacts : public ContactProbe {
public:
    void maskWalls(const ContactView&) override {}
    bool hookTouches(const ContactView&, LevelPoint) override { return false; }
    bool shipTouches(const ContactView&) override { return false; }
    void maskBlock(const ContactView&, LevelPoint, bool) override {}
    void maskShip(const ContactView&) override {}
    bool pickupTouches(const ContactView&, LevelPoint) override { return false; }
    bool exitTouches(const ContactView&, LevelPoint) override { return false; }
};

// A cave that holds only its exit, and nothing to read when the game enters it.
class NoCaves : public CaveSource {
public:
    void load(int, Cave&) override {}
};

// Where the first pass with the scene in place finds the ship. From the title, the game's
// own passes run from the click on Play: the ship drifts while the title rises away, then
// stands while the scene slides in, the low-speed boost running in every pass of the play
// scene; it sets off a little right of the start at full drifting speed.
Motion setOff(LevelPoint start, LevelPoint exit, StartKind kind)
{
    if (kind == StartKind::afterSign)
        return {start.x, start.y, rules::startVelX};
    GameState game;
    game.phase.mode = Mode::title;
    game.menuSlide = 0;
    game.hoveredMenuItem = menuItem::play;
    game.cave.start = start;
    game.cave.exit = exit;
    NoCaves caves;
    NoContacts probe;
    std::vector<PlayerInput> inputs{{PlayerInputKind::click, layout::shipWindowPixel, layout::shipWindowPixel}};
    do {
        runPass(game, inputs, probe, caves);
        inputs.clear();
    } while (game.menuSlide < rules::menuSlideAway || game.slideState == slide::in);
    return {game.shipX, game.shipY, game.shipVelX};
}

// The contact questions answered over the wall mask: the ship, the hook and the exit as
// squares of their quads' size. The ship's artwork is rounder than its square, so contacts
// are found a little early. Blocks are left out (no block may reach the start, by the
// checker's block rules) and the drift's caves hold no pickups. The exit counts when it
// overlaps the ship.
class WallMaskProbe : public ContactProbe {
public:
    explicit WallMaskProbe(const WallMask& mask) : mask(mask) {}

    void maskWalls(const ContactView& view) override { wallsSeenFrom = view.ship; }
    bool hookTouches(const ContactView&, LevelPoint hook) override { return mask.touches(hook.x, hook.y, hookHalf); }
    // The walls stay where the pass's mask put them, even when a bounce moves the ship.
    bool shipTouches(const ContactView&) override { return mask.touches(wallsSeenFrom.x, wallsSeenFrom.y, shipHalf); }
    void maskBlock(const ContactView&, LevelPoint, bool) override {}
    void maskShip(const ContactView&) override {}
    bool pickupTouches(const ContactView&, LevelPoint) override { return false; }
    bool exitTouches(const ContactView& view, LevelPoint exit) override
    {
        return std::abs(view.ship.x - exit.x) < shipHalf + exitHalf
            && std::abs(view.ship.y - exit.y) < shipHalf + exitHalf;
    }

private:
    const WallMask& mask;
    LevelPoint wallsSeenFrom = {};
};

struct Pointer {
    int x;
    int y;
};

std::vector<Pointer> aims()
{
    std::vector<Pointer> points;
    // The last column and row of the window's pixels.
    const int w = int(windowWidth) - 1;
    const int h = int(windowHeight) - 1;
    for (int x = 0; x < w + aimSpacing; x += aimSpacing) {
        points.push_back({std::min(x, w), 0});
        points.push_back({std::min(x, w), h});
    }
    for (int y = aimSpacing; y < h; y += aimSpacing) {
        points.push_back({0, y});
        points.push_back({w, y});
    }
    const int inner = int(layout::shipWindowPixel) / 2;
    for (int d = -inner; d <= inner; d += aimSpacing) {
        points.push_back({int(layout::shipWindowPixel) + d, int(layout::shipWindowPixel) - inner});
        points.push_back({int(layout::shipWindowPixel) + d, int(layout::shipWindowPixel) + inner});
        if (d != -inner && d != inner) {
            points.push_back({int(layout::shipWindowPixel) - inner, int(layout::shipWindowPixel) + d});
            points.push_back({int(layout::shipWindowPixel) + inner, int(layout::shipWindowPixel) + d});
        }
    }
    return points;
}

enum class Outcome { flying, crashed, reachedExit };

// The game in play, one pass per step with the game's own step: a click, the motion step,
// the play scene's rules and the contact tests over the wall mask.
class DriftRun {
public:
    DriftRun(const WallMask& mask, LevelPoint exit, Motion motion) : probe(mask)
    {
        game.phase.mode = Mode::play;
        game.cave.exit = exit;
        game.shipX = motion.x;
        game.shipY = motion.y;
        game.hookX = motion.x;
        game.hookY = motion.y;
        game.shipVelX = motion.velX;
        game.shipVelY = 0.0f;
    }

    void click(Pointer p) { inputs.push_back({PlayerInputKind::click, float(p.x), windowHeight - float(p.y)}); }

    Outcome step()
    {
        const PassOutcome pass = runPass(game, inputs, probe, caves);
        inputs.clear();
        pulled = pass.ropePulled;
        anchored = pass.contacts.anchored;
        if (game.touchingWall) {
            return Outcome::crashed;
        }
        if (game.exitReached) {
            return Outcome::reachedExit;
        }
        return Outcome::flying;
    }

    LevelPoint ship() const { return {game.shipX, game.shipY}; }

    // Whether the hook took hold in the last step, and whether the rope pulled the ship.
    bool anchored = false;
    bool pulled = false;
    GameState game;

private:
    WallMaskProbe probe;
    NoCaves caves;
    std::vector<PlayerInput> inputs;
};

// The ship's positions along the drift, up to and including the pass of the contact.
struct Drift {
    std::vector<LevelPoint> positions;
    int contactPass = -1;
};

Drift driftAlone(const WallMask& mask, LevelPoint exit, Motion motion)
{
    Drift drift;
    DriftRun run(mask, exit, motion);
    for (int pass = 0; pass < driftHorizon; ++pass) {
        const Outcome outcome = run.step();
        drift.positions.push_back(run.ship());
        if (outcome == Outcome::crashed) {
            drift.contactPass = pass;
            break;
        }
        if (outcome == Outcome::reachedExit) {
            break;
        }
    }
    return drift;
}

// Whether rock lies straight above and straight below p within the hook's reach.
bool rockAboveAndBelow(const WallMask& mask, LevelPoint p)
{
    const float size = float(mask.size());
    const int column = int(std::floor(p.x * size)) + mask.origin();
    const int row = int(std::floor(p.y * size)) + mask.origin();
    const int reach = int(std::floor(rules::hookRange * size));
    auto rockWithin = [&](int direction) {
        for (int step = 1; step <= reach; ++step) {
            if (mask.wallAt(column, row + direction * step)) {
                return true;
            }
        }
        return false;
    };
    return rockWithin(-1) && rockWithin(1);
}

int passesWithRockAboveAndBelow(const WallMask& mask, const Drift& drift)
{
    int passes = 0;
    while (
        std::size_t(passes) < drift.positions.size() && rockAboveAndBelow(mask, drift.positions[std::size_t(passes)])) {
        ++passes;
    }
    return passes;
}

// The hook's fastest speed along a direction, for a click within the play square: it
// flies at up to the hook speed factor along each axis.
float fastestHook(float dx, float dy)
{
    const float longest = std::max(std::abs(dx), std::abs(dy));
    return rules::hookSpeedFactor * std::sqrt(dx * dx + dy * dy) / longest;
}

// The first pass from which a hook fired at rock off the line of travel takes hold
// within range and lets the rope pull before the contact. The drift runs straight to the
// right: a rope anchored ahead pulls only once the ship has passed the anchor's foot and
// gone as far again, so rock ahead counts only when that happens before the contact.
int firstHookablePass(const WallMask& mask, const Drift& drift)
{
    const float size = float(mask.size());
    const float reach = rules::hookRange + hookHalf;
    const int radius = int(std::ceil(reach * size)) + 1;
    const float sideTan = std::tan(hookSideAngleDegrees * 3.14159265f / 180.0f);
    const std::vector<LevelPoint>& path = drift.positions;
    // The first pass whose position is at least x along the drift.
    auto passAt = [&](float x) {
        const auto at = std::lower_bound(
            path.begin(), path.end(), x, [](const LevelPoint& p, float value) { return p.x < value; });
        return int(at - path.begin());
    };
    for (int pass = 0; pass < drift.contactPass; ++pass) {
        const LevelPoint p = path[std::size_t(pass)];
        const int column = int(std::floor(p.x * size)) + mask.origin();
        const int row = int(std::floor(p.y * size)) + mask.origin();
        for (int dr = -radius; dr <= radius; ++dr) {
            for (int dc = -radius; dc <= radius; ++dc) {
                if (!mask.wallAt(column + dc, row + dr)) {
                    continue;
                }
                // From the ship to the texel's middle.
                const LevelPoint wall = {(float(column + dc - mask.origin()) + 0.5f) / size,
                    (float(row + dr - mask.origin()) + 0.5f) / size};
                const float dx = wall.x - p.x;
                const float dy = wall.y - p.y;
                const float distance = std::sqrt(dx * dx + dy * dy);
                if (distance > reach || distance == 0.0f || (dx > 0.0f && std::abs(dy) < dx * sideTan)) {
                    continue;
                }
                const int anchor = pass + int(std::ceil((distance - hookHalf) / fastestHook(dx, dy)));
                if (anchor >= drift.contactPass) {
                    continue;
                }
                const LevelPoint held = path[std::size_t(anchor)];
                if (std::hypot(wall.x - held.x, wall.y - held.y) > reach) {
                    continue;
                }
                const float ahead = wall.x - held.x;
                const int pull = ahead <= 0.0f ? anchor + 1 : passAt(held.x + 2.0f * ahead);
                if (pull < drift.contactPass) {
                    return pass;
                }
            }
        }
    }
    return -1;
}

// Plays one click and judges whether it saves the ship: the rope takes over from the drift
// and holds the ship clear of rock for rescueHoldPasses, and past the pass of the drift's
// own contact by rescueBeyondContact; or the ship reaches the exit. Until the rope pulls,
// the ship drifts as it would have without the click.
StartRescue tryClick(
    const WallMask& mask, LevelPoint exit, Motion motion, int clickPass, Pointer aim, int contactPass, int follow)
{
    StartRescue rescue;
    rescue.clickPass = clickPass;
    rescue.pointerX = aim.x;
    rescue.pointerY = aim.y;
    DriftRun run(mask, exit, motion);
    int last = contactPass;
    for (int pass = 0; pass <= last; ++pass) {
        if (pass == clickPass) {
            run.click(aim);
        }
        const Outcome outcome = run.step();
        if (run.anchored && rescue.anchorPass < 0) {
            rescue.anchorPass = pass;
            rescue.rope = run.game.ropeLength;
        }
        if (run.pulled && rescue.pullPass < 0) {
            rescue.pullPass = pass;
            last = std::max({contactPass + rescueBeyondContact, pass + rescueHoldPasses, pass + follow});
        }
        if (outcome == Outcome::crashed) {
            rescue.nextContact = pass;
            break;
        }
        if (outcome == Outcome::reachedExit) {
            rescue.found = true;
            return rescue;
        }
        // A hook that came back without taking hold changes nothing: the ship drifts on
        // into the rock as it would have.
        if (pass > clickPass && !run.game.hookActive && run.game.ropeLength == 0) {
            break;
        }
    }
    const int safeUntil = std::max(contactPass + rescueBeyondContact, rescue.pullPass + rescueHoldPasses);
    rescue.found = rescue.pullPass >= 0 && (rescue.nextContact < 0 || rescue.nextContact > safeUntil);
    return rescue;
}

} // namespace

WallMask::WallMask(const std::vector<std::uint8_t>& wall, int size)
    : side(size),
      offset(size * 256 / 2048),
      sums(std::size_t(size + 1) * std::size_t(size + 1), 0)
{
    const std::size_t stride = std::size_t(size) + 1;
    for (int r = 0; r < size; ++r) {
        std::int32_t rowSum = 0;
        for (int c = 0; c < size; ++c) {
            rowSum += wall[std::size_t(r) * std::size_t(size) + std::size_t(c)] != 0 ? 1 : 0;
            sums[(std::size_t(r) + 1) * stride + std::size_t(c) + 1]
                = sums[std::size_t(r) * stride + std::size_t(c) + 1] + rowSum;
        }
    }
}

bool WallMask::touches(float x, float y, float half) const
{
    const float size = float(side);
    // The texels the square overlaps: texel c covers [c, c + 1) in map pixels.
    const float left = x * size + float(offset) - half * size;
    const float top = y * size + float(offset) - half * size;
    const float right = left + 2.0f * half * size;
    const float bottom = top + 2.0f * half * size;
    const int c0 = int(std::floor(left));
    const int r0 = int(std::floor(top));
    const int c1 = int(std::ceil(right));
    const int r1 = int(std::ceil(bottom));
    if (c0 < 0 || r0 < 0 || c1 > side || r1 > side) {
        return true;
    }
    const std::size_t stride = std::size_t(side) + 1;
    const std::int32_t count = sums[std::size_t(r1) * stride + std::size_t(c1)]
        - sums[std::size_t(r0) * stride + std::size_t(c1)] - sums[std::size_t(r1) * stride + std::size_t(c0)]
        + sums[std::size_t(r0) * stride + std::size_t(c0)];
    return count > 0;
}

bool WallMask::wallAt(int column, int row) const
{
    if (column < 0 || row < 0 || column >= side || row >= side) {
        return true;
    }
    const std::size_t stride = std::size_t(side) + 1;
    const std::size_t r = std::size_t(row);
    const std::size_t c = std::size_t(column);
    return sums[(r + 1) * stride + c + 1] - sums[r * stride + c + 1] - sums[(r + 1) * stride + c] + sums[r * stride + c]
        > 0;
}

int freeDrift(const WallMask& mask, LevelPoint start, LevelPoint exit, StartKind kind)
{
    const Drift drift = driftAlone(mask, exit, setOff(start, exit, kind));
    return passesBeforeContact(drift.contactPass);
}

StartDriftReport checkStartDrift(const WallMask& mask, LevelPoint start, LevelPoint exit, StartKind kind)
{
    StartDriftReport report;
    const Motion motion = setOff(start, exit, kind);
    const Drift drift = driftAlone(mask, exit, motion);
    report.contactPass = drift.contactPass;
    report.rockAboveAndBelowPasses = passesWithRockAboveAndBelow(mask, drift);
    if (drift.contactPass < 0) {
        return report;
    }
    report.hookablePass = firstHookablePass(mask, drift);
    report.hookableLead = report.hookablePass >= 0 ? drift.contactPass - report.hookablePass : 0;

    const std::vector<Pointer> pointers = aims();
    for (int pass = rescueEarliestClick; pass + rescueTimingSlack <= drift.contactPass; ++pass) {
        for (const Pointer& aim : pointers) {
            bool saves = true;
            for (int late = 0; late < rescueTimingSlack && saves; ++late) {
                saves = tryClick(mask, exit, motion, pass + late, aim, drift.contactPass, 0).found;
            }
            if (saves) {
                // Followed further, to tell how long the swing lasts.
                report.rescue = tryClick(mask, exit, motion, pass, aim, drift.contactPass, rescueFollowPasses);
                return report;
            }
        }
    }
    return report;
}
