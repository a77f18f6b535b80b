#pragma once

// Lets a program that opens windows answer on the console it was started from. A Windows
// program of the window kind starts with no console, so what it writes to standard output
// and error would go nowhere when it is run from a command prompt: it takes on its
// parent's console for the streams that lead nowhere, and that console shows UTF-8. The
// streams already sent to a file or a pipe stay as they are. Nothing to do on Linux.
void useParentConsole();
