#include "game/cues.h"
#include "game/numbers.h"
#include "game/pass_rules.h"
#include "level/moving_blocks.h"

#include <cmath>

namespace {

// Blink periods after a crash: slow, then faster, then every other pass.
int blinkPeriod(int passesLeft)
{
    if (passesLeft >= 250)
        return 10;
    if (passesLeft >= 100)
        return 6;
    return 2;
}

// The cues of the pass's picture, from what the pass decided; they change nothing else.
void recordCues(GameState& s, Picture& shown, bool recalled)
{
    s.reach = cues::stepReach(s.reach, cavePlayed(s));
    s.recallFlash = cues::stepRecallFlash(s.recallFlash, recalled);
    shown.reach = s.reach;
    shown.recallFlash = s.recallFlash;
}

} // namespace

// The order is the play pass's own: the scene (the blocks recorded where they are shown,
// then moved; the boost after the pickups and effects), then the level's course, then the
// contact tests, which see the ship and the hook where this pass shows them.
void runPlayPass(Pass& pass, ContactProbe& probe)
{
    GameState& s = pass.state;
    runSceneRules(pass);
    runLevelFlow(pass);
    pass.out.picture.quitSign = quitSignOpen(s.phase);
    // Only a hook that flies can be called back; a held rope that lets go is no miss.
    const bool hookFlying = s.hookActive && s.ropeLength == 0;
    pass.out.contacts = runContactTests(pass, probe);
    recordCues(s, pass.out.picture, hookFlying && pass.out.contacts.released);
}

void runSceneRules(Pass& pass)
{
    GameState& s = pass.state;
    Cave& cave = s.cave;
    Picture& shown = pass.out.picture;
    shown.kind = PictureKind::play;
    shown.followsOn = !s.viewJumped;
    s.viewJumped = false;
    shown.aspect = s.aspect;
    shown.sign = SignKind::none;

    s.menuSlide = rules::menuSlideAway;
    s.sceneOffsetX = s.aspect - 1 + s.slideOffset;
    s.shown = {s.sceneOffsetX, {s.shipX, s.shipY}, {s.hookX, s.hookY}, cave.exit, cave.pickupCount};
    shown.sceneOffsetX = s.shown.sceneOffsetX;
    shown.ship = s.shown.ship;
    shown.hook = s.shown.hook;

    shown.shipVisible = true;
    if (s.invulnerablePasses != 0) {
        const int passesLeft = --s.invulnerablePasses;
        const int period = blinkPeriod(passesLeft);
        shown.shipVisible = passesLeft % period < period / 2;
    }

    // Blocks move only while the cave is played.
    const bool blocksMove = cavePlayed(s);
    shown.blockCount = cave.blockCount;
    for (int i = 0; i < cave.blockCount; ++i) {
        MovingBlock& block = cave.blocks[i];
        const LevelPoint at{block.x, block.y};
        const LevelPoint from = block.vertical() ? LevelPoint{block.x, block.y - block.roomNeg}
                                                 : LevelPoint{block.x - block.roomNeg, block.y};
        const LevelPoint to = block.vertical() ? LevelPoint{block.x, block.y + block.roomPos}
                                               : LevelPoint{block.x + block.roomPos, block.y};
        shown.blocks[i] = {at, block.vertical(), from, to};
        if (blocksMove)
            moveBlock(block);
    }

    shown.pickupCount = cave.pickupCount;
    for (int i = 0; i < cave.pickupCount; ++i)
        shown.pickups[i] = cave.pickups[i];

    ageEffects(s, shown);
    applyLowSpeedBoost(s);

    shown.exit = cave.exit;
    shown.hud = {s.lives, s.level, s.runStartLevel};
    shown.tetherGrey = advanceTetherPulse(s);
}

void applyLowSpeedBoost(GameState& s)
{
    const float speed = std::sqrt(s.shipVelX * s.shipVelX + s.shipVelY * s.shipVelY);
    if (speed < rules::lowSpeed) {
        s.shipVelX = static_cast<float>(s.shipVelX * rules::lowSpeedBoost);
        s.shipVelY = static_cast<float>(s.shipVelY * rules::lowSpeedBoost);
    }
}
