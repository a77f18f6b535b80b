/*
 * Starts the built game and three of its tools as child processes with DISPLAY unset, and compares
 * exit status, standard output and standard error with what is expected. Two tables of cases drive
 * the parameterized tests: the game's go through runGame, the tools' through runTool after their
 * placeholders are filled in. The plain tests between them check the paths that the help names and
 * an answer that cannot be written. Temporary folders are made afresh by each test, so no test
 * relies on files another one left.
 */
#include "install_tree.h"

#include "app/command_line.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// The order of these three matters: game is built from buildDir, and constants of one source file
// are initialized from top to bottom.
const std::string buildDir = QUILLMOOR_BUILD_DIR;
const std::string game = buildDir + "/quillmoor";
const std::string version = QUILLMOOR_EXPECTED_VERSION;

// The real game started with arguments and no display, as from a terminal on a server:
// anything that looked for a display would end with status 1 and say there is none.
// Its progress would be kept in dataHome; dataHome empty leaves XDG_DATA_HOME unset.
ToolRun runGame(const std::vector<std::string>& arguments, const TempFolder& folders, bool withDataHome = true)
{
    ChildProcess::Options options;
    options.arguments = {game};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    // Both the working folder and the data paths lie in folders, so a caller can tell from that
    // one folder whether the run left a file.
    options.workingDirectory = folders.path();
    // HOME is set in both cases: without XDG_DATA_HOME the game falls back on it, and the path it
    // names then still lies in the test's folder.
    options.environment = {{"DISPLAY", std::nullopt}, {"HOME", folders.file("home")},
        {"XDG_DATA_HOME", withDataHome ? std::optional(folders.file("data")) : std::nullopt}};
    // A run that hangs ends with status -1 after 20 seconds, which fails the callers' checks on
    // the status.
    return runTool(options, 20s);
}

// The usage as --help shows it: its lines up to the first empty one.
std::string usageOfHelp(const std::string& help)
{
    // The + 1 keeps the newline that ends the last usage line and drops the empty line. In "Usage:
    // a\n\nMore" the find gives 8, and substr(0, 9) is "Usage: a\n". A text without an empty line
    // comes back whole.
    const auto end = help.find("\n\n");
    return end == std::string::npos ? help : help.substr(0, end + 1);
}

// Selects the branch of checks in AnswersWithoutADisplay; help and version go with status 0,
// usageError with status 2.
enum class Reply { help, version, usageError };

struct CommandCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> arguments;
    Reply reply;
    // For a usage error: the line that names what was not understood.
    const char* complaint = "";
};

// GoogleTest finds this by the argument's type, so it has to stay in the type's namespace; without
// it a failing case would be shown as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommandLineTest : public ::testing::TestWithParam<CommandCase> {
protected:
    // GoogleTest makes a new fixture object for each case, so each starts with a folder of its
    // own, shared by the two runs in the test.
    TempFolder folders;
};

TEST_P(CommandLineTest, AnswersWithoutADisplay)
{
    const CommandCase& c = GetParam();
    // The help is fetched for every case because a usage error is compared with the usage lines in
    // it. If this run fails, there is nothing to compare with and the case stops.
    const ToolRun help = runGame({"--help"}, folders);
    ASSERT_EQ(help.status, 0) << help.output();
    const ToolRun run = runGame(c.arguments, folders);
    switch (c.reply) {
    case Reply::help:
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // rfind with position 0 can match only at the very start, so this tests for a prefix.
        EXPECT_EQ(run.out.rfind("Usage: quillmoor ", 0), 0u) << run.out;
        for (const CommandOption& option : commandOptions()) {
            // The blank after the name keeps an option from being found inside a longer one that
            // begins with the same letters.
            const std::string row = std::string(option.name) + " ";
            const auto at = run.out.find(row);
            ASSERT_NE(at, std::string::npos) << option.name << " is missing from\n" << run.out;
            // Cut at the end of the line, so the description has to stand in the same row as its
            // option and not just somewhere in the help.
            const std::string rest = run.out.substr(at, run.out.find('\n', at) - at);
            EXPECT_NE(rest.find(option.description), std::string::npos) << rest;
        }
        EXPECT_NE(run.out.find(folders.file("data") + "/Quillmoor/gameData\n"), std::string::npos)
            << "the progress file this run would use is not named:\n"
            << run.out;
        break;
    case Reply::version:
        EXPECT_EQ(run.status, 0) << run.err;
        // Compared whole, so --version given twice must still print a single line.
        EXPECT_EQ(run.out, "Quillmoor " + version + "\n");
        EXPECT_EQ(run.err, "");
        break;
    case Reply::usageError:
        EXPECT_EQ(run.status, 2) << run.output();
        EXPECT_EQ(run.out, "") << "an error goes to standard error only";
        // The complaint, a newline and the usage must be all there is. The usage comes from the
        // real --help run, so its wording can change without a change here.
        EXPECT_EQ(run.err, std::string(c.complaint) + "\n" + usageOfHelp(help.out));
        break;
    }
    // Neither the working folder nor the progress folder, both in here, gets a file.
    EXPECT_EQ(namesIn(folders.path()), std::vector<std::string>{}) << "an answer leaves no file behind";
}

// The cases fix an order of precedence. Something not understood beats --help even when it comes
// later, the first of two unknown options is the one named, and of --help and --version the
// earlier one is answered. --speed takes whatever follows as its value, so "--speed --version"
// complains about '--version' and prints no version.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest,
    ::testing::Values(CommandCase{"Help", {"--help"}, Reply::help},
        CommandCase{"Version", {"--version"}, Reply::version},
        CommandCase{"HelpBeforeVersionAnswersHelp", {"--help", "--version"}, Reply::help},
        CommandCase{"VersionBeforeHelpAnswersVersion", {"--version", "--help"}, Reply::version},
        CommandCase{"VersionTwiceAnswersOnce", {"--version", "--version"}, Reply::version},
        CommandCase{"UnknownOption", {"--bogus"}, Reply::usageError, "quillmoor: unknown option '--bogus'"},
        CommandCase{
            "UnknownOptionBeatsHelp", {"--help", "--bogus"}, Reply::usageError, "quillmoor: unknown option '--bogus'"},
        CommandCase{"FirstOfTwoUnknownOptionsIsNamed", {"--first", "--second"}, Reply::usageError,
            "quillmoor: unknown option '--first'"},
        CommandCase{"ShortOption", {"-h"}, Reply::usageError, "quillmoor: unknown option '-h'"},
        CommandCase{"OptionWithAValue", {"--help=all"}, Reply::usageError, "quillmoor: unknown option '--help=all'"},
        CommandCase{"OptionInAnotherCase", {"--Version"}, Reply::usageError, "quillmoor: unknown option '--Version'"},
        CommandCase{"Argument", {"cave3"}, Reply::usageError, "quillmoor: unexpected argument 'cave3'"},
        CommandCase{"LoneDash", {"-"}, Reply::usageError, "quillmoor: unexpected argument '-'"},
        CommandCase{"EmptyArgument", {""}, Reply::usageError, "quillmoor: unexpected argument ''"},
        CommandCase{"SpeedTakesItsValue", {"--speed", "70", "--version"}, Reply::version},
        CommandCase{"SpeedOfHalf", {"--speed", "50", "--version"}, Reply::version},
        CommandCase{"SpeedOfAnotherPercent", {"--speed", "60"}, Reply::usageError,
            "quillmoor: option '--speed' does not take '60'"},
        CommandCase{"SpeedWithoutAValue", {"--speed"}, Reply::usageError, "quillmoor: option '--speed' needs a value"},
        CommandCase{"SpeedTakesTheNextArgumentAsItsValue", {"--speed", "--version"}, Reply::usageError,
            "quillmoor: option '--speed' does not take '--version'"},
        // What the terminal is given to show, never to obey: here a new window title.
        CommandCase{"ControlCharactersWrittenOut", {"--\x1b]0;x\x07"}, Reply::usageError,
            "quillmoor: unknown option '--\\x1b]0;x\\x07'"},
        CommandCase{"ValueWithControlCharacters", {"--speed", "7\x1b[2J0"}, Reply::usageError,
            "quillmoor: option '--speed' does not take '7\\x1b[2J0'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The help names the player's files this very run would use, as the game works them out.
TEST(CommandLineFilesTest, HelpNamesThePlayersFilesOfThisRun)
{
    // Both passes share the folder and differ only in XDG_DATA_HOME. The files are expected under
    // data/Quillmoor when it is set and under home/.local/share/Quillmoor when it is not.
    TempFolder folders;
    for (const bool withDataHome : {true, false}) {
        SCOPED_TRACE(withDataHome ? "XDG_DATA_HOME set" : "XDG_DATA_HOME unset");
        const ToolRun run = runGame({"--help"}, folders, withDataHome);
        ASSERT_EQ(run.status, 0) << run.output();
        const std::string data
            = (withDataHome ? folders.file("data") : folders.file("home") + "/.local/share") + "/Quillmoor";
        for (const char* file : {"/gameData", "/found", "/runs"})
            EXPECT_NE(run.out.find("here: " + data + file + "\n"), std::string::npos) << file << "\n" << run.out;
    }
}

// Started from a folder without resources, the build tree's game finds those beside it.
TEST(CommandLineFilesTest, HelpNamesTheResourcesThisRunWouldUse)
{
    TempFolder folders;
    const ToolRun run = runGame({"--help"}, folders);
    ASSERT_EQ(run.status, 0) << run.output();
    // The working folder is the temporary one, so a path in the build tree cannot have come from
    // there. The newline makes the path end its line.
    EXPECT_NE(run.out.find("here: " + buildDir + "/Resources\n"), std::string::npos) << run.out;
}

// An answer that never reached its reader must not pass for one that did.
TEST(CommandLineFilesTest, AnswerThatCannotBeWrittenFails)
{
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        ChildProcess::Options options;
        options.arguments = {game, option};
        options.environment = {{"DISPLAY", std::nullopt}};
        const TempFolder temp;
        // /dev/full can be opened like any file, but each write to it fails with "No space left on
        // device". Buffered output may meet that error only when it is flushed, so a program that
        // never checks after flushing would end with status 0.
        options.stdoutPath = "/dev/full";
        options.stderrPath = temp.file("err");
        // runToEnd is used here because runTool captures both streams itself and ignores
        // stdoutPath and stderrPath.
        EXPECT_EQ(runToEnd(options, 20s), 1);
        EXPECT_EQ(readFile(temp.file("err")), "quillmoor: cannot write to standard output: No space left on device\n");
    }
}

// The tools refuse what lies out of range, and name it with its control characters
// written out. "{folder}" in an argument or the message stands for a temporary folder of
// the test's, "{script}" for a script in it that clicks far beyond any window.
struct ToolCase {
    const char* name;
    const char* program; // in the build folder
    std::vector<std::string> arguments;
    // In the table, 2 goes with a command line or script that quillmoor-replay refuses, 1 with a
    // file or folder the other two tools cannot read or create.
    int status;
    std::string complaint; // standard error's first line
};

void PrintTo(const ToolCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string replaced(std::string text, const std::string& mark, const std::string& by)
{
    // The search goes on behind the inserted text, so a mark inside by is not replaced again. With
    // mark "{x}" and by "1", "a{x}b{x}" becomes "a1b{x}", the search resumes at 2 and the result
    // is "a1b1". The mark must not be empty, or the loop would not end.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

class ToolCommandLineTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolCommandLineTest, RefusesWhatIsOutOfRangeAndWritesOutWhatItQuotes)
{
    const ToolCase& c = GetParam();
    TempFolder folder;
    writeFile(folder.file("far.txt"), "1 move 10 10\n2 click 1e39 -1e39\n");
    // Arguments and complaint are filled in alike, so the message is expected to quote the very
    // path the tool was given.
    const auto filled = [&folder](const std::string& text) {
        return replaced(replaced(text, "{script}", folder.file("far.txt")), "{folder}", folder.path());
    };
    ChildProcess::Options options;
    options.arguments = {buildDir + "/" + c.program};
    for (const std::string& argument : c.arguments)
        options.arguments.push_back(filled(argument));
    options.environment = {
        {"DISPLAY", std::nullopt}, {"XDG_DATA_HOME", folder.file("data")}, {"XDG_CONFIG_HOME", folder.file("config")}};
    const ToolRun run = runTool(options, 20s);
    EXPECT_EQ(run.status, c.status) << run.output();
    // Only the first line is compared, so a tool may print more after it; without a newline the
    // whole text is taken.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), filled(c.complaint));
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be -61 there and
    // count as a control character.
    for (const char byte : run.err)
        EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20) << run.err;
}

// 9223372036854775807 is the largest signed 64-bit number, and the twenty nines lie beyond it;
// "+5" is in range and refused for its sign alone. Nothing can be created below /dev/null, since
// it is not a folder, so the generator's case fails for any user.
INSTANTIATE_TEST_SUITE_P(Tools, ToolCommandLineTest,
    ::testing::Values(ToolCase{"ReplayFramesBeyondALong", "quillmoor-replay", {"--frames", "99999999999999999999"}, 2,
                          "quillmoor-replay: --frames takes a whole number from 1 to 9223372036854775807, not "
                          "'99999999999999999999'"},
        ToolCase{"ReplayFramesWithASign", "quillmoor-replay", {"--frames", "+5"}, 2,
            "quillmoor-replay: --frames takes a whole number from 1 to 9223372036854775807, not '+5'"},
        ToolCase{"ReplayScriptThatIsAFolder", "quillmoor-replay", {"--script", "{folder}"}, 2,
            "quillmoor-replay: cannot read {folder}: it is a folder, not a script"},
        ToolCase{"ReplayClickFarBeyondAFloat", "quillmoor-replay", {"--script", "{script}"}, 2,
            "quillmoor-replay: {script}: line 2: click's X 1e39 is out of range (window pixels from -1000000 to "
            "1000000)"},
        ToolCase{"ReplayUnknownOption", "quillmoor-replay", {"--\x1b]0;x\x07"}, 2,
            "quillmoor-replay: missing value or unknown option: --\\x1b]0;x\\x07"},
        ToolCase{"ReplayValueWithControlCharacters", "quillmoor-replay", {"--speed", "7\x1b[2J0"}, 2,
            "quillmoor-replay: --speed takes 100, 85, 70 or 50, not '7\\x1b[2J0'"},
        ToolCase{"LevelToolImageName", "quillmoor-level", {"{folder}/\x1b]0;x\x07.png"}, 1,
            "quillmoor-level: cannot read the image {folder}/\\x1b]0;x\\x07.png"},
        ToolCase{"GeneratorFolderName", "tools/generator/quillmoor-gen", {"/dev/null/\x1b]0;x\x07"}, 1,
            "quillmoor-gen: cannot create /dev/null/\\x1b]0;x\\x07: Not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
