#pragma once

#include <string>

namespace gen {

// Writes the looping music track "quil.ogg" into folder. Returns false when it cannot be
// written.
bool writeMusic(const std::string& folder);

} // namespace gen
