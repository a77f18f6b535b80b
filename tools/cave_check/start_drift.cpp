#include "start_drift.h"

#include "game/game.h"

#include <algorithm>
#include <cmath>

namespace {

// Half-widths of the ship's, the hook's and the exit's squares, in level units.
constexpr float shipHalf = 0.01f;
constexpr float hookHalf = 0.00375f;
constexpr float exitHalf = 0.01f;
// The hook is released beyond this distance from the ship; shorter ropes are dropped.
constexpr float hookRange = 0.06f;
constexpr double shortestRope = 0.01;
// The play frame's low-speed boost.
constexpr double lowSpeed = 0.0015;
constexpr double lowSpeedBoost = 1.1;
constexpr float startVelocity = 0.0001f;
// From the title, the ship drifts at its start speed in the frame of the click and the 40
// frames of the title sliding away; then, while the scene slides in over 40 frames, it
// stands still but the boost runs in every frame.
constexpr int titleDriftFrames = 41;
constexpr int sceneSlideFrames = 40;
// The window the game is played in, and where the ship is drawn in it.
constexpr float windowWidth = 800.0f;
constexpr float windowHeight = 600.0f;
constexpr float shipScreenX = 300.0f;
constexpr float shipScreenY = 300.0f;
// The fastest a hook flies along either axis for a click inside the play square.
constexpr float hookSquareSpeed = 0.01f;
// Pointer positions tried for a click: the window's edge (the fastest shots) and a ring
// half as far from the ship, every few pixels.
constexpr int aimSpacing = 20;

struct Motion {
    float x;
    float y;
    float velX;
};

Motion setOff(LevelPoint start, StartKind kind)
{
    Motion motion{start.x, start.y, startVelocity};
    if (kind == StartKind::fromTitle) {
        for (int i = 0; i < titleDriftFrames; ++i) {
            motion.x += startVelocity;
        }
        for (int i = 0; i < sceneSlideFrames; ++i) {
            if (motion.velX < lowSpeed) {
                motion.velX = float(motion.velX * lowSpeedBoost);
            }
        }
    }
    return motion;
}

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
    const int inner = int(shipScreenX) / 2;
    for (int d = -inner; d <= inner; d += aimSpacing) {
        points.push_back({int(shipScreenX) + d, int(shipScreenY) - inner});
        points.push_back({int(shipScreenX) + d, int(shipScreenY) + inner});
        if (d != -inner && d != inner) {
            points.push_back({int(shipScreenX) - inner, int(shipScreenY) + d});
            points.push_back({int(shipScreenX) + inner, int(shipScreenY) + d});
        }
    }
    return points;
}

enum class Outcome { flying, crashed, reachedExit };

// The game's motion state with the contact tests approximated on the wall mask; one play
// frame per step, in the game's order: click, motion step, boost, contacts.
class DriftRun {
public:
    DriftRun(const WallMask& mask, LevelPoint exit, Motion motion) : mask(mask), exit(exit)
    {
        game.aspect = windowHeight / windowWidth;
        game.menuSlide = 2;
        game.shipX = motion.x;
        game.shipY = motion.y;
        game.hookX = motion.x;
        game.hookY = motion.y;
        game.shipVelX = motion.velX;
        game.shipVelY = 0.0f;
    }

    void click(Pointer p) { game.launchHook(float(p.x), windowHeight - float(p.y)); }

    Outcome step()
    {
        const float velX = game.shipVelX;
        const float velY = game.shipVelY;
        game.update();
        pulled = game.ropeLength > 0 && (game.shipVelX != velX || game.shipVelY != velY);

        const float speed = std::sqrt(game.shipVelX * game.shipVelX + game.shipVelY * game.shipVelY);
        if (speed < lowSpeed) {
            game.shipVelX = float(game.shipVelX * lowSpeedBoost);
            game.shipVelY = float(game.shipVelY * lowSpeedBoost);
        }

        const float hookDistance = distanceToHook();
        if (hookDistance > hookRange) {
            game.hookActive = false;
        }
        anchored = false;
        if (game.ropeLength == 0 && mask.touches(game.hookX, game.hookY, hookHalf)) {
            game.hookVelX = 0;
            game.hookVelY = 0;
            game.ropeLength = hookDistance;
            anchored = game.hookActive;
            if (game.ropeLength < shortestRope) {
                game.hookActive = false;
                anchored = false;
            }
        }

        if (mask.touches(game.shipX, game.shipY, shipHalf)) {
            return Outcome::crashed;
        }
        if (std::abs(game.shipX - exit.x) < shipHalf + exitHalf
            && std::abs(game.shipY - exit.y) < shipHalf + exitHalf) {
            return Outcome::reachedExit;
        }
        return Outcome::flying;
    }

    float distanceToHook() const
    {
        const float dx = game.hookX - game.shipX;
        const float dy = game.hookY - game.shipY;
        return std::sqrt(dx * dx + dy * dy);
    }

    LevelPoint ship() const { return {game.shipX, game.shipY}; }

    // Whether the hook took hold in the last step, and whether the rope pulled the ship.
    bool anchored = false;
    bool pulled = false;
    CCGame game{nullptr, windowWidth, windowHeight};

private:
    const WallMask& mask;
    LevelPoint exit;
};

// The ship's positions along the drift, up to and including the frame of the contact.
struct Drift {
    std::vector<LevelPoint> positions;
    int contactFrame = -1;
};

Drift driftAlone(const WallMask& mask, LevelPoint exit, Motion motion)
{
    Drift drift;
    DriftRun run(mask, exit, motion);
    for (int frame = 0; frame < driftHorizon; ++frame) {
        const Outcome outcome = run.step();
        drift.positions.push_back(run.ship());
        if (outcome == Outcome::crashed) {
            drift.contactFrame = frame;
            break;
        }
        if (outcome == Outcome::reachedExit) {
            break;
        }
    }
    return drift;
}

// The hook's fastest speed along a direction, for a click within the play square: it
// flies at up to hookSquareSpeed along each axis.
float fastestHook(float dx, float dy)
{
    const float longest = std::max(std::abs(dx), std::abs(dy));
    return hookSquareSpeed * std::sqrt(dx * dx + dy * dy) / longest;
}

// The first frame from which a hook fired at rock off the line of travel takes hold
// within range and lets the rope pull before the contact. The drift runs straight to the
// right: a rope anchored ahead pulls only once the ship has passed the anchor's foot and
// gone as far again, so rock ahead counts only when that happens before the contact.
int firstHookableFrame(const WallMask& mask, const Drift& drift)
{
    const float size = float(mask.size());
    const float reach = hookRange + hookHalf;
    const int radius = int(std::ceil(reach * size)) + 1;
    const float sideTan = std::tan(hookSideAngleDegrees * 3.14159265f / 180.0f);
    const std::vector<LevelPoint>& path = drift.positions;
    // The first frame whose position is at least x along the drift.
    auto frameAt = [&](float x) {
        const auto at = std::lower_bound(
            path.begin(), path.end(), x, [](const LevelPoint& p, float value) { return p.x < value; });
        return int(at - path.begin());
    };
    for (int frame = 0; frame < drift.contactFrame; ++frame) {
        const LevelPoint p = path[std::size_t(frame)];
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
                const int anchor = frame + int(std::ceil((distance - hookHalf) / fastestHook(dx, dy)));
                if (anchor >= drift.contactFrame) {
                    continue;
                }
                const LevelPoint held = path[std::size_t(anchor)];
                if (std::hypot(wall.x - held.x, wall.y - held.y) > reach) {
                    continue;
                }
                const float ahead = wall.x - held.x;
                const int pull = ahead <= 0.0f ? anchor + 1 : frameAt(held.x + 2.0f * ahead);
                if (pull < drift.contactFrame) {
                    return frame;
                }
            }
        }
    }
    return -1;
}

// Plays one click and judges whether it saves the ship: the rope takes over from the drift
// and holds the ship clear of rock for rescueHoldFrames, and past the frame of the drift's
// own contact by rescueBeyondContact; or the ship reaches the exit. Until the rope pulls,
// the ship drifts as it would have without the click.
StartRescue tryClick(
    const WallMask& mask, LevelPoint exit, Motion motion, int clickFrame, Pointer aim, int contactFrame, int follow)
{
    StartRescue rescue;
    rescue.clickFrame = clickFrame;
    rescue.pointerX = aim.x;
    rescue.pointerY = aim.y;
    DriftRun run(mask, exit, motion);
    int last = contactFrame;
    for (int frame = 0; frame <= last; ++frame) {
        if (frame == clickFrame) {
            run.click(aim);
        }
        const Outcome outcome = run.step();
        if (run.anchored && rescue.anchorFrame < 0) {
            rescue.anchorFrame = frame;
            rescue.rope = run.game.ropeLength;
        }
        if (run.pulled && rescue.pullFrame < 0) {
            rescue.pullFrame = frame;
            last = std::max({contactFrame + rescueBeyondContact, frame + rescueHoldFrames, frame + follow});
        }
        if (outcome == Outcome::crashed) {
            rescue.nextContact = frame;
            break;
        }
        if (outcome == Outcome::reachedExit) {
            rescue.found = true;
            return rescue;
        }
        // A hook that came back without taking hold changes nothing: the ship drifts on
        // into the rock as it would have.
        if (frame > clickFrame && !run.game.hookActive && run.game.ropeLength == 0) {
            break;
        }
    }
    const int safeUntil = std::max(contactFrame + rescueBeyondContact, rescue.pullFrame + rescueHoldFrames);
    rescue.found = rescue.pullFrame >= 0 && (rescue.nextContact < 0 || rescue.nextContact > safeUntil);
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

StartDriftReport checkStartDrift(const WallMask& mask, LevelPoint start, LevelPoint exit, StartKind kind)
{
    StartDriftReport report;
    const Motion motion = setOff(start, kind);
    const Drift drift = driftAlone(mask, exit, motion);
    report.contactFrame = drift.contactFrame;
    if (drift.contactFrame < 0) {
        return report;
    }
    report.hookableFrame = firstHookableFrame(mask, drift);
    report.hookableLead = report.hookableFrame >= 0 ? drift.contactFrame - report.hookableFrame : 0;

    const std::vector<Pointer> pointers = aims();
    for (int frame = rescueEarliestClick; frame + rescueTimingSlack <= drift.contactFrame; ++frame) {
        for (const Pointer& aim : pointers) {
            bool saves = true;
            for (int late = 0; late < rescueTimingSlack && saves; ++late) {
                saves = tryClick(mask, exit, motion, frame + late, aim, drift.contactFrame, 0).found;
            }
            if (saves) {
                // Followed further, to tell how long the swing lasts.
                report.rescue = tryClick(mask, exit, motion, frame, aim, drift.contactFrame, rescueFollowFrames);
                return report;
            }
        }
    }
    return report;
}
