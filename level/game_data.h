#pragma once

#include "level/load_level.h"

#include <memory>

class CCSprite;
struct Cave;
class GameDataImages;

// The loading sequence: builds the quad and its four buffers for a client area of width by
// height pixels, loads the shared empty texture, then runs the 23 loading steps, each
// announced by its "Loading game data N(23)" line: the first cave (its objects into
// firstCave), then every picture of the slot catalogue. A missing image gives its message box at its own step and the
// sequence goes on. Needs the OpenGL context.
//
// The images are taken from ahead, when given, else decoded from here on; either way two
// worker threads decode them, ahead of the steps, and a step only waits for its own. ahead
// is let go (its workers joined) before this returns. Returns whether the first cave's
// images were all decoded and its map marked its start and exit, with no failure to report.
// firstMapParsed: as loadLevelFrom's parsed, for the first cave's map; firstCaveLater, as its
// later: the first cave's images are handed there instead of uploaded into their slots.
bool loadGameData(CCSprite& sprite, Cave& firstCave, double width, double height,
    std::shared_ptr<GameDataImages> ahead = nullptr, const MapParsed& firstMapParsed = nullptr,
    CaveImages* firstCaveLater = nullptr);

// Starts decoding every image of the loading sequence on worker threads, with no window or
// OpenGL context yet: made first thing, the decoding overlaps the making of the window and
// its context. Reports nothing; loadGameData reports each failure at its own step.
std::shared_ptr<GameDataImages> startDecodingGameData();
