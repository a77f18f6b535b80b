#include "play_fixture.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

// Whole play frames (drawing, state machine, contact tests) drawn for real, then read back.
// With the scene in place a level offset d from the ship lands 2400 d pixels away; a
// screen offset s lands 400 s pixels to the right or 300 s pixels up.

namespace {

// Counts the allocations made through operator new while a frame runs. Every ordinary
// form is replaced, so that each allocation and its release meet in malloc and free.
std::atomic<bool> countingAllocations{false};
std::atomic<long> allocations{0};

void* allocate(std::size_t size) noexcept
{
    if (countingAllocations)
        ++allocations;
    return std::malloc(size ? size : 1);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* memory = allocate(size))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocate(size);
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    std::free(memory);
}

namespace {

using namespace play;

class PlayFrameTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        // The hook waits right of the ship, so neither it nor the tether covers the hull.
        game.hookX = game.shipX + 0.02f;
        game.hookY = game.shipY;
    }

    // The pixel of a screen offset from the ship.
    static Rgba atOffset(float x, float y)
    {
        return pixelAt(static_cast<int>(std::floor(300 + 400 * x)), static_cast<int>(std::floor(300 + 300 * y)));
    }

    bool shipShows() { return pixelAt(300, 312) == shipColour; }
};

TEST_F(PlayFrameTest, ShipBlinksSlowlyThenFasterWhileProtected)
{
    // After a crash the first five frames hide the ship, the sixth shows it.
    game.invulnerableFrames = 500;
    for (int frame = 1; frame <= 6; ++frame) {
        game.playFrame();
        EXPECT_EQ(shipShows(), frame == 6) << "frame " << frame;
    }
    EXPECT_EQ(game.invulnerableFrames, 494);

    // Periods 10, 6 and 2, showing the first half of each.
    struct Case {
        std::int32_t before;
        bool shows;
    };
    const Case cases[] = {
        {495, true},
        {496, false},
        {251, true},
        {250, false},
        {248, true},
        {101, false},
        {100, false},
        {99, true},
        {1, true},
        {0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        game.invulnerableFrames = c.before;
        game.playFrame();
        EXPECT_EQ(shipShows(), c.shows);
        EXPECT_EQ(game.invulnerableFrames, c.before > 0 ? c.before - 1 : 0);
    }
}

TEST_F(PlayFrameTest, BlocksAreDrawnThenMovedOnlyWhileTheLevelIsPlayed)
{
    // A horizontal and a vertical block in view above the ship, and one far out of it.
    const LevelPoint horizontal{game.shipX + 0.1f, game.shipY - 0.09f};
    const LevelPoint vertical{game.shipX - 0.1f, game.shipY - 0.09f};
    const LevelPoint farAway{game.shipX + 0.5f, game.shipY};
    struct Case {
        const char* name;
        float slideOffset;
        bool CCGame::*flag;
        std::int32_t slideState;
        bool moves;
    };
    const Case cases[] = {
        {"playing", 0, nullptr, 0, true},
        {"scene sliding", -0.5f, nullptr, 1, false},
        {"next level waiting", 0, &CCGame::levelAdvancePending, 0, false},
        {"level complete", 0, &CCGame::levelComplete, 2, false},
        {"leaving", 0, &CCGame::leaveRequested, 2, false},
        {"quit sign", 0, &CCGame::quitDialogOpen, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->blockCount = 0;
        // A step of 12 pixels a frame, so the drawing shows which place it used.
        addBlock(horizontal, 0.005f, 0);
        addBlock(vertical, 0, 0.005f);
        addBlock(farAway, 0.005f, 0);
        game.slideOffset = c.slideOffset;
        game.slideState = c.slideState;
        game.levelAdvancePending = game.levelComplete = game.leaveRequested = game.quitDialogOpen = false;
        if (c.flag)
            game.*c.flag = true;

        game.playFrame();

        const float step = c.moves ? 0.005f : 0;
        EXPECT_EQ(sprite->blockX[0], horizontal.x + step);
        EXPECT_EQ(sprite->blockY[1], vertical.y + step);
        EXPECT_EQ(sprite->blockX[2], farAway.x + step) << "blocks out of view move too";
        if (c.slideOffset == 0) {
            // Drawn where the block was before this frame's step: 24 pixels each way.
            EXPECT_EQ(pixelOf({horizontal.x - 0.0085f, horizontal.y}), horizontalBlockColour);
            EXPECT_EQ(pixelOf({horizontal.x + 0.0115f, horizontal.y}), nothing);
            EXPECT_EQ(pixelOf(vertical), verticalBlockColour);
        }
    }
}

TEST_F(PlayFrameTest, ObjectsAreDrawnOnlyWithinTheirWindowsAroundTheShip)
{
    enum Kind { block, pickup, exitMarker };
    struct Case {
        const char* name;
        Kind kind;
        float offsetX;
        float offsetY;
        // A pixel the object covers if drawn, as a screen offset.
        float seenX;
        float seenY;
        bool drawn;
    };
    const Case cases[] = {
        {"block just above the top edge", block, 0.3f, 1.05f, 0.3f, 0.985f, true},
        {"pickup at the top edge", pickup, 0.3f, 1.0f, 0.3f, 0.98f, false},
        {"pickup just below the top edge", pickup, 0.3f, 0.99f, 0.3f, 0.98f, true},
        {"exit at the top edge", exitMarker, -0.3f, 1.0f, -0.3f, 0.98f, false},
        {"exit just below the top edge", exitMarker, -0.3f, 0.98f, -0.3f, 0.98f, true},
        {"pickup just inside the right reach", pickup, 0.824f, 0, 0.824f, 0, true},
        {"pickup just beyond the right reach", pickup, 0.826f, 0, 0.826f, 0, false},
        {"block just inside the right reach", block, 0.824f, 0.2f, 0.824f, 0.2f, true},
        {"block just beyond the right reach", block, 0.826f, 0.2f, 0.826f, 0.2f, false},
        {"exit just beyond the right reach", exitMarker, 0.826f, 0.1f, 0.826f, 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->blockCount = 0;
        sprite->pickupCount = 0;
        sprite->exitPosition = {0.9f, 0.9f};
        const LevelPoint at = atScreenOffset(c.offsetX, c.offsetY);
        Rgba colour = exitColour;
        if (c.kind == block) {
            addBlock(at, 0.001f, 0);
            colour = horizontalBlockColour;
        } else if (c.kind == pickup) {
            addPickup(at);
            colour = pickupColour;
        } else {
            sprite->exitPosition = at;
        }

        game.playFrame();

        EXPECT_EQ(atOffset(c.seenX, c.seenY), c.drawn ? colour : nothing);
    }
}

TEST_F(PlayFrameTest, SlowShipIsSpedUpInEveryPlayFrame)
{
    // Also while nothing moves: here the quit sign shows.
    game.quitDialogOpen = true;
    game.shipVelX = 0.0001f;
    game.shipVelY = 0;
    const auto speed = [this] { return std::sqrt(game.shipVelX * game.shipVelX + game.shipVelY * game.shipVelY); };
    for (int frame = 1; frame <= 28; ++frame)
        game.playFrame();
    EXPECT_LT(speed(), 0.0015);
    game.playFrame();
    EXPECT_GE(speed(), 0.0015);
    EXPECT_LT(speed(), 0.0015 * 1.1);
    const float reached = game.shipVelX;
    game.playFrame();
    EXPECT_EQ(game.shipVelX, reached) << "fast enough: left alone";
    EXPECT_EQ(game.shipVelY, 0.0f);
}

TEST_F(PlayFrameTest, QuitSignCoversPlayAndTheTetherCoversTheScene)
{
    // The tether runs right from the ship across the exit and into the border strip.
    const Rgba borderColour{60, 60, 200, 255};
    fillSlot(slotBorder, borderColour);
    sprite->exitPosition = {game.shipX + 0.05f, game.shipY};
    game.hookX = game.shipX + 0.15f;

    game.playFrame();

    const auto expectTether = [](Rgba pixel) {
        const float grey = tetherPulse * 255;
        EXPECT_NEAR(pixel[0], grey, 1);
        EXPECT_EQ(pixel[1], pixel[0]);
        EXPECT_EQ(pixel[2], pixel[0]);
    };
    expectTether(pixelAt(420, 300));
    expectTether(pixelAt(620, 300));
    EXPECT_EQ(pixelAt(420, 320), exitColour);
    EXPECT_EQ(pixelAt(620, 320), borderColour);
    EXPECT_TRUE(shipShows());

    // The quit sign goes over everything, the start-next sign included.
    game.quitDialogOpen = true;
    game.levelAdvancePending = true;
    game.playFrame();
    EXPECT_EQ(pixelAt(300, 312), quitSignColour);
    EXPECT_EQ(pixelAt(420, 300), quitSignColour);
    EXPECT_EQ(pixelAt(100, 300), startNextColour);
}

TEST_F(PlayFrameTest, PlayFrameAllocatesNothing)
{
    // Everything a frame can draw: blocks, pickups, effects, the exit, the hook and tether.
    addBlock({game.shipX + 0.05f, game.shipY - 0.05f}, 0.001f, 0);
    addBlock({game.shipX - 0.05f, game.shipY - 0.05f}, 0, 0.001f);
    addPickup({game.shipX - 0.03f, game.shipY + 0.05f});
    sprite->exitPosition = {game.shipX - 0.06f, game.shipY + 0.05f};
    game.spawnEffect(-3, slotExplosion, game.shipX, game.shipY);
    game.spawnEffect(0.1f, slotPickup, game.shipX, game.shipY);
    game.hookActive = true;
    setWalls({nearShip(0.005f, -0.05f, 0.05f, 0.05f)});

    // The graphics driver compiles its shader variants on first use; then the frames run.
    game.playFrame();
    allocations = 0;
    countingAllocations = true;
    for (int frame = 0; frame < 5; ++frame) {
        game.update();
        game.playFrame();
    }
    countingAllocations = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_LT(game.lives, 9) << "the frames crashed into the wall, so the contact paths ran";
}

} // namespace
