#pragma once

#include <string>

namespace gen {

// Writes the seven caves into folder: for each N from 1 to 7 the map "caveNc.png" (rock
// and object markers), the normal map "caveNbt.png" and the background "caveN.png", and
// the cave's two runs from its start to its exit, "caveN.run" (entered from the title) and
// "caveN-sign.run" (at the Ready sign). The runs are played against the artwork already in
// folder, so the artwork is written first. A cave whose runs have a click with too narrow a
// window is made again from another seed.
// Returns false when a file cannot be written, or when a cave's way from start to exit
// comes out too narrow (a recipe that needs changing; the reason goes to standard error).
bool writeCaves(const std::string& folder);

// The narrowest window (in passes) every click of a cave's runs must have: cave 1 is the
// lesson, caves 2 and 3 still gentle.
int leastWindowOf(int caveNumber);

// Writes the three images of cave number (1 to 7) and its two runs into folder, as
// writeCaves does (the artwork must be there already).
bool writeCave(const std::string& folder, int number);

} // namespace gen
