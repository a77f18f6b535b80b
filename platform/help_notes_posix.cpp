/*
 * Supplies the help's file notes for systems that follow the XDG folders, as fixed text built into
 * the program.
 */
#include "platform/help_notes.h"

#ifndef QUILLMOOR_RELATIVE_RESOURCES
// Must stay a string literal, also when the build defines it: it is joined to the literals around
// it below.
#define QUILLMOOR_RELATIVE_RESOURCES "../share/games/quillmoor/Resources"
#endif

const HelpNotes& helpNotes()
{
    // Filled by position, in the order of the struct's fields. Only a comma ends a field;
    // neighbouring literals without one run together into a single text.
    static const HelpNotes notes = {
        "  $XDG_DATA_HOME/Quillmoor/gameData\n"
        "      your progress and the music setting, saved when you quit from the title\n"
        "      screen or close the window; without XDG_DATA_HOME, under ~/.local/share\n",
        "  $XDG_CONFIG_HOME/Quillmoor/settings\n"
        "      full screen or not, the window's size and the options (volumes, speed,\n"
        "      guide, the way, best ghost), as you last left them; without\n"
        "      XDG_CONFIG_HOME, under ~/.config\n",
        "  $XDG_DATA_HOME/Quillmoor/found\n"
        "      the caves whose exit you have reached: the way is shown until then\n",
        "  $XDG_DATA_HOME/Quillmoor/runs/\n"
        "      your best run of each cave, for the cave's clock and the best ghost\n",
        "  Resources/\n"
        "      the game's images, caves, font and music: in the working folder, beside\n"
        "      the game, or in " QUILLMOOR_RELATIVE_RESOURCES " from the game's folder\n",
        "The manual page quillmoor(6) tells more.\n",
    };
    return notes;
}
