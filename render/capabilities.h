#pragma once

// What the graphics driver must offer: OpenGL above 2.0, GLSL 1.2 or later and occlusion
// queries.
enum class CapabilityProblem { none, version, occlusionQuery };

// Judges the driver's version, shading-language version and extension strings. A missing
// string counts as failing its test.
CapabilityProblem findCapabilityProblem(const char* version, const char* shadingVersion, const char* extensions);

// Reads the strings of the current context; on a problem shows its "Compatibility Error!"
// box and returns false.
bool checkGraphicsCapabilities();
