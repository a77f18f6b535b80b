/*
 * Turns the program's arguments into a CommandLine record, and that record into text and an exit
 * status when the game is not to run. One table of options serves both ends: parseCommandLine
 * looks each argument up in it and runs the row's function, and usageText lays out its list from
 * the same rows, so a new row is understood and listed at once. Parsing reads to the end before
 * answerFor judges the finished record. Nothing here prints: the texts go back to the caller as
 * strings.
 */
#include "app/command_line.h"

#include "platform/paths.h"
#include "save/progress_file.h"
#include "save/settings_file.h"

#include "quillmoor_version.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifndef QUILLMOOR_RELATIVE_RESOURCES
// Has to be a string literal, since helpText joins it to the literals around it at compile time.
#define QUILLMOOR_RELATIVE_RESOURCES "../share/games/quillmoor/Resources"
#endif

namespace {

const char* const programName = "quillmoor";

// Asking twice is asking once: the first question given is the one answered.
void ask(CommandLine& command, CommandLine::Answer answer)
{
    if (command.answer == CommandLine::Answer::none)
        command.answer = answer;
}

std::string absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    // The path need not exist: the tidying works on the text alone, so /a/b/../c becomes /a/c and
    // links are not followed. On failure the path is shown as given.
    return error ? path : full.lexically_normal().string();
}

// Where the resources lie for this run, or why none are found.
std::string resourcesHere()
{
    const std::string folder = resourcesFolder();
    std::error_code error;
    // With an error code to fill, a folder that is missing or cannot be examined gives false
    // instead of an exception, so the help still prints.
    if (!std::filesystem::is_directory(folder, error))
        return "none found";
    return absolute(folder);
}

} // namespace

const std::vector<CommandOption>& commandOptions()
{
    // Built on the first call and shared afterwards. The lambdas capture nothing, which lets them
    // convert to the plain function pointer in CommandOption.
    static const std::vector<CommandOption> options = {
        {"--help", "print this help and exit", [](CommandLine& command) { ask(command, CommandLine::Answer::help); }},
        {"--version", "print the name and version and exit",
            [](CommandLine& command) { ask(command, CommandLine::Answer::version); }},
        {"--fullscreen", "play full screen this time, whatever was last chosen",
            [](CommandLine& command) { command.fullScreen = true; }},
        {"--windowed", "play in a window this time, whatever was last chosen",
            [](CommandLine& command) { command.fullScreen = false; }},
    };
    return options;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine command;
    for (const std::string& argument : arguments) {
        const auto& options = commandOptions();
        // Names match whole and exactly: --full or --help=1 finds no row and counts as unknown.
        const auto option = std::find_if(
            options.begin(), options.end(), [&](const CommandOption& row) { return argument == row.name; });
        if (option != options.end()) {
            option->apply(command);
        } else if (!command.unknown) {
            command.unknown = argument;
        }
    }
    return command;
}

std::optional<CommandAnswer> answerFor(const CommandLine& command)
{
    // A mistyped option may have been meant to change what the other options do, so it
    // is reported before any of them is answered.
    if (command.unknown) {
        const std::string& argument = *command.unknown;
        // A lone - is too short to be an option and is called an unexpected argument, like a plain
        // word or an empty one; -x is an unknown option.
        const bool looksLikeOption = argument.size() > 1 && argument[0] == '-';
        const std::string what = looksLikeOption ? "unknown option" : "unexpected argument";
        return CommandAnswer{"", std::string(programName) + ": " + what + " '" + argument + "'\n" + usageText(), 2};
    }
    switch (command.answer) {
    case CommandLine::Answer::help:
        return CommandAnswer{helpText(), "", 0};
    case CommandLine::Answer::version:
        return CommandAnswer{versionText(), "", 0};
    case CommandLine::Answer::none:
        break;
    }
    return std::nullopt;
}

std::string versionText()
{
    return std::string("Quillmoor ") + QUILLMOOR_VERSION + "\n";
}

std::string usageText()
{
    std::size_t longest = 0;
    for (const CommandOption& option : commandOptions())
        longest = std::max(longest, std::strlen(option.name));
    std::string text = std::string("Usage: ") + programName + " [OPTION]...\nOptions:\n";
    for (const CommandOption& option : commandOptions()) {
        text += "  ";
        text += option.name;
        // Pads each name so that the descriptions line up. The longest, --fullscreen, has 12
        // characters and gets 3 spaces; --help has 6 and gets 12 + 3 - 6 = 9. Taking the maximum
        // first keeps this unsigned sum from wrapping below zero.
        text += std::string(longest + 3 - std::strlen(option.name), ' ');
        text += option.description;
        text += '\n';
    }
    return text;
}

std::string helpText()
{
    std::string text = usageText();
    text += "\n"
            "With no option, Quillmoor opens its window: steer a drifting ship through caves\n"
            "with a tether hook fired towards the mouse pointer, click to fire or let go,\n"
            "and press Escape for the quit sign. F11 or Alt+Enter switches between full\n"
            "screen and a window; the game pauses while its window is away.\n"
            "\n"
            "Files:\n"
            "  $XDG_DATA_HOME/Quillmoor/gameData\n"
            "      your progress and the music setting, saved when you quit from the title\n"
            "      screen; without XDG_DATA_HOME, under ~/.local/share\n"
            "      here: ";
    text += absolute(progressFilePath());
    text += "\n"
            "  $XDG_CONFIG_HOME/Quillmoor/settings\n"
            "      full screen or not, and the window's size, as you last left them;\n"
            "      without XDG_CONFIG_HOME, under ~/.config\n"
            "      here: ";
    text += absolute(settingsFilePath());
    text += "\n"
            "  Resources/\n"
            "      the game's images, caves, font and music: in the working folder, beside\n"
            "      the game, or in " QUILLMOOR_RELATIVE_RESOURCES " from the game's folder\n"
            "      here: ";
    text += resourcesHere();
    text += "\n"
            "\n"
            "The manual page quillmoor(6) tells more.\n";
    return text;
}
