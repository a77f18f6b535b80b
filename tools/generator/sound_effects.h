#pragma once

#include <string>

namespace gen {

// Writes the game's sound effects, one mono WAV file per sound ("launch.wav" and the
// rest, named as the game names its sounds), into folder. Returns false when one cannot be
// written.
bool writeSoundEffects(const std::string& folder);

} // namespace gen
