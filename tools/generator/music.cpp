// Placeholder until the music is written.
#include "music.h"
bool writeMusic(const std::string&) { return true; }
