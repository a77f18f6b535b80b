#pragma once

#include "game/picture.h"

class CCSprite;
class SmoothSampling;

// How a picture is put on the window, beyond what its pass decided.
struct PictureView {
    // Window pixels per pixel of the 800 by 600 picture.
    float pixelScale = 1;
    // Linear filtering while the picture is drawn larger than its pixels; without it, the
    // textures' own nearest sampling.
    SmoothSampling* smoothing = nullptr;
    // The game is paused: the Paused sign stands over a play picture.
    bool paused = false;
};

// Drawing a pass's picture with the render context's quad, textures and programs. These
// read the picture and change no game state; they leave the OpenGL state as every frame
// leaves it (blending on, a program in use, colour writes on, no stencil or alpha test).

// The whole frame: clears the window, then draws the title frames or the play scene with
// its border, signs and the quit sign, into the viewport set now.
void drawPicture(CCSprite& sprite, const Picture& picture, const PictureView& view = {});

// The border strip's icons: one ship per life and one exit per level up to seven, in rows
// of three; levels before the run's first are dimmed. Rows below the screen are skipped,
// so a huge count costs nothing.
void drawLives(CCSprite& sprite, const HudPicture& hud, float aspect);
void drawLevels(CCSprite& sprite, const HudPicture& hud, float aspect);

// The effects of a play picture, each at its size and alpha, under the program in use.
void drawEffects(CCSprite& sprite, const Picture& picture);

// The tether as a line three pixels of the picture wide, in the given grey. Both shader programs take their
// colour from a texture, so it is drawn with the fixed pipeline; the program in use is put
// back afterwards.
void drawTether(float x1, float y1, float x2, float y2, float grey, float pixelScale = 1);
