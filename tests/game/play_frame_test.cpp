#include "game/contact_probe_gl.h"
#include "game/draw_picture.h"
#include "game/layout.h"
#include "game/numbers.h"
#include "game/pass.h"
#include "game/pass_rules.h"
#include "play_fixture.h"
#include "render/shaders.h"
#include "render/slots.h"
#include "render/sprite.h"
#include "render/textures.h"
#include "support/game_states.h"
#include "support/gl_test.h"

#include <GL/glew.h>
#include <SFML/Graphics/Image.hpp>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// Play pictures drawn for real through both shader programs into the 800 by 600 test
// window, over small fixture textures of plain colours, then read back. With the scene in
// place the ship is at pixel (300, 300), and a level offset d from the ship lands 2400 d
// pixels away (upwards for a negative level y); a screen offset s lands 400 s pixels to the
// right or 300 s pixels up. What the rules record is in scene_rules_test.cpp.

namespace {

// Counts the allocations made through operator new while passes run. Every ordinary form
// is replaced, so that each allocation and its release meet in malloc and free.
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

// The border strip covers the window from pixel 595 right; see-through but in one test.
const Rgba borderColour{60, 60, 200, 255};

class PlayFrameTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        // The hook waits right of the ship, so neither it nor the tether covers the hull.
        s.hookX = s.shipX + 0.02f;

        // The same scene by hand, for the drawing alone.
        picture.kind = PictureKind::play;
        picture.aspect = s.aspect;
        picture.sceneOffsetX = s.aspect - 1;
        picture.ship = {s.shipX, s.shipY};
        picture.hook = {s.hookX, s.hookY};
        picture.exit = s.cave.exit;
    }

    // A level position placed at screen offsets (x, y) from the ship.
    LevelPoint atScreenOffset(float x, float y) const
    {
        return {
            picture.ship.x + x / (picture.aspect * layout::levelToScreen), picture.ship.y - y / layout::levelToScreen};
    }

    // The pixel of a screen offset from the ship.
    static Rgba atOffset(float x, float y)
    {
        return pixelAt(static_cast<int>(std::floor(300 + 400 * x)), static_cast<int>(std::floor(300 + 300 * y)));
    }

    // The window pixel of a level position while the scene is in place.
    Rgba pixelOf(LevelPoint p) const
    {
        return pixelAt(static_cast<int>(std::floor(300 + (p.x - picture.ship.x) * pixelsPerUnit)),
            static_cast<int>(std::floor(300 + (picture.ship.y - p.y) * pixelsPerUnit)));
    }

    static bool shipShows() { return pixelAt(300, 312) == shipColour; }

    void draw() { drawPicture(*sprite, picture); }

    Picture picture;
};

TEST_F(PlayFrameTest, BlocksAreDrawnWhereTheRulesRecordedThemBeforeTheirStep)
{
    // A step of 12 pixels a pass, so the drawing shows which place it used.
    const LevelPoint horizontal{s.shipX + 0.1f, s.shipY - 0.09f};
    const LevelPoint vertical{s.shipX - 0.1f, s.shipY - 0.09f};
    addBlock(horizontal, 0.005f, 0);
    addBlock(vertical, 0, 0.005f);

    RuleRun run(s);
    runSceneRules(run.pass);
    ASSERT_EQ(s.cave.blocks[0].x, horizontal.x + 0.005f) << "the blocks have moved";
    drawPicture(*sprite, run.out.picture);

    // Each block is 24 pixels (0.01 level units) each way from where it stood.
    EXPECT_EQ(pixelOf({horizontal.x - 0.0085f, horizontal.y}), horizontalBlockColour);
    EXPECT_TRUE(faintTrack(pixelOf({horizontal.x + 0.0115f, horizontal.y})));
    EXPECT_EQ(pixelOf({vertical.x, vertical.y - 0.0085f}), verticalBlockColour);
    EXPECT_TRUE(faintTrack(pixelOf({vertical.x, vertical.y + 0.0115f})));
}

// A block's track: a faint band as wide as the block over the whole span its rooms give,
// nothing beyond its ends or beside it, and the block itself drawn over it.
TEST_F(PlayFrameTest, EachMovingBlocksTrackRunsFaintlyFromEndToEnd)
{
    // 0.02 behind and 0.03 ahead of a horizontal block, 0.025 either way of a vertical one.
    const LevelPoint horizontal{s.shipX + 0.05f, s.shipY - 0.09f};
    const LevelPoint vertical{s.shipX - 0.09f, s.shipY + 0.02f};
    s.cave.blocks[s.cave.blockCount++] = {horizontal.x, horizontal.y, 0.001f, 0, 0.02f, 0.03f};
    s.cave.blocks[s.cave.blockCount++] = {vertical.x, vertical.y, 0, -0.001f, 0.025f, 0.025f};
    RuleRun run(s);
    runSceneRules(run.pass);
    clearScreen();
    drawPicture(*sprite, run.out.picture);

    struct Case {
        const char* name;
        LevelPoint at;
        bool onTrack;
    };
    // The block reaches 0.01 from its centre; the track that far beyond each end.
    const Case cases[] = {
        {"behind the block, within its span", {horizontal.x - 0.018f, horizontal.y}, true},
        {"ahead, at the far end", {horizontal.x + 0.037f, horizontal.y}, true},
        {"ahead, past the far end", {horizontal.x + 0.045f, horizontal.y}, false},
        {"behind, past the near end", {horizontal.x - 0.035f, horizontal.y}, false},
        {"beside the track", {horizontal.x + 0.02f, horizontal.y - 0.015f}, false},
        {"along a vertical block's span", {vertical.x, vertical.y + 0.03f}, true},
        {"past its lower end", {vertical.x, vertical.y + 0.04f}, false},
        {"past its upper end", {vertical.x, vertical.y - 0.04f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rgba pixel = pixelOf(c.at);
        if (c.onTrack)
            EXPECT_TRUE(faintTrack(pixel)) << int(pixel[0]);
        else
            EXPECT_EQ(pixel, nothing);
    }
    EXPECT_EQ(pixelOf(horizontal), horizontalBlockColour) << "the block over its track";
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
        picture.blockCount = 0;
        picture.pickupCount = 0;
        picture.exit = {0.9f, 0.9f};
        const LevelPoint at = atScreenOffset(c.offsetX, c.offsetY);
        Rgba colour = exitColour;
        if (c.kind == block) {
            picture.blocks[picture.blockCount++] = {at, false};
            colour = horizontalBlockColour;
        } else if (c.kind == pickup) {
            picture.pickups[picture.pickupCount++] = at;
            colour = pickupColour;
        } else {
            picture.exit = at;
        }

        draw();

        EXPECT_EQ(atOffset(c.seenX, c.seenY), c.drawn ? colour : nothing);
    }
}

TEST_F(PlayFrameTest, ShipHookAndPickupsStandAroundTheShipAndTakenPickupsAreLeftOut)
{
    // Near the cave's corner, so that a taken pickup's (0, 0) would land in view: 24 pixels
    // left of and above the ship.
    picture.ship = {0.01f, 0.01f};
    // 72 pixels below the ship, 48 pixels right of it.
    picture.hook = {0.01f, 0.04f};
    picture.pickupCount = 2;
    picture.pickups[0] = {0, 0};
    picture.pickups[1] = {0.03f, 0.01f};
    picture.exit = {0.9f, 0.9f};
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        picture.shipVisible = visible;

        draw();

        EXPECT_EQ(shipShows(), visible);
        // Clear of the tether, which ends at the hook's centre.
        EXPECT_EQ(pixelAt(306, 222), hookColour);
        EXPECT_EQ(pixelAt(348, 300), pickupColour);
        EXPECT_EQ(pixelAt(276, 324), nothing);
    }
}

TEST_F(PlayFrameTest, SignsStandWhereTheLevelsCourseRecordsThem)
{
    // The signs stand at x = -0.1875 (pixel 325); the level-complete and game-over signs
    // fall from above the screen to their lowest, centre y = -0.5, when their time is -1.
    struct Case {
        const char* name;
        SignKind sign;
        float time;
        int coveredX;
        int coveredY;
        // Where the sign does not reach.
        int clearX;
        int clearY;
        Rgba colour;
    };
    const Case cases[] = {
        {"start-next, 480 pixels wide", SignKind::startNext, 0, 100, 300, 60, 300, startNextColour},
        {"level complete at its lowest, 900 pixels wide", SignKind::levelComplete, -1, 10, 150, 325, 450,
            levelCompleteColour},
        {"level complete half way, narrow and tall", SignKind::levelComplete, -0.5f, 325, 450, 100, 450,
            levelCompleteColour},
        {"level complete coming in from the top", SignKind::levelComplete, 0, 325, 590, 325, 450, levelCompleteColour},
        {"game over at its lowest", SignKind::gameOver, -1, 325, 150, 325, 220, gameOverColour},
        {"game over above the screen", SignKind::gameOver, 0, 325, 150, 325, 150, nothing},
        {"no sign", SignKind::none, -1, 325, 150, 100, 300, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picture.sign = c.sign;
        picture.signTime = c.time;

        draw();

        EXPECT_EQ(pixelAt(c.coveredX, c.coveredY), c.colour);
        EXPECT_EQ(pixelAt(c.clearX, c.clearY), nothing);
    }
}

// The cues lie on the rock: the ship, the hook and the objects of the cave go over the ring
// and the tether, and the signs over every cue; the compass needle goes over the border.
TEST_F(PlayFrameTest, CuesLieUnderTheShipTheHookTheObjectsAndTheSigns)
{
    fillSlot(slotBorder, borderColour);
    picture.reach = 1;
    // The tether runs 96 pixels left from the ship to the hook; the exit, to the right of
    // the ship, sits on the ring straight above it.
    picture.hook = {picture.ship.x - 0.04f, picture.ship.y};
    picture.exit = {picture.ship.x + 0.001f, picture.ship.y - rules::hookRange};
    picture.compassKnown = true;
    picture.compassAngle = 90;
    picture.tetherGrey = 1;
    picture.hud = {1, 1, 1};

    draw();

    const auto isTether = [](Rgba pixel) { return pixel[0] > 200 && pixel[0] == pixel[1] && pixel[1] == pixel[2]; };
    const auto isRing = [](Rgba pixel) { return pixel[2] > 40 && pixel[2] >= pixel[0]; };
    EXPECT_TRUE(isTether(pixelAt(250, 300)));
    EXPECT_EQ(pixelAt(290, 300), shipColour) << "the ship over the tether";
    EXPECT_EQ(pixelAt(204, 300), hookColour) << "the hook over the tether's end";
    EXPECT_TRUE(isRing(pixelAt(444, 300)));
    EXPECT_TRUE(isRing(pixelAt(156, 300)));
    EXPECT_EQ(pixelAt(302, 444), exitColour) << "the exit over the ring";
    EXPECT_EQ(pixelAt(654, 540), shipColour) << "a life's icon";
    EXPECT_EQ(pixelAt(654, 240), exitColour) << "a level's icon";
    EXPECT_EQ(pixelAt(640, 60), borderColour);
    const Rgba needle = pixelAt(702, 72);
    EXPECT_GT(needle[0], 150) << "the needle over the border, pointing up to the exit";
    EXPECT_GT(needle[0], needle[2]);

    // A paused game shows no reach: a click there fires nothing.
    drawPicture(*sprite, picture, {1, nullptr, true});
    EXPECT_EQ(pixelAt(444, 300), nothing);
    EXPECT_TRUE(isTether(pixelAt(250, 300)));

    // The quit sign goes over everything, the start-next sign included.
    picture.quitSign = true;
    picture.sign = SignKind::startNext;
    draw();
    EXPECT_EQ(pixelAt(300, 312), quitSignColour);
    EXPECT_EQ(pixelAt(444, 300), quitSignColour);
    EXPECT_EQ(pixelAt(250, 300), quitSignColour);
    EXPECT_EQ(pixelAt(100, 300), startNextColour);

    // The level-complete sign at its lowest covers the compass too.
    picture.quitSign = false;
    picture.sign = SignKind::levelComplete;
    picture.signTime = -1;
    draw();
    EXPECT_EQ(pixelAt(702, 72), levelCompleteColour);
    EXPECT_EQ(pixelAt(156, 300), levelCompleteColour);
}

TEST_F(PlayFrameTest, PlayPassesAllocateNothing)
{
    // Everything a pass can draw and test: blocks, pickups, effects, the exit, the hook and
    // the tether, a wall the ship is in, then each sign and the quit sign.
    addBlock({s.shipX + 0.05f, s.shipY - 0.05f}, 0.001f, 0);
    addBlock({s.shipX - 0.05f, s.shipY - 0.05f}, 0, 0.001f);
    addPickup({s.shipX - 0.03f, s.shipY + 0.05f});
    s.cave.exit = {s.shipX - 0.06f, s.shipY + 0.05f};
    spawnEffect(s, rules::crashEffectAge, slotExplosion, s.shipX, s.shipY);
    spawnEffect(s, rules::pickupEffectAge, slotPickup, s.shipX, s.shipY);
    s.hookActive = true;
    setWalls({{s.shipX + 0.005f, s.shipY - 0.05f, s.shipX + 0.05f, s.shipY + 0.05f}});

    // Any cave the passes entered would be noted here.
    FixtureCaves caves;
    const std::vector<PlayerInput> noInput;
    bool signsSeen[4] = {};
    bool quitSignSeen = false;
    int crashes = 0;
    // A whole pass, as the game runs and shows it.
    const auto pass = [&] {
        GlContactProbe probe(*sprite, occlusionQuery);
        const PassOutcome out = runPass(s, noInput, probe, caves);
        drawPicture(*sprite, out.picture);
        signsSeen[static_cast<int>(out.picture.sign)] = true;
        quitSignSeen = quitSignSeen || out.picture.quitSign;
    };
    // Each stage puts the game in its state, so the whole run can be repeated.
    const auto playThrough = [&] {
        s.phase = {Mode::play, Course::playing, Signs::none};
        s.leaveShown = false;
        s.wasColliding = false;
        s.invulnerablePasses = 0;
        s.slideState = slide::still;
        s.slideOffset = 0;
        const std::int32_t livesBefore = s.lives;
        for (int i = 0; i < 5; ++i)
            pass();
        crashes = livesBefore - s.lives;
        // The exit reached: the level-complete slide, stopped before the next cave.
        s.exitReached = true;
        for (int i = 0; i < 60; ++i)
            pass();
        s.phase.course = Course::startNext;
        s.slideState = slide::still;
        s.slideOffset = 0;
        for (int i = 0; i < 5; ++i)
            pass();
        s.phase.signs = Signs::quit;
        for (int i = 0; i < 5; ++i)
            pass();
        // Yes on the quit sign: the leave slide back to the title.
        s.phase.signs = Signs::none;
        s.escapeRequested = true;
        s.phase.mode = Mode::leaving;
        for (int i = 0; i < 200 && !onTitle(s.phase); ++i)
            pass();
    };

    // The graphics driver compiles its shader variants on first use; then the passes run.
    playThrough();
    ASSERT_TRUE(onTitle(s.phase));
    allocations = 0;
    countingAllocations = true;
    playThrough();
    countingAllocations = false;
    EXPECT_EQ(allocations, 0);

    EXPECT_TRUE(caves.entered.empty());
    EXPECT_EQ(crashes, 1) << "the passes crashed into the wall, so the contact paths ran";
    EXPECT_TRUE(signsSeen[static_cast<int>(SignKind::levelComplete)]);
    EXPECT_TRUE(signsSeen[static_cast<int>(SignKind::startNext)]);
    EXPECT_TRUE(signsSeen[static_cast<int>(SignKind::gameOver)]);
    EXPECT_TRUE(quitSignSeen);
}

} // namespace
