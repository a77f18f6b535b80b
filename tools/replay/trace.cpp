/*
 * Prints the game's state as CSV, one row per loop pass, with optional columns for the guide's
 * forecasts. The header is written once; then writeTraceRow gives the base columns and, if the
 * header was written with the guide, writeGuideColumns must follow on the same row. The caller
 * ends the line.
 */
#include "trace.h"

#include "game/game.h"
#include "game/game_state.h"

namespace {

// Like the two helpers below, puts the comma before its value, so only the first column is printed
// without one and further columns can simply be appended.
void flag(std::FILE* out, bool value)
{
    std::fprintf(out, ",%d", value ? 1 : 0);
}

void integer(std::FILE* out, long value)
{
    std::fprintf(out, ",%ld", value);
}

void number(std::FILE* out, float value)
{
    std::fprintf(out, ",%.9g", static_cast<double>(value));
}

} // namespace

void writeTraceHeader(std::FILE* out, bool withGuide)
{
    // The order of these names must match the order of the calls in writeTraceRow; a column added
    // or moved in one place only would put values under the wrong names.
    std::fputs("frame,inMenu,menuSlide,hoveredMenuItem,quitDialogOpen,newContinueOpen,hoveredDialogButton,"
               "leaveRequested,escapeRequested,canContinue,musicOn,lives,livesAtLevelStart,level,runStartLevel,"
               "slideState,slideOffset,sceneOffsetX,shipX,shipY,shipVelX,shipVelY,hookX,hookY,hookVelX,hookVelY,"
               "hookActive,ropeLength,touchingWall,wasColliding,invulnerableFrames,exitReached,levelComplete,"
               "levelAdvancePending,effectCount,blockCount,pickupCount,pickupsLeft",
        out);
    std::fputs(
        withGuide ? ",contact,guideContact,compassAngle,cavePass,holdContact,strikePass,ghostX,ghostY\n" : "\n", out);
}

void writeTraceRow(std::FILE* out, long pass, const GameState& state)
{
    const Phase& phase = state.phase;
    std::fprintf(out, "%ld", pass);
    flag(out, onTitle(phase));
    number(out, state.menuSlide);
    integer(out, state.hoveredMenuItem);
    flag(out, quitSignOpen(phase));
    flag(out, newContinueSignOpen(phase));
    integer(out, state.hoveredDialogButton);
    flag(out, leavingRequested(phase));
    flag(out, state.escapeRequested);
    flag(out, state.canContinue);
    flag(out, state.musicOn);
    integer(out, state.lives);
    integer(out, state.livesAtLevelStart);
    integer(out, state.level);
    integer(out, state.runStartLevel);
    integer(out, state.slideState);
    number(out, state.slideOffset);
    number(out, state.sceneOffsetX);
    number(out, state.shipX);
    number(out, state.shipY);
    number(out, state.shipVelX);
    number(out, state.shipVelY);
    number(out, state.hookX);
    number(out, state.hookY);
    number(out, state.hookVelX);
    number(out, state.hookVelY);
    flag(out, state.hookActive);
    number(out, state.ropeLength);
    flag(out, state.touchingWall);
    flag(out, state.wasColliding);
    integer(out, state.invulnerablePasses);
    flag(out, state.exitReached);
    flag(out, levelCompleted(phase));
    flag(out, nextLevelPending(phase));
    integer(out, state.effectCount);
    integer(out, state.cave.blockCount);
    integer(out, state.cave.pickupCount);
    integer(out, state.cave.pickupsLeft());
}

void writeGuideColumns(std::FILE* out, long pass, const CCGame& game)
{
    flag(out, game.touchedThisPass());
    const int contactIn = game.guideFuture().contactIn;
    // The guide counts in passes from now, the trace in loop passes: 12 ahead in pass 200 is
    // written as 212. A count that is not positive becomes 0.
    integer(out, contactIn > 0 ? pass + contactIn : 0);
    number(out, game.compassAngle());
    integer(out, game.state.cavePass);
    // The rope either holds or does not, so at least one of holdContact and strikePass is 0 in
    // each row.
    const int holdIn = ropeHolds(game.state) ? game.heldSwing().contactIn : 0;
    integer(out, holdIn > 0 ? pass + holdIn : 0);
    const int strikeIn = ropeHolds(game.state) ? 0 : game.hookStrike().anchorsIn;
    integer(out, strikeIn > 0 ? pass + strikeIn : 0);
    if (const std::optional<RunPlace>& ghost = game.ghostPlace()) {
        number(out, ghost->shipX);
        number(out, ghost->shipY);
    } else {
        // Two empty fields keep the number of columns the same as in rows with a ghost.
        std::fputs(",,", out);
    }
}
