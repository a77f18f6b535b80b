#pragma once

// Has the calling thread give way to the program's other threads whenever they want a core:
// for work that only has to be done by some time, beside threads whose every delay shows.
// It still gets a share of a busy machine.
void giveWayToOtherThreads();
