/*
 * Checks how settings are turned into name=value text and back, and how they are saved and loaded
 * under the configuration folder. The text tests call formatSettings, parseSettings and
 * readableSettings directly; the file tests share a fixture that points XDG_CONFIG_HOME at a
 * temporary folder before they save or load. Two rules run through them: a value the game holds is
 * brought within range when written, while a damaged value in a file falls back to its default and
 * is reported. Loading also says whether the file may be replaced, which a file that could not be
 * read must not be.
 */
#include "platform/paths.h"
#include "save/settings_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Settings printed as the file holds them, for the failures' sake.
void PrintTo(const Settings& settings, std::ostream* out)
{
    *out << formatSettings(settings);
}

namespace {

// Every key away from its default, as a player who has been through the options leaves it.
const Settings everyKeySet{true, 1600, 1200, 30, 70, 85, false, 2, false};
// The keys come in the order of everyKeySet's values above, so the two must change together: this
// text is expected from the writer and from a saved file, and is also given to the parser.
const char* const everyKeyText = "fullscreen=1\nwidth=1600\nheight=1200\nmusic_volume=30\neffects_volume=70\nspeed=85\n"
                                 "guide=0\nway=2\nbest_ghost=0\n";

// Works on its own copy and returns it, so a case can name just the fields that differ from the
// defaults. The change is a plain function pointer, which only a lambda without captures converts
// to.
Settings with(Settings settings, void (*change)(Settings&))
{
    change(settings);
    return settings;
}

// Whatever the game holds is written so that it reads back, as it is when the reader takes
// it and brought to the nearest value it takes when not.
TEST(SettingsRoundTrip, EveryValueWrittenReadsBack)
{
    struct Case {
        const char* name;
        Settings held;
        Settings readBack;
    };
    // Sides are held to 200 to 16384 each, but a side of 0 or less drops the whole size to the
    // default. Volumes stop at 0 and 100. A speed goes to the nearest one offered: 58 is 8 from 50
    // and 12 from 70, so it becomes 50, and 90 is nearer to 85 than to 100. A way out of range is
    // not brought to the nearest but takes its default.
    const Case cases[] = {
        {"the defaults", {}, {}},
        {"every key set", everyKeySet, everyKeySet},
        {"the smallest and largest sides", {false, 200, 16384}, {false, 200, 16384}},
        {"a window resized to 1 by 1", {false, 1, 1}, {false, 200, 200}},
        {"150 by 150", {false, 150, 150}, {false, 200, 200}},
        {"20000 by 16000, over several screens", {false, 20000, 16000}, {false, 16384, 16000}},
        {"a side of 0 and one not: the game chooses", {false, 0, 500}, {}},
        {"a negative side", {false, -4, 700}, {}},
        {"silent and loudest", with({}, [](Settings& s) { s.musicVolume = 0, s.effectsVolume = 100; }),
            with({}, [](Settings& s) { s.musicVolume = 0, s.effectsVolume = 100; })},
        {"a volume between the panel's steps", with({}, [](Settings& s) { s.musicVolume = 55; }),
            with({}, [](Settings& s) { s.musicVolume = 55; })},
        {"volumes beyond either end", with({}, [](Settings& s) { s.musicVolume = -10, s.effectsVolume = 250; }),
            with({}, [](Settings& s) { s.musicVolume = 0, s.effectsVolume = 100; })},
        {"each speed offered", with({}, [](Settings& s) { s.speedPercent = 70; }),
            with({}, [](Settings& s) { s.speedPercent = 70; })},
        {"half speed", with({}, [](Settings& s) { s.speedPercent = 50; }),
            with({}, [](Settings& s) { s.speedPercent = 50; })},
        {"a speed between the slowest two: the nearest", with({}, [](Settings& s) { s.speedPercent = 58; }),
            with({}, [](Settings& s) { s.speedPercent = 50; })},
        {"a speed not offered: the nearest", with({}, [](Settings& s) { s.speedPercent = 90; }),
            with({}, [](Settings& s) { s.speedPercent = 85; })},
        {"a speed below every one", with({}, [](Settings& s) { s.speedPercent = 5; }),
            with({}, [](Settings& s) { s.speedPercent = 50; })},
        {"the way never shown", with({}, [](Settings& s) { s.way = 0; }), with({}, [](Settings& s) { s.way = 0; })},
        {"a way the game has not: until found", with({}, [](Settings& s) { s.way = 7; }), Settings{}},
        {"a negative way: until found", with({}, [](Settings& s) { s.way = -1; }), Settings{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = formatSettings(c.held);
        // Filled with a size, volumes and a speed that no case expects, so a key the parser leaves
        // alone shows up as a difference.
        Settings read{true, 999, 999, 1, 2, 3, false};
        std::string problem;
        // The text has to be sound even where the held value was not: the correction belongs to
        // the writing, and the reader finds nothing to report.
        EXPECT_TRUE(parseSettings(text, read, problem)) << problem << "\n" << text;
        EXPECT_EQ(read, c.readBack) << text;
        // readableSettings has to foretell, without any text, what a write and a read would give.
        EXPECT_EQ(readableSettings(c.held), c.readBack);
        EXPECT_EQ(formatSettings(read), text) << "a second round changes nothing";
    }
    EXPECT_EQ(formatSettings(everyKeySet), everyKeyText);
}

// Each key is read on its own: a damaged or missing one takes its default and leaves the
// others as the file gives them, and one sentence names every damaged line.
TEST(SettingsText, EachKeyIsReadOnItsOwn)
{
    // An empty list of parts also stands for the result: the parser must then return true and
    // leave the problem empty, and otherwise the opposite of both.
    struct Case {
        const char* name;
        std::string text;
        Settings expected;
        // Parts of the problem; none when the text is sound.
        std::vector<std::string> named;
    };
    const Settings defaults;
    // Unlike a held value, a value in the file is not moved to the nearest: speed=60 gives the
    // default, not 50 or 70. Width and height stand or fall together, so width=50 also discards a
    // sound height=600. A name given twice loses both values, and its key takes the default. Lines
    // are counted with the blank ones, and the problems of several lines are joined by "; ".
    const Case cases[] = {
        {"as written", everyKeyText, everyKeySet, {}},
        {"any order, CR LF, blank lines",
            "guide=0\r\nheight=700\r\n\r\nspeed=70\r\nwidth=900\r\nfullscreen=0\r\neffects_volume=0\r\n"
            "music_volume=100\r\n",
            {false, 900, 700, 100, 0, 70, false}, {}},
        {"empty: every default", "", defaults, {}},
        {"a file of the window alone: the options take their defaults", "fullscreen=1\nwidth=1024\nheight=768\n",
            {true, 1024, 768}, {}},
        {"the options alone", "music_volume=40\nguide=0\n",
            with({}, [](Settings& s) { s.musicVolume = 40, s.guideShown = false; }), {}},
        {"a music volume that is no number", "music_volume=loud\neffects_volume=20\nspeed=70\n",
            with({}, [](Settings& s) { s.effectsVolume = 20, s.speedPercent = 70; }),
            {"line 1 \"music_volume=loud\"", "music_volume is a whole number from 0 to 100"}},
        {"an effects volume beyond 100", "music_volume=20\neffects_volume=101\n",
            with({}, [](Settings& s) { s.musicVolume = 20; }), {"line 2", "effects_volume"}},
        {"a negative volume", "effects_volume=-5\nguide=0\n", with({}, [](Settings& s) { s.guideShown = false; }),
            {"line 1", "effects_volume"}},
        {"a speed not offered", "speed=60\nmusic_volume=10\n", with({}, [](Settings& s) { s.musicVolume = 10; }),
            {"line 1", "speed is 100, 85, 70 or 50"}},
        {"a guide neither 0 nor 1", "guide=yes\nspeed=85\n", with({}, [](Settings& s) { s.speedPercent = 85; }),
            {"line 1", "guide is 0 or 1"}},
        {"the way always and never", "way=2\nguide=0\n", with({}, [](Settings& s) { s.way = 2, s.guideShown = false; }),
            {}},
        {"a way of 3: until found", "way=3\nspeed=70\n", with({}, [](Settings& s) { s.speedPercent = 70; }),
            {"line 1 \"way=3\"", "way is 0, 1 or 2"}},
        {"a way in words: until found", "speed=70\nway=never\n", with({}, [](Settings& s) { s.speedPercent = 70; }),
            {"line 2", "way is 0, 1 or 2"}},
        {"the best ghost off", "best_ghost=0\n", with({}, [](Settings& s) { s.bestGhost = false; }), {}},
        {"a best ghost neither 0 nor 1: on", "guide=0\nbest_ghost=2\n",
            with({}, [](Settings& s) { s.guideShown = false; }), {"line 2 \"best_ghost=2\"", "best_ghost is 0 or 1"}},
        {"full screen neither 0 nor 1", "fullscreen=2\nguide=0\n", with({}, [](Settings& s) { s.guideShown = false; }),
            {"fullscreen is 0 or 1"}},
        {"no value", "fullscreen=\nmusic_volume=50\n", with({}, [](Settings& s) { s.musicVolume = 50; }), {"line 1"}},
        {"a sign", "width=+900\nheight=600\nspeed=70\n", with({}, [](Settings& s) { s.speedPercent = 70; }),
            {"width is 0 or a side", "a window size needs both"}},
        {"a side too small: the size is whole or not at all", "width=50\nheight=600\nguide=0\n",
            with({}, [](Settings& s) { s.guideShown = false; }), {"line 1", "a window size needs both"}},
        {"a side too large", "width=900\nheight=99999\n", defaults, {"line 2", "height"}},
        {"half a size", "width=900\nmusic_volume=60\n", with({}, [](Settings& s) { s.musicVolume = 60; }),
            {"a window size needs both its width and its height"}},
        {"an unknown name among good ones", "colour=blue\nspeed=85\n",
            with({}, [](Settings& s) { s.speedPercent = 85; }), {"line 1 \"colour=blue\" names no setting"}},
        {"no equals sign", "fullscreen\nguide=0\n", with({}, [](Settings& s) { s.guideShown = false; }),
            {"line 1 \"fullscreen\" is not name=value"}},
        {"a name twice: neither value is taken", "music_volume=30\nmusic_volume=60\neffects_volume=40\n",
            with({}, [](Settings& s) { s.effectsVolume = 40; }), {"line 2", "gives music_volume a second time"}},
        {"two damaged lines, one sentence", "speed=1\nmusic_volume=20\nguide=2\n",
            with({}, [](Settings& s) { s.musicVolume = 20; }), {"line 1", "; line 3"}},
        {"control characters are quoted, not written", "music_volume=\x1b[2J\n", defaults,
            {"\"music_volume=\\x1b[2J\""}},
        {"binary garbage", "\x89PNG\r\n\x1a\n", defaults, {"line 1", "line 2 \"\\x1a\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts away from the defaults, so a key that is missing or damaged must really be set to
        // its default rather than left as it was.
        Settings read{true, 1234, 567, 1, 2, 3, false};
        std::string problem;
        EXPECT_EQ(parseSettings(c.text, read, problem), c.named.empty()) << problem;
        EXPECT_EQ(read, c.expected);
        EXPECT_EQ(problem.empty(), c.named.empty()) << problem;
        for (const std::string& part : c.named)
            EXPECT_NE(problem.find(part), std::string::npos) << problem << "\nlacks: " << part;
        // The problem is one line however many lines are damaged, so neither line ends nor escape
        // characters may come through from the file.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(problem.find('\x1b'), std::string::npos) << "no control character of the file's";
    }
}

// Gives each test a configuration folder of its own. config must be declared before configHome,
// which takes its path while the members are initialised in order.
class SettingsFileTest : public ::testing::Test {
protected:
    TempFolder config;
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", config.path()};
    // Spelled out here instead of asking settingsFilePath, so that the first test can check one
    // against the other.
    std::string path() const { return config.file("Quillmoor/settings"); }
};

TEST_F(SettingsFileTest, SavedSettingsLoadBackFromTheConfigFolder)
{
    EXPECT_EQ(settingsFilePath(), path());
    std::string failure;
    // Nothing in this test has made the Quillmoor folder, so the save must make it.
    ASSERT_TRUE(saveSettingsFile(everyKeySet, failure)) << failure;
    EXPECT_EQ(readFile(path()), everyKeyText);

    Settings read;
    std::string problem;
    EXPECT_TRUE(loadSettingsFile(read, problem)) << problem;
    EXPECT_EQ(read, everyKeySet);

    // What cannot be read back is saved as what can.
    ASSERT_TRUE(saveSettingsFile({false, 1, 1}, failure)) << failure;
    EXPECT_TRUE(loadSettingsFile(read, problem)) << problem;
    EXPECT_EQ(read, (Settings{false, 200, 200}));

    // The fallback when XDG_CONFIG_HOME is not set: .config under HOME. Both changes last until
    // the end of the test, and only the path is worked out here; nothing is saved there.
    const ScopedEnvironment noConfigHome("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnvironment home("HOME", config.path());
    EXPECT_EQ(settingsFilePath(), config.path() + "/.config/Quillmoor/settings");
}

TEST_F(SettingsFileTest, AMissingOrEmptyFileGivesTheDefaultsQuietlyAndABadOneSaysWhy)
{
    // Filled with other values, since a missing file must reset the settings and not merely leave
    // them.
    Settings read{true, 900, 700};
    std::string problem;
    EXPECT_TRUE(loadSettingsFile(read, problem));
    EXPECT_EQ(read, Settings{});
    EXPECT_EQ(problem, "");

    std::filesystem::create_directories(config.file("Quillmoor"));
    writeFile(path(), "");
    read = {true, 900, 700};
    EXPECT_TRUE(loadSettingsFile(read, problem)) << problem;
    EXPECT_EQ(read, Settings{});

    // The damaged key takes its default; the sound ones are kept.
    writeFile(path(), "fullscreen=yes please\nwidth=900\nheight=700\nspeed=70\n");
    // A false result does not mean the settings are useless: the load still fills in what it could
    // read, and false says there is something to report.
    EXPECT_FALSE(loadSettingsFile(read, problem));
    EXPECT_EQ(read, with({false, 900, 700}, [](Settings& s) { s.speedPercent = 70; }));
    EXPECT_NE(problem.find(path()), std::string::npos) << problem;
    EXPECT_NE(problem.find("line 1"), std::string::npos) << problem;

    // A folder, or a huge file, in its place is no settings file either.
    std::filesystem::remove(path());
    // Makes the settings path itself a folder.
    std::filesystem::create_directories(path());
    EXPECT_FALSE(loadSettingsFile(read, problem));
    EXPECT_EQ(read, Settings{});
    std::filesystem::remove(path());
    // 1048577 line ends, one byte over 1 MiB. Blank lines are no fault in themselves, so only the
    // size can be the reason for refusing.
    writeFile(path(), std::string((1 << 20) + 1, '\n'));
    EXPECT_FALSE(loadSettingsFile(read, problem));
}

// Whatever its size within reason, the file is read key by key; what could not be read at
// all must never be written over, since it may hold what the player chose.
struct SizedFile {
    // sound is what the load returns and mayReplace what it reports beside that. They are
    // separate: a file with a damaged line is not sound but was read, so it may be replaced, while
    // one beyond the cap is neither.
    const char* name;
    std::string text;
    bool sound;
    bool mayReplace;
    Settings read;
    // The start of the message, after the file's path.
    std::string problem;
};

// Prints a failing case by its name, as its text can be over a megabyte. It stands in the type's
// own namespace, where gtest's printer finds it.
void PrintTo(const SizedFile& c, std::ostream* out)
{
    *out << c.name;
}

// gtest builds a new fixture for each parameter, so one size's file is never there for the next.
class SizedSettingsFileTest : public SettingsFileTest, public ::testing::WithParamInterface<SizedFile> {};

TEST_P(SizedSettingsFileTest, IsReadWholeOrLeftAlone)
{
    const SizedFile& c = GetParam();
    std::filesystem::create_directories(config.file("Quillmoor"));
    writeFile(path(), c.text);
    Settings read{true, 900, 700};
    std::string problem;
    // Starts as the opposite of what is expected, so a load that forgets to set it fails.
    bool mayReplace = !c.mayReplace;
    EXPECT_EQ(loadSettingsFile(read, problem, &mayReplace), c.sound) << problem;
    EXPECT_EQ(mayReplace, c.mayReplace);
    EXPECT_EQ(read, c.read);
    // rfind from position 0 can only match at the very start, so this asks whether the message
    // begins with the path and then the case's words. A case without a problem compares with an
    // empty string, which matches whatever the message is.
    EXPECT_EQ(problem.rfind(c.problem.empty() ? "" : path() + c.problem, 0), 0u) << problem;
}

const Settings slowAndQuiet = with({}, [](Settings& s) {
    s.musicVolume = 30;
    s.speedPercent = 70;
});

// The two settings lines take 16 and 9 bytes, 25 in all. AtTheCap is therefore exactly 1 MiB and
// still read, while BeyondTheCap is 25 bytes over. The padding comes first, so a reader that
// stopped early would miss the settings and return the defaults. The names become part of the test
// names, where gtest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, SizedSettingsFileTest,
    ::testing::Values(SizedFile{"PaddedWithBlankLines", std::string(5000, '\n') + "music_volume=30\nspeed=70\n", true,
                          true, slowAndQuiet, ""},
        SizedFile{"AtTheCap", std::string((1 << 20) - 25, '\n') + "music_volume=30\nspeed=70\n", true, true,
            slowAndQuiet, ""},
        SizedFile{"LongDamagedLines", std::string(10000, 'x') + "\nmusic_volume=30\nspeed=70\n", false, true,
            slowAndQuiet, ": line 1 \"xxx"},
        SizedFile{"BeyondTheCap", std::string(1 << 20, '\n') + "music_volume=30\nspeed=70\n", false, false, Settings{},
            " is larger than 1 MiB, so not a settings file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Root reads anything, so the file is read as nobody, in a child process of its own.
TEST_F(SettingsFileTest, AFileThatCannotBeOpenedMayNotBeReplaced)
{
    std::filesystem::create_directories(config.file("Quillmoor"));
    writeFile(path(), "music_volume=30\n");
    const uid_t nobody = 65534;
    // The folders are handed over along with the file, so that in the child only the file's own
    // mode stands in the way. Giving files to another user takes root, so without it the test
    // stops here, unless it already runs as that user.
    for (const std::string& owned : {config.path(), config.file("Quillmoor"), path()})
        ASSERT_EQ(chown(owned.c_str(), nobody, nobody), 0);
    // Mode 0 shuts out even the owner, though not root, hence the change of user below.
    ASSERT_EQ(chmod(path().c_str(), 0), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user has changed, the process may no longer change its
        // group.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(10);
        Settings read{true, 900, 700};
        std::string problem;
        bool mayReplace = true;
        // The load is the leftmost operand, so it has run before mayReplace and read are looked
        // at. mayReplace began as true and has to be turned off by the load.
        if (loadSettingsFile(read, problem, &mayReplace) || mayReplace || read != Settings{})
            _exit(11);
        // _exit ends the child at once, without running the fixture's destructors or the rest of
        // the test program, which belong to the parent. The exit code is the only way the child
        // reports, as gtest checks made in it would not reach the parent.
        _exit(problem == "cannot read " + path() + ": Permission denied" ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this comes before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no unprivileged user; 11: read, or may be replaced; 12: another message";
}

// A damaged line is quoted in the message, which goes to the player's terminal: what it
// holds is shown, never obeyed.
TEST_F(SettingsFileTest, ADamagedLineIsQuotedWithItsControlCharactersWrittenOut)
{
    std::filesystem::create_directories(config.file("Quillmoor"));
    // Sequences a terminal would act on: the first sets the window's title, the second clears the
    // screen.
    writeFile(path(), "width=\x1b]0;owned\x07\x1b[2J\n");
    Settings read;
    std::string problem;
    EXPECT_FALSE(loadSettingsFile(read, problem));
    EXPECT_NE(problem.find("width=\\x1b]0;owned\\x07\\x1b[2J"), std::string::npos) << problem;
    // The cast matters where char is signed: bytes from 0x80 up, as in a path that is not ASCII,
    // would be negative and wrongly fail. Line ends are below 0x20 too, so this also holds the
    // message to one line.
    for (const char c : problem)
        EXPECT_GE(static_cast<unsigned char>(c), 0x20) << problem;
}

// An ordinary file blocks the folder's path for root as well, so the save fails whichever user
// runs the test.
TEST_F(SettingsFileTest, ASaveThatCannotBeMadeSaysWhyAndLeavesTheOldFile)
{
    // A file where the folder should be.
    writeFile(config.file("Quillmoor"), "in the way");
    std::string failure;
    EXPECT_FALSE(saveSettingsFile({true, 900, 700}, failure));
    // The message must name the path that could not be used, and the file in the way must keep its
    // contents.
    EXPECT_NE(failure.find("Quillmoor"), std::string::npos) << failure;
    EXPECT_EQ(readFile(config.file("Quillmoor")), "in the way");
}

} // namespace
