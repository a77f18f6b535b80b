#pragma once

#include <string>

namespace gen {

// Writes the seven caves into folder: for each N from 1 to 7 the map "caveNc.png" (rock
// and object markers), the normal map "caveNbt.png" and the background "caveN.png".
// Returns false when a file cannot be written, or when a cave's way from start to exit
// comes out too narrow (a recipe that needs changing; the reason goes to standard error).
bool writeCaves(const std::string& folder);

// Writes the three images of cave number (1 to 7) into folder, as writeCaves does.
bool writeCave(const std::string& folder, int number);

} // namespace gen
