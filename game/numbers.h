#pragma once

#include <cstdint>

// The game's numbers, each written once. The rules, the cave checker, the generator's
// artwork and the tests all take them from here, so none of them can drift from the game.
// Distances are in level units (one unit is the side of a cave map), times in passes.
namespace rules {

// Every motion is counted in passes, this many a second at full speed.
constexpr int passesPerSecond = 45;

// The speeds a player may choose, in percent of full speed: every pass is the same pass,
// only the clock that runs them is slower.
constexpr int speedPercents[] = {100, 85, 70, 50};
constexpr double passesPerSecondAt(int speedPercent)
{
    return passesPerSecond * speedPercent / 100.0;
}

// The window the game decides in: contacts are judged per pixel at this size, and the
// pointer is given in its pixels.
constexpr int windowWidth = 800;
constexpr int windowHeight = 600;

constexpr std::int32_t startingLives = 9;
constexpr std::int32_t firstLevel = 1;

// The ship sets off (and leaves the start-next sign) drifting right this slowly.
constexpr float startVelX = 0.0001f;
constexpr float startVelY = 0.0f;

// Below this speed the ship is nudged faster every pass, so it never comes to rest.
constexpr double lowSpeed = 0.0015;
constexpr double lowSpeedBoost = 1.1;

// The rope turns the ship's velocity 45 degrees off the outward radial direction and sets
// its speed. The angle constants are the single-precision values the swing was tuned with.
constexpr float ropeTurn = 0.7853982f;
constexpr float pi = 3.1415927f;
constexpr float twoPi = 6.2831855f;
constexpr float ropeSpeed = 0.002f;

// A click on the edge of the play square gives the hook this speed along that axis; the
// speed grows with the click's distance from the ship and is deliberately not normalised.
constexpr float hookSpeedFactor = 0.01f;

// A flying hook farther than this from the ship is called back; a rope shorter than
// shortestRope is dropped as soon as it is made.
constexpr float hookRange = 0.06f;
constexpr double shortestRope = 0.01;

// After a crash the ship is protected (and blinks) for this many passes; a contact bounces
// it back the way it came at this share of its speed.
constexpr std::int32_t protectionPasses = 500;
constexpr float bounceDamping = 0.5f;

// Texels fainter than this are open space for every contact test.
constexpr float solidAlpha = 0.1f;

// The scene slides in from the left one step per pass, and out again more slowly.
constexpr float slideInStep = 0.05f;
constexpr float slideOutStep = 0.02f;
constexpr float slideOutEnd = -2.0f;

// The title picture falls from menuSlideAway (above the screen) to 0 one step per pass,
// and rises back the same way when play starts.
constexpr float titleStep = 0.05f;
constexpr float menuSlideAway = 2.0f;

// The release guide plays this many passes ahead (two seconds at full speed).
constexpr int guidePasses = 90;

// Effects: a picked-up life swells from this age, a crash collapses from this one.
constexpr float crashEffectAge = -3.0f;
constexpr float pickupEffectAge = 0.1f;

} // namespace rules
