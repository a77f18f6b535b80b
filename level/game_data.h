#pragma once

class CCSprite;

// The loading sequence: builds the quad and its four buffers for a client area of width by
// height pixels, loads the shared empty texture, then runs the 23 loading steps, each
// announced by its "Loading game data N(23)" line: the first cave, then every picture of
// the slot catalogue. A missing image gives its message box at its own step and the
// sequence goes on. Needs the OpenGL context.
void loadGameData(CCSprite& sprite, double width, double height);
