/*
 * Supplies the help's file notes for Windows, as fixed text in which %APPDATA% is shown to the
 * player unexpanded.
 */
#include "platform/help_notes.h"

const HelpNotes& helpNotes()
{
    // Static, so the returned reference stays valid after the call. The texts hold percent signs
    // and must be printed as plain text, not as a printf format.
    static const HelpNotes notes = {
        "  %APPDATA%\\Quillmoor\\gameData\n"
        "      your progress and the music setting, saved when you quit from the title\n"
        "      screen or close the window\n",
        "  %APPDATA%\\Quillmoor\\settings\n"
        "      full screen or not, the window's size and the options (volumes, speed,\n"
        "      guide, the way, best ghost), as you last left them\n",
        "  %APPDATA%\\Quillmoor\\found\n"
        "      the caves whose exit you have reached: the way is shown until then\n",
        "  %APPDATA%\\Quillmoor\\runs\\\n"
        "      your best run of each cave, for the cave's clock and the best ghost\n",
        "  Resources\\\n"
        "      the game's images, caves, font and music: in the working folder or\n"
        "      beside the game\n",
        "README.txt beside the game tells more.\n",
    };
    return notes;
}
