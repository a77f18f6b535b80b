#pragma once

#include <string>

// Writes the seven caves into folder: for each N from 1 to 7 the map "caveNc.png" (rock
// and object markers), the normal map "caveNbt.png" and the background "caveN.png".
// Returns false when a file cannot be written.
bool writeCaves(const std::string& folder);
