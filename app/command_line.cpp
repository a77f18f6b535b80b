/*
 * Turns the program's arguments into a CommandLine record, and that record into the text and exit
 * status of a run that answers instead of playing. One table of options drives both the parsing
 * and the usage listing, so a new row is accepted and listed at once. Parsing never stops at a
 * mistake: it notes the first of each kind and reads on. The ranking comes afterwards, in
 * answerFor: an unknown argument first, then a bad value, then the question asked. The help builds
 * on the usage text and adds the places of the files as they resolve on this machine.
 */
#include "app/command_line.h"

#include "game/numbers.h"
#include "platform/file_stream.h"
#include "platform/help_notes.h"
#include "platform/paths.h"
#include "platform/printable_text.h"
#include "save/best_runs.h"
#include "save/found_file.h"
#include "save/progress_file.h"
#include "save/settings_file.h"

#include "quillmoor_version.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

const char* const programName = "quillmoor";

// Asking twice is asking once: the first question given is the one answered.
bool ask(CommandLine& command, CommandLine::Answer answer)
{
    if (command.answer == CommandLine::Answer::none)
        command.answer = answer;
    // There is no value to refuse, so asking cannot fail, even when an earlier question stands.
    return true;
}

// Compares text with text rather than converting it to a number, so "070", "70%" and an empty
// string are all refused and no input can overflow. A refused value leaves the speed set by an
// earlier --speed as it was.
bool readSpeed(CommandLine& command, const std::string& value)
{
    for (const int percent : rules::speedPercents) {
        if (value == std::to_string(percent)) {
            command.speedPercent = percent;
            return true;
        }
    }
    return false;
}

std::string absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(filesystemPath(path), error);
    // Normalising works on the text alone: "saves/../runs" loses its detour, links are not
    // followed, and the path need not exist. If the working folder cannot be had, the path is
    // shown as it was given.
    return error ? path : utf8Path(full.lexically_normal());
}

// Where the resources lie for this run, or why none are found.
std::string resourcesHere()
{
    const std::string folder = resourcesFolder();
    std::error_code error;
    // With an error code passed in, a missing folder and one that cannot be examined both give
    // false instead of throwing.
    if (!std::filesystem::is_directory(filesystemPath(folder), error))
        return "none found";
    return absolute(folder);
}

} // namespace

const std::vector<CommandOption>& commandOptions()
{
    // Built on the first call and kept, so references and iterators into it stay valid. The
    // lambdas must capture nothing, since apply is a plain function pointer.
    static const std::vector<CommandOption> options = {
        {"--help", nullptr, "print this help and exit",
            [](CommandLine& command, const std::string&) { return ask(command, CommandLine::Answer::help); }},
        {"--version", nullptr, "print the name and version and exit",
            [](CommandLine& command, const std::string&) { return ask(command, CommandLine::Answer::version); }},
        {"--fullscreen", nullptr, "play full screen this time, whatever was last chosen",
            [](CommandLine& command, const std::string&) {
                command.fullScreen = true;
                return true;
            }},
        {"--windowed", nullptr, "play in a window this time, whatever was last chosen",
            [](CommandLine& command, const std::string&) {
                command.fullScreen = false;
                return true;
            }},
        {"--speed", "PERCENT", "play at 100, 85, 70 or 50 percent of full speed this time", readSpeed},
    };
    return options;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine command;
    const auto& options = commandOptions();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the whole name matches: "--speed=70" is an unknown argument, not a speed.
        const auto option = std::find_if(
            options.begin(), options.end(), [&](const CommandOption& row) { return argument == row.name; });
        if (option == options.end()) {
            if (!command.unknown)
                command.unknown = argument;
            continue;
        }
        if (!option->value) {
            option->apply(command, {});
            continue;
        }
        // The next argument is the value whatever it looks like: in "--speed --help" the second
        // word is used up as a bad speed and no help is asked for. When nothing follows, apply
        // gets an empty string, so a row that takes a value must refuse an empty one or the lack
        // goes unreported.
        const bool given = i + 1 < arguments.size();
        const std::string value = given ? arguments[++i] : std::string();
        if (!option->apply(command, value) && !command.badValue) {
            command.badValue = given ? "option '" + argument + "' does not take '" + printableText(value) + "'"
                                     : "option '" + argument + "' needs a value";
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
        // The size test comes first, so an empty argument is never indexed; a lone "-" counts as
        // an unexpected argument.
        const bool looksLikeOption = argument.size() > 1 && argument[0] == '-';
        const std::string what = looksLikeOption ? "unknown option" : "unexpected argument";
        // Written out, control characters and all, so that the terminal shows it and obeys
        // nothing in it.
        return CommandAnswer{
            "", std::string(programName) + ": " + what + " '" + printableText(argument) + "'\n" + usageText(), 2};
    }
    // The value went through printableText when the message was made, so it is not treated again
    // here.
    if (command.badValue)
        return CommandAnswer{"", std::string(programName) + ": " + *command.badValue + "\n" + usageText(), 2};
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
    const auto shown = [](const CommandOption& option) {
        return std::string(option.name) + (option.value ? std::string(" ") + option.value : "");
    };
    // The widest name sets the column, so the unsigned subtraction below cannot wrap and leaves at
    // least three spaces. "--speed PERCENT" has 15 characters, so "--help" with 6 is followed by
    // 15 + 3 - 6 = 12.
    std::size_t longest = 0;
    for (const CommandOption& option : commandOptions())
        longest = std::max(longest, shown(option).size());
    std::string text = std::string("Usage: ") + programName + " [OPTION]...\nOptions:\n";
    for (const CommandOption& option : commandOptions()) {
        const std::string name = shown(option);
        text += "  " + name + std::string(longest + 3 - name.size(), ' ') + option.description + '\n';
    }
    return text;
}

std::string helpText()
{
    std::string text = usageText();
    text += "\n"
            "With no option, Quillmoor opens its window: steer a drifting ship through caves\n"
            "with a tether hook fired towards the mouse pointer, click to fire or let go,\n"
            "and press Escape for the quit sign. O, or the gear below the compass, opens the\n"
            "options: the music's and the effects' volume, the speed, the guide, the way,\n"
            "the best ghost and full screen. F11 or Alt+Enter switches between full screen\n"
            "and a window; the game pauses while its window is away.\n"
            "\n"
            "Files:\n";
    const HelpNotes& notes = helpNotes();
    // Nothing is put between a note and its "here:" line, so each note has to bring its own line
    // end.
    text += notes.progress;
    text += "      here: " + absolute(progressFilePath()) + "\n";
    text += notes.settings;
    text += "      here: " + absolute(settingsFilePath()) + "\n";
    text += notes.found;
    text += "      here: " + absolute(foundFilePath()) + "\n";
    text += notes.runs;
    // Without a data folder the best runs are not kept at all (the progress file then falls
    // back to the working folder, runs do not).
    const std::string runs = bestRunsFolder();
    text += "      here: " + (runs.empty() ? std::string("none, with no data folder") : absolute(runs)) + "\n";
    text += notes.resources;
    text += "      here: " + resourcesHere() + "\n";
    text += "\n";
    text += notes.readMore;
    return text;
}
