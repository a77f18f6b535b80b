// Placeholder until the caves are written.
#include "caves.h"
bool writeCaves(const std::string&) { return true; }
