#pragma once

// Requests to end the program that come from outside it: SIGTERM (the session ends, or
// another program asks), SIGINT (Ctrl+C in the terminal) and SIGHUP (the terminal goes).
// Once they are caught, each only raises a flag; the main loop reads it at its next turn and
// ends as when the window is closed, so the progress is saved and the program tears down in
// order. Without catching, they end the program at once, as the replay tool wants.
void catchStopSignals();

// Whether such a request has come since they were caught.
bool stopRequested();

// A write beyond the file size limit (ulimit -f) then fails with EFBIG, and a write into a
// pipe whose reader has gone (a closed terminal or launcher, a pager quit early) with
// EPIPE, which the writer reports, instead of ending the program with SIGXFSZ or SIGPIPE
// midway through a save or at its first warning.
void ignoreWriteSignals();
