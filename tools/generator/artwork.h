#pragma once

#include <string>

namespace gen {

// Writes every sprite, sign, screen and icon image of the game into folder. Returns false
// when a file cannot be written.
bool writeArtwork(const std::string& folder);

} // namespace gen
