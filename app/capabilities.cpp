// Placeholder until this module is written.
#include "app/capabilities.h"
CapabilityProblem findCapabilityProblem(const char*, const char*, const char*) { return CapabilityProblem::none; }
bool checkGraphicsCapabilities() { return true; }
