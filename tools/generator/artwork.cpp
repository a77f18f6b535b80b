// Placeholder until the artwork is written.
#include "artwork.h"
bool writeArtwork(const std::string&) { return true; }
