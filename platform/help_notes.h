#pragma once

// What the help says of the files the game uses, in the words of this system: for each,
// the place as a player of the system writes it and what it holds, each line indented and
// ended; the help follows each with where the file lies for this run. Then the line that
// closes the help, which names where to read more.
struct HelpNotes {
    const char* progress;
    const char* settings;
    const char* found;
    const char* runs;
    const char* resources;
    const char* readMore;
};
const HelpNotes& helpNotes();
