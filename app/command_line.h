#pragma once

#include <optional>
#include <string>
#include <vector>

// What the arguments ask of the program, gathered before anything else happens, so that
// a question about the game is answered without a display and without a window.
struct CommandLine {
    enum class Answer { none, help, version };
    // The first of --help and --version given; none when the game is to run.
    Answer answer = Answer::none;
    // The first argument that is no option of the table, as given; nullopt when all were.
    std::optional<std::string> unknown;
    // Full screen or a window for this run, whatever the settings file says; the last of
    // --fullscreen and --windowed given wins. nullopt: as the settings file says.
    std::optional<bool> fullScreen;
    // The speed of the passes for this run, in percent of full speed (100, 85, 70 or 50).
    std::optional<int> speedPercent;
    // The first option given a value it does not take (or none), said as the usage error
    // says it; nullopt when every value was understood.
    std::optional<std::string> badValue;
};

// One row per option: its name, the value it takes (nullptr for none, else its name in the
// usage), its line in the help, and what it sets. apply returns false for a value the option
// does not take.
struct CommandOption {
    const char* name;
    const char* value;
    const char* description;
    bool (*apply)(CommandLine& command, const std::string& value);
};

// Every option, in the order the help lists them.
const std::vector<CommandOption>& commandOptions();

// Reads the arguments that follow the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// What the program prints on each stream, and the status it then exits with.
struct CommandAnswer {
    std::string out;
    std::string err;
    int status = 0;
};

// The answer the command line asks for instead of the game (help, version or a usage
// error, status 2); nullopt when the game is to run.
std::optional<CommandAnswer> answerFor(const CommandLine& command);

// "Quillmoor <version>" and a line end.
std::string versionText();

// The synopsis and the options, as a usage error shows them.
std::string usageText();

// The usage, what the game is, and the files it uses, each with where it lies here.
std::string helpText();
