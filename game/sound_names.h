#pragma once

#include <cstdint>

// The game's sounds, each played from a file of its own name ("launch.wav") that the
// generator makes at build time. The rules report them by these codes, the replay tool's
// sound log writes them by these names, and the tests check the files against the limits.
enum class Sound : std::uint8_t {
    launch, // the hook fired
    anchor, // the hook took hold of rock
    release, // a flying hook called back
    crash, // a life lost against rock
    block, // a life lost against a moving block
    pickup, // an extra life picked up
    exit, // the ship reached the exit
    complete, // the level is complete: a short fanfare under its sign
    start, // the next level started from its sign
    gameover, // play is left under the game-over sign
    hover, // the pointer came onto a menu item or a dialog button
    click, // a menu item or a dialog button acted
    quitsign, // the quit sign raised
};

constexpr int soundCount = 13;

constexpr const char* soundNames[soundCount] = {"launch", "anchor", "release", "crash", "block", "pickup", "exit",
    "complete", "start", "gameover", "hover", "click", "quitsign"};

constexpr const char* soundName(Sound sound)
{
    return soundNames[static_cast<int>(sound)];
}

namespace soundLimits {

// Every effect is short, the fanfare a little longer; none comes near full scale.
constexpr double longestEffect = 1.5;
constexpr double longestFanfare = 3.0;
constexpr double peakDb = -1.0;

} // namespace soundLimits
