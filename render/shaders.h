#pragma once

class CCSprite;

// The two shader programs: 0 lights the slot's colour texture through the normal map in
// its second texture with a point light at the centre of the play square; 1 draws the
// colour texture as it is, its alpha scaled by "alpha".
constexpr int litProgram = 0;
constexpr int plainProgram = 1;

extern const char* const vertexShaderSource;
extern const char* const litFragmentShaderSource;
extern const char* const plainFragmentShaderSource;

// Compiles, links and validates a program into programs[index]. Every non-empty log
// (compiler, linker, validation) is shown in a "Shader error!" box; the build goes on
// regardless and the program is used as built.
void buildProgram(const char* vertexSource, CCSprite& sprite, const char* fragmentSource, int index);

// Shows the info log of programs[index] in a "Shader error!" box when it is not empty.
void reportProgramLog(CCSprite& sprite, int index);
