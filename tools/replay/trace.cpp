/*
 * Writes the game's state as CSV, a header line first and then one row per call. The small helpers
 * each print a comma and then one value, so a row is built by calling them in column order after
 * the bare frame number. Nothing is kept between calls.
 */
#include "trace.h"

#include "game/game.h"
#include "render/sprite.h"

namespace {

void flag(std::FILE* out, bool value)
{
    std::fprintf(out, ",%d", value ? 1 : 0);
}

void integer(std::FILE* out, long value)
{
    std::fprintf(out, ",%ld", value);
}

// Nine significant digits tell any two floats apart: 0.1f comes out as 0.100000001.
void number(std::FILE* out, float value)
{
    std::fprintf(out, ",%.9g", static_cast<double>(value));
}

// Counts the pickups whose position is not exactly (0, 0); one at (0, 5) still counts. The second
// bound stops the loop at maxPickups even if pickupCount is larger.
int pickupsLeft(const CCSprite& level)
{
    int left = 0;
    for (int i = 0; i < level.pickupCount && i < maxPickups; ++i) {
        if (level.pickupPositions[i].x != 0 || level.pickupPositions[i].y != 0)
            ++left;
    }
    return left;
}

} // namespace

void writeTraceHeader(std::FILE* out)
{
    // The names must stay in the same order as the calls in writeTraceRow, since nothing else ties
    // a value to its column.
    std::fputs("frame,inMenu,menuSlide,hoveredMenuItem,quitDialogOpen,newContinueOpen,hoveredDialogButton,"
               "leaveRequested,escapeRequested,canContinue,musicOn,lives,livesAtLevelStart,level,runStartLevel,"
               "slideState,slideOffset,sceneOffsetX,shipX,shipY,shipVelX,shipVelY,hookX,hookY,hookVelX,hookVelY,"
               "hookActive,ropeLength,touchingWall,wasColliding,invulnerableFrames,exitReached,levelComplete,"
               "levelAdvancePending,effectCount,blockCount,pickupCount,pickupsLeft\n",
        out);
}

void writeTraceRow(std::FILE* out, long frame, const CCGame& game)
{
    std::fprintf(out, "%ld", frame);
    flag(out, game.inMenu);
    number(out, game.menuSlide);
    integer(out, game.hoveredMenuItem);
    flag(out, game.quitDialogOpen);
    flag(out, game.newContinueOpen);
    integer(out, game.hoveredDialogButton);
    flag(out, game.leaveRequested);
    flag(out, game.escapeRequested);
    flag(out, game.canContinue);
    flag(out, game.musicOn);
    integer(out, game.lives);
    integer(out, game.livesAtLevelStart);
    integer(out, game.level);
    integer(out, game.runStartLevel);
    integer(out, game.slideState);
    number(out, game.slideOffset);
    number(out, game.sceneOffsetX);
    number(out, game.shipX);
    number(out, game.shipY);
    number(out, game.shipVelX);
    number(out, game.shipVelY);
    number(out, game.hookX);
    number(out, game.hookY);
    number(out, game.hookVelX);
    number(out, game.hookVelY);
    flag(out, game.hookActive);
    number(out, game.ropeLength);
    flag(out, game.touchingWall);
    flag(out, game.wasColliding);
    integer(out, game.invulnerableFrames);
    flag(out, game.exitReached);
    flag(out, game.levelComplete);
    flag(out, game.levelAdvancePending);
    integer(out, game.effectCount);
    // Without a sprite, a default-constructed one supplies the last three values, so that the row
    // keeps its full number of columns.
    const CCSprite empty;
    const CCSprite& level = game.sprite ? *game.sprite : empty;
    integer(out, level.blockCount);
    integer(out, level.pickupCount);
    integer(out, pickupsLeft(level));
    std::fputc('\n', out);
}
