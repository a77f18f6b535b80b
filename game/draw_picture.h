#pragma once

#include "game/cave_clock.h"
#include "game/cues.h"
#include "game/draw_way.h"
#include "game/picture.h"

class CCSprite;
class OptionsPanel;
struct WayRun;
class SmoothSampling;

// The best run's ghost: a warm, pale gold, told at once from the way's cool blue.
constexpr GhostTint bestGhostTint{1.0f, 0.84f, 0.5f, 0.55f};

// How a picture is put on the window, beyond what its pass decided.
struct PictureView {
    // Window pixels per pixel of the 800 by 600 picture.
    float pixelScale = 1;
    // Linear filtering while the picture is drawn larger than its pixels; without it, the
    // textures' own nearest sampling.
    SmoothSampling* smoothing = nullptr;
    // The game is paused: the Paused sign stands over a play picture.
    bool paused = false;
    // The options panel, when the shell has one: its gear lit on the border strip, and the
    // panel itself while it is open, over the title or play.
    const OptionsPanel* options = nullptr;
    // The cave's clock, when the shell keeps one: drawn on the border strip in play.
    const caveClock::ClockPicture* clock = nullptr;
    // The ghost of the player's best run of the cave, where it is in this picture (level
    // units), when one plays; drawn as the way's ghost is, in a tint of its own.
    const RunPlace* bestGhost = nullptr;
    // The run whose trail the way draws, while the picture shows the way (game/way.h).
    const WayRun* way = nullptr;
};

// Drawing a pass's picture with the render context's quad, textures and programs. These
// read the picture and change no game state; they leave the OpenGL state as every picture
// leaves it (blending on, a program in use, colour writes on, no stencil or alpha test).

// The whole picture: clears the window, then draws the title pictures or the play scene with
// its border, signs and the quit sign, then the options panel and the Paused sign, into the
// viewport set now.
void drawPicture(CCSprite& sprite, const Picture& picture, const PictureView& view = {});

// The options panel as it stands (options_panel.h; draw_options.cpp): the gear lit while the
// pointer is on it or the panel is open, and the open panel with its chosen line lit, each
// line's value (a slider's groove filled to its knob and its figure, a choice lit), and
// Done lit under the pointer. Under the plain program, which it leaves in use.
void drawOptions(CCSprite& sprite, const OptionsPanel& panel);

// The border strip's icons: one ship per life up to nine and one exit per level up to
// seven, in rows of three; levels before the run's first are dimmed. Lives beyond the nine
// are counted, "+3", on the plate at the foot of the LIVES frame (livesTally), by
// drawLivesCount, which draws nothing while the figures' image is not loaded.
void drawLives(CCSprite& sprite, const HudPicture& hud, float aspect);
void drawLivesCount(CCSprite& sprite, const HudPicture& hud, float aspect);
void drawLevels(CCSprite& sprite, const HudPicture& hud, float aspect);
// The cave's clock between the LIVES and the LEVEL frames (cave_clock.h): the time, and the
// best or the run against it below, smaller; nothing while the figures' image is not loaded.
void drawCaveClock(CCSprite& sprite, const caveClock::ClockPicture& clock, float aspect);

// The effects of a play picture, each at its size and alpha, under the program in use. A
// picked-up life is drawn from the pickup effect's own large image (slotPickupEffect),
// smoothly at any size; while that slot holds none, from the pickup's.
void drawEffects(CCSprite& sprite, const Picture& picture);

// The cues (cues.h; draw_cues.cpp), each under the program in use and leaving it in use. The tether
// runs from the ship to the hook, a light core in its pulsing grey (0 to 1) inside a dark
// edge; the ring of the hook's reach stands around the ship as the picture records it;
// the compass needle on the border's medallion points from the ship to the exit, and only
// its hub shows while the exit is at the ship. Sizes are in pixels of the 800 by 600
// picture; pixelScale (window pixels per picture pixel) only sharpens their edges.
void drawTether(cues::ScreenPoint from, cues::ScreenPoint to, float pulse, float aspect, float pixelScale = 1);
void drawReachRing(const Picture& picture, float pixelScale = 1);
// The release guide's path (guide.h): a light dot every few passes ahead, each in a dark
// ring, fading with the distance in time, and a cross where the path first touches rock or
// a block. Its dots stand at the same passes of the path from picture to picture, so they
// stay in place in the cave while the ship comes up to them. The dots are drawn from the
// image makeGuideDot makes, once the context is there; without it, only the cross shows.
void makeGuideDot(CCSprite& sprite);
void drawGuide(const CCSprite& sprite, const Picture& picture, float pixelScale = 1);
// Beside the guide: the swing held on as a thin line, the release stretch a green band along
// it and a small cross where it touches; the hook's strike, a ring where it would anchor or
// a warm bar across its flight where it would fall short.
void drawHeldSwing(const Picture& picture, float pixelScale = 1);
void drawHookStrike(const Picture& picture, float pixelScale = 1);
// The pointer in play as a sight: a ring with four ticks, dotted green over rock within the
// hook's reach, crossed red over rock beyond it.
void drawSight(const Picture& picture, float pixelScale = 1);
// Whether the sight stands for the pointer: play going on, the options closed (the system's
// pointer shows otherwise).
bool sightDrawn(const PictureView& view);
// Each moving block's track from end to end: a faint band as wide as the block.
void drawBlockTracks(const Picture& picture, float pixelScale = 1);
// The needle as the picture records it: towards the way to the exit (level/exit_way.h).
void drawCompassNeedle(const Picture& picture, float pixelScale = 1);
// The needle turned to a bearing, and to an angle in degrees (0 to the right, 90 up) as the
// way to the exit gives it (level/exit_way.h); only the hub while it is not known.
void drawCompassNeedle(float aspect, cues::Bearing bearing, float pixelScale = 1);
void drawCompassNeedleAt(float aspect, NeedleAngle angle, float pixelScale = 1);
