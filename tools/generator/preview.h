#pragma once

// Mock screenshots of the generated artwork, composed the way the game places it: the same
// quads, scales and positions, nearest sampling, alpha blending, and both shader programs
// worked out on the processor. They let a person judge the artwork without running the
// game or a display.

#include <string>

namespace gen {

// Reads the images in resourcesFolder and writes mock-*.png and sprites-sheet.png into
// outputFolder. Returns false when an image is missing or a file cannot be written.
bool writePreviews(const std::string& resourcesFolder, const std::string& outputFolder);

} // namespace gen
