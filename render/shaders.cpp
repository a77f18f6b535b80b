// Placeholder until this module is written.
#include "render/shaders.h"
const char* const vertexShaderSource = "";
const char* const litFragmentShaderSource = "";
const char* const plainFragmentShaderSource = "";
void buildProgram(const char*, CCSprite&, const char*, int) {}
void reportProgramLog(CCSprite&, int) {}
