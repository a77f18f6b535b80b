#pragma once

#include "platform/music_track.h"

#include <cstdint>
#include <memory>

class CCSprite;

namespace sf {
class RenderWindow;
}

constexpr int effectRows = 100;

// The effect table: four parallel columns, row i being one effect. An age of 0 marks a
// free row, a positive age a growing effect, a negative age a shrinking one.
struct EffectTable {
    float age[effectRows];
    float slot[effectRows];
    float x[effectRows];
    float y[effectRows];
};

// What the play frame's drawing remembers for the contact tests that end the same frame.
struct FrameMarks {
    float hookOffsetX = 0;
    float hookOffsetY = 0;
    std::int32_t pickupsDrawn = 0;
    float exitOffsetX = 0;
    float exitOffsetY = 0;
    float exitScreenX = 0;
};

// The game object: menus, lives and levels, the ship and its hook, the scene slide, the
// effects, the music and the render context. One instance lives for the whole run; the
// main loop hands it the input, then calls update and runFrame once per pass.
//
// Nothing here throws. Problems the player must know about are shown in a message box and
// the game carries on; the two ways to end the program from inside a frame (a graphics
// driver that is too old, Quit confirmed on the title screen) set endRequested, and the
// main loop then stops without presenting that frame.
class CCGame {
public:
    CCGame(sf::RenderWindow* window, float width, float height);
    CCGame(const CCGame&) = delete;
    CCGame& operator=(const CCGame&) = delete;

    // One frame: start-up on the first call, then a title menu frame, a menu-to-play slide
    // frame or a play frame.
    void runFrame();

    // The motion step: scene slide, or hook and ship motion with the rope.
    void update();
    void launchHook(float x, float y);
    void resetShip();
    void constrainRope();

    // Pointer position in window pixels, y upwards from the bottom edge.
    void onMouseMove(float x, float y);
    void onMouseClick(float x, float y);

    void drawLives();
    void drawLevels();
    void spawnEffect(float age, int slot, float x, float y);
    void drawEffects();

    void saveProgress();
    void loadProgress();

    // Declared in the order the game's data is laid out; destruction runs backwards, so
    // the music stops before the render context is released.
    std::shared_ptr<CCSprite> sprite;
    MusicTrack music;
    float hookVelX = 0, hookVelY = 0;
    float hookX = 0, hookY = 0;
    float shipVelX = 0, shipVelY = 0;
    float shipX = 0, shipY = 0;
    std::uint32_t occlusionQuery = 0;
    float ropeLength = 0;
    float aspect = 0;
    bool hookActive = false;
    float sceneOffsetX = 0;
    std::int32_t lives = 0;
    std::int32_t livesAtLevelStart = 0;
    std::int32_t level = 0;
    std::int32_t runStartLevel = 0;
    float slideOffset = 0;
    std::int32_t slideState = 0;
    bool levelComplete = false;
    bool levelAdvancePending = false;
    std::int32_t invulnerableFrames = 0;
    bool touchingWall = false;
    bool leaveRequested = false;
    bool leaveShown = false;
    bool wasColliding = false;
    bool inMenu = false;
    float menuSlide = 0;
    std::int32_t hoveredMenuItem = 0;
    bool musicOn = false;
    bool quitDialogOpen = false;
    std::int32_t spareSetting = 0;
    bool canContinue = false;
    bool newContinueOpen = false;
    std::int32_t hoveredDialogButton = 0;
    bool escapeRequested = false;
    std::int32_t effectCount = 0;
    bool exitReached = false;
    EffectTable effects = {};
    float windowWidth = 0, windowHeight = 0;
    sf::RenderWindow* nativeWindow = nullptr;

    // Set when a frame ends the program (status 0); the loop stops before presenting.
    bool endRequested = false;

    // The parts of runFrame, each in the file named after it.
    void startUp();
    void drawTitleFrame();
    void drawMenuSlideFrame();
    void drawBorderAndHud();
    void drawQuitSign();
    void playFrame();
    FrameMarks drawScene();
    void runLevelFlow();
    void runContactTests(const FrameMarks& marks);
};

// Draws the tether as a three-pixel line whose grey steps through ten levels, one per
// call. No shader program is in use while it is drawn; the selection is restored after.
void drawTether(float x1, float y1, float x2, float y2);

// The tether's current grey level; 0 when the program starts.
extern float tetherPulse;
