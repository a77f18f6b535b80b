/*
 * Checks how the five progress values are written and read, from the bare text up to the file on
 * disk. formatProgress and parseProgress are tried first on strings and on streams that never end
 * or that fail; then ProgressFileTest points the data home at a temporary folder and runs
 * saveProgressFile and loadProgressFile there. The last part follows the order a game has to keep:
 * load, pass the resulting ProgressReading to keepDamagedProgress, and save only if that succeeds.
 * Values the input does not give must stay as they were, so the tests set known values before
 * reading.
 */
#include "platform/paths.h"
#include "save/progress_file.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <ios>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// EXPECT_EQ needs this. It stands outside the unnamed namespace because GoogleTest finds it
// through the namespace of its argument. A field added to ProgressValues must be added here too,
// or the tests will not notice when it differs.
bool operator==(const ProgressValues& a, const ProgressValues& b)
{
    return a.lives == b.lives && a.level == b.level && a.runStartLevel == b.runStartLevel && a.musicOn == b.musicOn
        && a.spareSetting == b.spareSetting;
}

// GoogleTest calls this to show values in a failure, and PrintToString uses it for the trace in
// SavedValuesLoadBack.
void PrintTo(const ProgressValues& v, std::ostream* out)
{
    *out << "{" << v.lives << ", " << v.level << ", " << v.runStartLevel << ", " << (v.musicOn ? "on" : "off") << ", "
         << v.spareSetting << "}";
}

namespace {

const std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
const std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

// Values no case produces by accident, so a field left alone shows as such.
const ProgressValues before{41, 42, 43, true, 44};

// The 19 bytes of a fresh game with the music on.
const std::string freshGameBytes("9\r\r\n1\r\r\n1\r\r\n1\r\r\n0\r\n", 19);

// ---- Writing ---------------------------------------------------------------------------

struct FormatCase {
    // Becomes part of the test's name, so it must be unique within the suite and hold letters,
    // digits or underscores only.
    const char* name;
    ProgressValues values;
    std::string bytes;
};

// Without this GoogleTest would show the parameter as a dump of its raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.name;
}

class FormatProgressTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatProgressTest, WritesExactBytes)
{
    EXPECT_EQ(formatProgress(GetParam().values), GetParam().bytes);
}

// The extremes show that writing does not correct values: a run start of 0 and the lowest int32 go
// out as they are, although loading would change some of them.
INSTANTIATE_TEST_SUITE_P(Values, FormatProgressTest,
    ::testing::Values(FormatCase{"FreshGame", {9, 1, 1, true, 0}, freshGameBytes},
        FormatCase{"NegativeLives", {-1, 12, 3, false, 0}, "-1\r\r\n12\r\r\n3\r\r\n0\r\r\n0\r\n"},
        FormatCase{"Extremes", {int32Min, int32Max, 0, false, int32Min},
            "-2147483648\r\r\n2147483647\r\r\n0\r\r\n0\r\r\n-2147483648\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Reading ---------------------------------------------------------------------------

const std::string utf8Mark = "\xEF\xBB\xBF";

// ASCII text as UTF-16 with its byte-order mark.
std::string utf16(const std::string& ascii, bool littleEndian)
{
    // Each character becomes two bytes after the mark. "7" gives FF FE 37 00 in little-endian
    // order and FE FF 00 37 in big-endian order.
    std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : ascii) {
        bytes += littleEndian ? c : '\0';
        bytes += littleEndian ? '\0' : c;
    }
    return bytes;
}

struct ParseCase {
    std::string name;
    std::string text;
    // Fields from the first bad value onwards keep what before holds: "5" alone gives {5, 42, 43,
    // true, 44}.
    ProgressValues expected;
    // The count parseProgress returns, from 0 to 5. It tells a value that was read from one that
    // merely equals the old one.
    int valuesRead;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << c.name;
}

class ParseProgressTest : public ::testing::TestWithParam<ParseCase> {};

// Reading stops at the first bad value and does not skip it: in "5 6 7 2 8" the music value 2 is
// refused, so the count is 3 and the 8 is not taken either.
TEST_P(ParseProgressTest, ReadsUntilFirstBadValue)
{
    std::istringstream in(GetParam().text);
    ProgressValues values = before;
    EXPECT_EQ(parseProgress(in, values), GetParam().valuesRead);
    EXPECT_EQ(values, GetParam().expected);
}

std::vector<ParseCase> parseCases()
{
    // The cases at the bound are built from the constant, so they move with it when it changes.
    const std::size_t limit = progressReadLimit;
    // Strings with a NUL inside are given an explicit length, since a plain literal would end at
    // the NUL. In Utf16DigitBeyondAscii the last two bytes form the unit 0xFF11, which must not
    // pass for an ASCII digit, so only the 5 is read. In Utf16WithoutAMark the text is taken as
    // single bytes, and the NUL after the 9 ends the reading.
    return {
        {"FreshGameBytes", freshGameBytes, {9, 1, 1, true, 0}, 5},
        {"NegativeValues", "-1\r\r\n-2\r\r\n-3\r\r\n0\r\r\n-4\r\n", {-1, -2, -3, false, -4}, 5},
        {"CrLfSeparators", "7\r\n8\r\n3\r\n0\r\n-5\r\n", {7, 8, 3, false, -5}, 5},
        {"LfSeparators", "7\n8\n3\n0\n-5\n", {7, 8, 3, false, -5}, 5},
        {"SpaceSeparatorsNoLineEnd", "7 8 3 0 -5", {7, 8, 3, false, -5}, 5},
        {"EveryKindOfWhitespace", "\r\n\t\v\f 7\t8\v3\f0\r-5", {7, 8, 3, false, -5}, 5},
        {"PlusSigns", "+7 +8 +3 +1 +0", {7, 8, 3, true, 0}, 5},
        {"LeadingZerosAndMinusZero", "007 08 0 -0 -00", {7, 8, 0, false, 0}, 5},
        {"Int32Limits", "2147483647 -2147483648 2147483647 1 -2147483648",
            {int32Max, int32Min, int32Max, true, int32Min}, 5},
        {"TextAfterFifthValue", "1 2 3 1 4 and more\n99", {1, 2, 3, true, 4}, 5},
        {"OnlyFive", "5", {5, 42, 43, true, 44}, 1},
        {"WordAsSecondValue", "5\r\r\nlevel\r\r\n1\r\r\n1\r\r\n0\r\n", {5, 42, 43, true, 44}, 1},
        {"DigitsRunIntoLetters", "12abc 1 1 1 1", {12, 42, 43, true, 44}, 1},
        {"DecimalPoint", "5.5 6 7 1 8", {5, 42, 43, true, 44}, 1},
        {"LoneSign", "5 + 6 7 1 8", {5, 42, 43, true, 44}, 1},
        {"DoubleSign", "--5 6 7 1 8", before, 0},
        {"NulByte", std::string("5\0 6 7 1 8", 10), {5, 42, 43, true, 44}, 1},
        {"MusicTwo", "5 6 7 2 8", {5, 6, 7, true, 44}, 3},
        {"MusicMinusOne", "5 6 7 -1 8", {5, 6, 7, true, 44}, 3},
        {"MusicOffRead", "5 6 7 0 8", {5, 6, 7, false, 8}, 5},
        {"AboveInt32", "5 2147483648 1 1 1", {5, 42, 43, true, 44}, 1},
        {"BelowInt32", "5 6 -2147483649 1 1", {5, 6, 43, true, 44}, 2},
        {"FarTooManyDigits", "5 6 7 1 99999999999999999999999999", {5, 6, 7, true, 44}, 4},
        {"Empty", "", before, 0},
        {"OnlyWhitespace", " \r\r\n\t", before, 0},
        {"Garbage", "\x89PNG\r\n\x1a\n", before, 0},
        // The reading bound: a value ending exactly at it with the file is whole; one that
        // needs a character past it is not trusted, nor is one starting past it.
        {"ValueEndsAtLimit", std::string(limit - 1, ' ') + "7", {7, 42, 43, true, 44}, 1},
        {"ValueRunsPastLimit", std::string(limit - 1, ' ') + "78", before, 0},
        {"ValueStartsPastLimit", std::string(limit, ' ') + "7", before, 0},
        {"LaterValuePastLimit", "7" + std::string(limit, ' ') + "8", {7, 42, 43, true, 44}, 1},
        // What an editor makes of the file: a byte-order mark in front, or UTF-16 with one.
        {"Utf8MarkBeforeASave", utf8Mark + freshGameBytes, {9, 1, 1, true, 0}, 5},
        {"Utf16LittleEndian", utf16(freshGameBytes, true), {9, 1, 1, true, 0}, 5},
        {"Utf16BigEndian", utf16("-3 12 8 0 -7", false), {-3, 12, 8, false, -7}, 5},
        {"Utf16WithoutAMark", utf16(freshGameBytes, true).substr(2), {9, 42, 43, true, 44}, 1},
        {"Utf16DigitBeyondAscii", "\xFF\xFE" + std::string("5\0 \0\x11\xFF", 6), {5, 42, 43, true, 44}, 1},
        {"Utf16HalfAUnitAtTheEnd", utf16("1 2 3 1 4", true) + "5", {1, 2, 3, true, 4}, 5},
        {"MarkTwice", utf8Mark + utf8Mark + freshGameBytes, before, 0},
        {"MarkWithinTheText", "5 " + utf8Mark + "6 7 1 8", {5, 42, 43, true, 44}, 1},
        {"MarkAlone", utf8Mark, before, 0},
        {"NulBeforeASave", std::string(1, '\0') + freshGameBytes, before, 0},
        // The limit counts characters after the mark.
        {"Utf8MarkValueEndsAtLimit", utf8Mark + std::string(limit - 1, ' ') + "7", {7, 42, 43, true, 44}, 1},
        {"Utf16ValueEndsAtLimit", utf16(std::string(limit - 1, ' ') + "7", true), {7, 42, 43, true, 44}, 1},
        {"Utf16ValueRunsPastLimit", utf16(std::string(limit - 1, ' ') + "78", false), before, 0},
    };
}

// The names go straight into the test names, so each new case needs one of its own without spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseProgressTest, ::testing::ValuesIn(parseCases()), [](const auto& info) { return info.param.name; });

// The character that ends the fifth value may be looked at but not taken out of the stream, so the
// x after 4 is still there.
TEST(ParseProgressTest, LeavesNextCharacterForTheCaller)
{
    std::istringstream in("1 2 3 1 4x rest");
    ProgressValues values = before;
    parseProgress(in, values);
    EXPECT_EQ(in.get(), 'x');
}

// An endless stream that counts what it hands out: the reading must stop on its own.
class EndlessText : public std::streambuf {
public:
    // Doubles the pattern until it fills at least 1024 bytes: " " grows to 1024 and "\r\r\n" to
    // 1536. The pattern must not be empty, or the loop would not end.
    explicit EndlessText(std::string pattern) : chunk(std::move(pattern))
    {
        while (chunk.size() < 1024)
            chunk += chunk;
    }
    // Counts whole chunks as they are supplied, not the characters the reader took from them.
    std::size_t handedOut = 0;

protected:
    // Runs when the reader has used up the chunk, and offers the same chunk again. It never
    // returns end of file, so the reader's own limit is what ends the reading.
    int_type underflow() override
    {
        handedOut += chunk.size();
        setg(chunk.data(), chunk.data(), chunk.data() + chunk.size());
        return traits_type::to_int_type(chunk[0]);
    }

private:
    std::string chunk;
};

TEST(ParseProgressTest, EndlessInputIsReadOnlyUpToTheLimit)
{
    // Whitespace and zeros never end a value on their own; "1 " gives five values at once.
    const struct {
        const char* pattern;
        // A run of "0" is one number with no end in sight, so it is cut off at the limit and not
        // taken.
        ProgressValues expected;
    } cases[] = {{" ", before}, {"\r\r\n", before}, {"0", before}, {"1 ", {1, 1, 1, true, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EndlessText text(c.pattern);
        std::istream in(&text);
        ProgressValues values = before;
        parseProgress(in, values);
        EXPECT_EQ(values, c.expected);
        // The count moves in whole chunks, so it may pass the limit by up to a chunk. The largest
        // chunk here is 1536 bytes, which fits in the 2048 allowed.
        EXPECT_LE(text.handedOut, progressReadLimit + 2048);
    }
}

// Gives its text and then fails, as a read from a failing disk does.
class FailingAfter : public std::streambuf {
public:
    // The read area points into the text member, so it is set up only after the string has been
    // moved there.
    explicit FailingAfter(std::string start) : text(std::move(start))
    {
        setg(text.data(), text.data(), text.data() + text.size());
    }

protected:
    // Called once the text is used up. The input functions of std::istream catch what a stream
    // buffer throws and set badbit, unless the stream was told to pass exceptions on.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string text;
};

TEST(ParseProgressTest, ReadErrorEndsTheReadingQuietly)
{
    // Digits the error cuts off may have gone on: that value is not taken.
    const struct {
        const char* text;
        // In "7 8" nothing shows that the 8 is complete, so only the 7 counts. In "7 8 " the space
        // ended the number before the error, so both are taken.
        ProgressValues expected;
    } cases[] = {{"7 8", {7, 42, 43, true, 44}}, {"7 8 ", {7, 8, 43, true, 44}}, {"", before}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FailingAfter failing(c.text);
        std::istream in(&failing);
        ProgressValues values = before;
        parseProgress(in, values);
        EXPECT_EQ(values, c.expected);
    }
}

// ---- The file on disk ------------------------------------------------------------------

// A game whose progress folder is inside a fresh temporary folder.
class ProgressFileTest : public ::testing::Test {
protected:
    TempFolder data;
    // Declared after data because it uses data.path(). It must be set before a test saves or
    // loads, since the progress path comes from this variable.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", data.path()};
    // Stands in for the game's own state: save writes from it and load changes it in place.
    ProgressValues values{};
    // What the last failed save said.
    std::string failure;

    // Music is off here and on in most of the inputs, so a load that takes the music value shows.
    void SetUp() override { setGame({9, 1, 1, false, 0}); }

    bool save() { return saveProgressFile(values, failure); }
    // Drops the ProgressReading, as these tests look at the values alone. Tests about damaged
    // files call loadProgressFile themselves.
    void load() { loadProgressFile(values); }

    std::string folder() const { return data.file("Quillmoor"); }
    std::string path() const { return folder() + "/gameData"; }

    // An existing folder is fine, and missing parents are made, so a test can call this before or
    // after a save.
    void writeProgress(const std::string& contents)
    {
        std::filesystem::create_directories(folder());
        writeFile(path(), contents);
    }

    void setGame(const ProgressValues& v) { values = v; }
    ProgressValues gameValues() const { return values; }
};

TEST_F(ProgressFileTest, LivesInTheDataFolder)
{
    EXPECT_EQ(progressFolder(), folder());
    EXPECT_EQ(progressFilePath(), path());

    // With XDG_DATA_HOME unset, the path must fall back to .local/share under HOME.
    const ScopedEnvironment noDataHome("XDG_DATA_HOME", std::nullopt);
    const ScopedEnvironment home("HOME", data.path());
    EXPECT_EQ(progressFilePath(), data.path() + "/.local/share/Quillmoor/gameData");
}

TEST_F(ProgressFileTest, SaveWritesTheFreshGameBytes)
{
    setGame({9, 1, 1, true, 0});
    EXPECT_TRUE(save()) << failure;
    EXPECT_EQ(readFile(path()), freshGameBytes);
}

TEST_F(ProgressFileTest, SaveCreatesMissingFoldersPrivately)
{
    const ScopedEnvironment deeper("XDG_DATA_HOME", data.file("a/b"));
    // Under a mask of 022 a folder made with the default mode would get 0755, so finding 0700
    // shows that the mode was asked for. The mask belongs to the whole process and is put back
    // right after the save.
    const mode_t oldMask = umask(022);
    EXPECT_TRUE(save()) << failure;
    umask(oldMask);

    EXPECT_EQ(readFile(data.file("a/b/Quillmoor/gameData")), formatProgress({9, 1, 1, false, 0}));
    // Both missing parents are checked as well as the last folder, since one save has to create
    // all three.
    for (const char* created : {"a", "a/b", "a/b/Quillmoor"}) {
        SCOPED_TRACE(created);
        EXPECT_EQ(modeOf(data.file(created)), 0700u);
    }
}

TEST_F(ProgressFileTest, SaveReplacesALongerFileWhole)
{
    // The 500 bytes are far more than a save writes, so writing over the start of the file without
    // cutting it would leave sevens behind.
    writeProgress(std::string(500, '7'));
    EXPECT_TRUE(save()) << failure;
    EXPECT_EQ(readFile(path()), formatProgress({9, 1, 1, false, 0}));
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"gameData"});
}

TEST_F(ProgressFileTest, SavedValuesLoadBack)
{
    // These values lie within what loading accepts, with lives and levels from 1 to 1000000 and
    // the run start not above the level, so they must come back unchanged. The fifth value has no
    // such bounds.
    const ProgressValues cases[] = {
        {9, 1, 1, true, 0},
        {3, 12, 8, false, -7},
        {1000000, 1000000, 1000000, true, int32Min},
        {1, 15, 1, false, int32Max},
    };
    for (const auto& saved : cases) {
        SCOPED_TRACE(::testing::PrintToString(saved));
        setGame(saved);
        EXPECT_TRUE(save()) << failure;
        // Overwrites the saved values, so the comparison passes only if load brings them back.
        setGame({9, 1, 1, false, 0});
        load();
        EXPECT_EQ(gameValues(), saved);
    }
}

// Saving must give up when the folder cannot be made, and when the file cannot be replaced,
// leave whatever was there as it was, with no temporary file behind, and say what failed.
TEST_F(ProgressFileTest, SaveGivesUpWhenAFileBlocksTheFolder)
{
    // A plain file takes the folder's name, so the save fails before it has anywhere to put a
    // file.
    writeFile(folder(), "in the way");
    EXPECT_FALSE(save());
    EXPECT_EQ(failure, "cannot create the folder " + folder() + ": File exists");
    EXPECT_EQ(readFile(folder()), "in the way");
    EXPECT_EQ(namesIn(data.path()), std::vector<std::string>{"Quillmoor"});
}

TEST_F(ProgressFileTest, SaveGivesUpWhenAFolderHasTheFileName)
{
    // The folder at the file's own path lets the save get as far as its last step, putting the
    // finished temporary file in place. The message must name both paths, and the temporary file
    // must be gone afterwards.
    std::filesystem::create_directories(path());
    EXPECT_FALSE(save());
    EXPECT_EQ(failure.rfind("cannot put " + path() + ".", 0), 0u) << failure;
    EXPECT_NE(failure.find(" in place of " + path() + ": Is a directory"), std::string::npos) << failure;
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    EXPECT_TRUE(std::filesystem::is_empty(path()));
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"gameData"});
}

TEST_F(ProgressFileTest, FullDiskLeavesOldFileIntact)
{
    const std::string old = formatProgress({3, 4, 2, true, 7});
    writeProgress(old);
    setGame({8, 20, 15, false, 0});
    {
        // The new values take 21 bytes, so a limit of 8 stops the write partway.
        const ScopedFileSizeLimit full(8);
        EXPECT_FALSE(save());
    }
    // The dot after the path shows that the write went to a temporary name beside the file, which
    // is why the old bytes survive.
    EXPECT_EQ(failure.rfind("cannot write " + path() + ".", 0), 0u) << failure;
    EXPECT_NE(failure.find(": File too large"), std::string::npos) << failure;
    EXPECT_EQ(readFile(path()), old);
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"gameData"});
}

TEST_F(ProgressFileTest, LoadWithoutFileKeepsValues)
{
    setGame(before);
    load();
    EXPECT_EQ(gameValues(), before);
    // Loading must not create the folder; that is left to saving.
    EXPECT_FALSE(fileExists(folder()));
}

struct UnusableFile {
    const char* name;
    std::string contents;
};

void PrintTo(const UnusableFile& c, std::ostream* out)
{
    *out << c.name;
}

// Adds the parameter through WithParamInterface because ProgressFileTest already derives from
// ::testing::Test, and TestWithParam would bring in a second copy of that base.
class UnusableFileTest : public ProgressFileTest, public ::testing::WithParamInterface<UnusableFile> {};

TEST_P(UnusableFileTest, LoadKeepsValues)
{
    writeProgress(GetParam().contents);
    load();
    EXPECT_EQ(gameValues(), (ProgressValues{9, 1, 1, false, 0}));
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest,
    ::testing::Values(UnusableFile{"Empty", ""}, UnusableFile{"Garbage", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"},
        UnusableFile{"Word", "lives\r\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tens of megabytes that never finish a value: the start must not walk through them.
TEST_F(ProgressFileTest, LoadReadsOnlyTheStartOfAHugeFile)
{
    // Spaces never begin a value and zeros never end one, so neither lets the reader stop early
    // with five values.
    for (const char fill : {' ', '0'}) {
        SCOPED_TRACE(std::string("filled with '") + fill + "'");
        {
            // The inner block closes the stream, so everything is on file before load opens it.
            std::filesystem::create_directories(folder());
            std::ofstream out(path(), std::ios::binary | std::ios::trunc);
            // One block is 1 MiB, and 64 of them are written.
            const std::string block(1 << 20, fill);
            for (int i = 0; i < 64; ++i)
                out << block;
            // A reader that went through to the end would find these values: after the spaces all
            // five, and after the zeros a 5 as the lives. Values left unchanged thus show that it
            // stopped before them.
            out << "5 5 5 1 5";
        }
        load();
        EXPECT_EQ(gameValues(), (ProgressValues{9, 1, 1, false, 0}));
    }
}

TEST_F(ProgressFileTest, LoadIgnoresAFolderNamedLikeTheFile)
{
    std::filesystem::create_directories(path());
    load();
    EXPECT_EQ(gameValues(), (ProgressValues{9, 1, 1, false, 0}));
}

TEST_F(ProgressFileTest, LoadDoesNotWaitOnAPipe)
{
    std::filesystem::create_directories(folder());
    ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
    // Opening a pipe for reading normally waits for a writer. The load runs on its own thread so
    // that the test can notice such a wait and end it.
    auto loading = std::async(std::launch::async, [this] { load(); });
    // The future from std::async waits for its thread when it is destroyed, so a blocked reader
    // must be released before the test can return.
    if (loading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // Let the blocked reader go, so the test can end and report.
        const int writer = open(path().c_str(), O_WRONLY | O_NONBLOCK);
        // The non-blocking open succeeds only if a reader has the pipe open or is waiting to.
        // Closing it again gives that reader an end of file.
        if (writer >= 0)
            close(writer);
        loading.wait();
        FAIL() << "loading waited for a writer on a pipe";
    }
    EXPECT_EQ(gameValues(), (ProgressValues{9, 1, 1, false, 0}));
}

// What a damaged or hand-edited file gives the game: values it can use, and only the
// values the file holds are touched.
struct SafeCase {
    const char* name;
    std::string contents;
    ProgressValues expected;
};

void PrintTo(const SafeCase& c, std::ostream* out)
{
    *out << c.name;
}

class SafeReadingTest : public ProgressFileTest, public ::testing::WithParamInterface<SafeCase> {};

TEST_P(SafeReadingTest, GivesPlayableValues)
{
    // Differs from the start values of SetUp, so a field the file does not give can be told from
    // one that was reset.
    setGame({5, 6, 1, false, 3});
    writeProgress(GetParam().contents);
    load();
    EXPECT_EQ(gameValues(), GetParam().expected);
}

// Lives below 1 become 9, and lives or levels above 1000000 become 1000000. A level below 1
// becomes 1, and the run start is kept between 1 and the level: "7 4 9 1 0" gives a run start of
// 4. "0" alone changes the lives to 9 and nothing else.
INSTANTIATE_TEST_SUITE_P(Files, SafeReadingTest,
    ::testing::Values(SafeCase{"UsableValuesKept", "1 1000000 1000000 1 -9", {1, 1000000, 1000000, true, -9}},
        SafeCase{"ZeroLivesFresh", "0 4 2 1 0", {9, 4, 2, true, 0}},
        SafeCase{"NegativeLivesFresh", "-1 4 2 1 0", {9, 4, 2, true, 0}},
        SafeCase{"LowestLivesFresh", "-2147483648 4 2 1 0", {9, 4, 2, true, 0}},
        SafeCase{"HugeLivesCapped", "2147483647 4 2 1 0", {1000000, 4, 2, true, 0}},
        SafeCase{"ZeroLevel", "7 0 0 1 0", {7, 1, 1, true, 0}},
        SafeCase{"NegativeLevel", "7 -5 -5 1 0", {7, 1, 1, true, 0}},
        SafeCase{"HugeLevelCapped", "7 2147483647 2147483647 1 0", {7, 1000000, 1000000, true, 0}},
        SafeCase{"RunStartBelowOne", "7 4 -3 1 0", {7, 4, 1, true, 0}},
        SafeCase{"LowestRunStart", "7 4 -2147483648 1 0", {7, 4, 1, true, 0}},
        SafeCase{"RunStartAboveLevel", "7 4 9 1 0", {7, 4, 4, true, 0}},
        SafeCase{"SpareAnyValue", "7 4 2 0 2147483647", {7, 4, 2, false, 2147483647}},
        // A file cut short: what it did not give stays as the game had it.
        SafeCase{"OnlyZeroLives", "0", {9, 6, 1, false, 3}}, SafeCase{"OnlyLevelZero", "7 0", {7, 1, 1, false, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// ---- A file that could not be read whole, kept before a save replaces it -----------------

struct DamagedCase {
    const char* name;
    std::string contents;
    // How many values come before the damage. The message about the kept bytes repeats this
    // number.
    int valuesRead;
    // Keeps already beside the file, each with contents of its own.
    std::vector<std::string> earlier;
    // The name the copy must get: gameData.damaged, or the first numbered one that is free when
    // earlier keeps are there.
    std::string keptAs;
};

void PrintTo(const DamagedCase& c, std::ostream* out)
{
    *out << c.name;
}

class DamagedProgressTest : public ProgressFileTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedProgressTest, BytesAreKeptOnceBeforeTheSave)
{
    const DamagedCase& c = GetParam();
    writeProgress(c.contents);
    // Each earlier keep holds its own name, so one that is overwritten or mixed up with another is
    // found out below.
    for (const std::string& name : c.earlier)
        writeFile(folder() + "/" + name, "earlier " + name);

    const ProgressReading reading = loadProgressFile(values);
    EXPECT_EQ(reading.found, ProgressReading::Found::damaged);
    EXPECT_EQ(reading.valuesRead, c.valuesRead);

    // keepDamagedProgress changes the reading it is given to note that the bytes are kept. Both
    // calls below must therefore use the same object.
    ProgressReading toSave = reading;
    std::string kept;
    ASSERT_TRUE(keepDamagedProgress(toSave, kept, failure)) << failure;
    const std::string keep = folder() + "/" + c.keptAs;
    EXPECT_EQ(kept,
        path() + " could not be read whole (" + std::to_string(c.valuesRead)
            + " of its five values); its bytes are kept as " + keep);
    EXPECT_EQ(readFile(keep), c.contents);
    // The bytes are copied, not moved: until the save, the damaged file is still in its place.
    EXPECT_EQ(readFile(path()), c.contents);
    for (const std::string& name : c.earlier)
        EXPECT_EQ(readFile(folder() + "/" + name), "earlier " + name);

    // Said once: a second save in the same run keeps nothing more.
    ASSERT_TRUE(keepDamagedProgress(toSave, kept, failure)) << failure;
    EXPECT_EQ(kept, "");
    EXPECT_TRUE(save()) << failure;
    EXPECT_EQ(readFile(keep), c.contents);
    // The two beyond the earlier keeps are the progress file and the new copy; with two earlier
    // keeps that makes four names.
    EXPECT_EQ(namesIn(folder()).size(), c.earlier.size() + 2);
}

// Takes off the last character alone, so "5\r\r\n" becomes "5\r\r". The text must not be empty,
// since pop_back needs a character to remove.
std::string withoutLastLineEnd(std::string text)
{
    text.pop_back();
    return text;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedProgressTest,
    ::testing::Values(DamagedCase{"NulBeforeASave", std::string(1, '\0') + formatProgress({3, 5, 2, true, 0}), 0, {},
                          "gameData.damaged"},
        DamagedCase{"LivesBeyond32Bits", "99999999999\r\r\n5\r\r\n2\r\r\n1\r\r\n0\r\n", 0, {}, "gameData.damaged"},
        DamagedCase{"LevelWithADecimalPoint", "9\r\r\n5.0\r\r\n1\r\r\n1\r\r\n0\r\n", 2, {}, "gameData.damaged"},
        DamagedCase{
            "Utf16WithoutAMark", utf16(formatProgress({3, 5, 2, true, 0}), true).substr(2), 1, {}, "gameData.damaged"},
        DamagedCase{"CutShort", withoutLastLineEnd("3\r\r\n5\r\r\n"), 2, {}, "gameData.damaged"},
        DamagedCase{"EarlierKeepsStay", "lives", 0, {"gameData.damaged", "gameData.damaged.1"}, "gameData.damaged.2"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the reader takes whole, or a file that holds nothing at all, is saved over as
// before, with nothing kept and nothing said.
TEST_F(ProgressFileTest, NothingIsKeptOfAFileReadWholeOrEmpty)
{
    const struct {
        const char* name;
        // nullopt means no file at all, while an empty string means a file of zero bytes. Both
        // must count as nothing found.
        std::optional<std::string> contents;
        ProgressReading::Found found;
    } cases[] = {
        {"no file", std::nullopt, ProgressReading::Found::nothing},
        {"empty", "", ProgressReading::Found::nothing},
        {"whole", formatProgress({3, 5, 2, true, 0}), ProgressReading::Found::whole},
        {"UTF-8 mark", utf8Mark + formatProgress({3, 5, 2, true, 0}), ProgressReading::Found::whole},
        {"UTF-16", utf16(formatProgress({3, 5, 2, true, 0}), false), ProgressReading::Found::whole},
        {"text after the fifth value", formatProgress({3, 5, 2, true, 0}) + "and more", ProgressReading::Found::whole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case saved; otherwise the case without a file would find one.
        std::filesystem::remove_all(folder());
        if (c.contents)
            writeProgress(*c.contents);
        ProgressReading reading = loadProgressFile(values);
        EXPECT_EQ(reading.found, c.found);
        // Filled beforehand, so the call has to empty it to say that nothing was kept.
        std::string kept = "untouched";
        EXPECT_TRUE(keepDamagedProgress(reading, kept, failure)) << failure;
        EXPECT_EQ(kept, "");
        EXPECT_TRUE(save()) << failure;
        EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"gameData"});
    }
}

// A keep that cannot be written leaves no part of itself, and the damaged file must then
// not be saved over.
TEST_F(ProgressFileTest, KeepThatCannotBeWrittenStopsTheSave)
{
    // The 205 bytes exceed the limit of 8 below, so the copy breaks off partway and its remains
    // have to be removed.
    const std::string damaged = "lives" + std::string(200, ' ');
    writeProgress(damaged);
    ProgressReading reading = loadProgressFile(values);
    std::string kept;
    {
        const ScopedFileSizeLimit full(8);
        EXPECT_FALSE(keepDamagedProgress(reading, kept, failure));
    }
    EXPECT_EQ(failure.rfind("cannot keep the damaged " + path() + " as " + path() + ".damaged: ", 0), 0u) << failure;
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"gameData"});
    EXPECT_EQ(readFile(path()), damaged);
    // The reading still counts as damaged, so the failed attempt is not mistaken for a finished
    // keep.
    EXPECT_EQ(reading.found, ProgressReading::Found::damaged);
}

// Root reads anything, so the reading is done as nobody, in a child process of its own.
TEST_F(ProgressFileTest, FileThatCannotBeReadIsNeverSavedOver)
{
    const std::string old = formatProgress({3, 5, 2, true, 0});
    writeProgress(old);
    const uid_t nobody = 65534;
    // The folders change owner too, so that the child can enter them and the file's own mode is
    // all that stops it. Giving files away takes the rights of root.
    ASSERT_EQ(chown(data.path().c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(folder().c_str(), nobody, nobody), 0);
    ASSERT_EQ(chown(path().c_str(), nobody, nobody), 0);
    ASSERT_EQ(chmod(path().c_str(), 0), 0);

    // Giving up root cannot be undone, so only a child does it, and the parent stays able to clean
    // up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group. The child leaves through _exit, so it runs neither the destructors nor the exit
        // handlers it shares with the parent.
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(10);
        ProgressValues read = before;
        ProgressReading reading = loadProgressFile(read);
        // Unreadable is kept apart from damaged: there are no bytes to copy, so a later save would
        // destroy contents nobody has seen. The values must also be untouched.
        if (reading.found != ProgressReading::Found::unreadable || !(read == before))
            _exit(11);
        std::string kept;
        std::string why;
        // Success here would allow the save, so the call has to refuse and give its reason in why.
        if (keepDamagedProgress(reading, kept, why))
            _exit(12);
        _exit(why == path() + " could not be read when the game started, so it is left as it was" ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this comes before the code is looked at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no unprivileged user; 11: not found unreadable; 12: may be saved over; "
                                         "13: another reason";
    // Gives the owner access again, since the file still has mode 0, and then the old bytes are
    // compared.
    chmod(path().c_str(), 0600);
    EXPECT_EQ(readFile(path()), old);
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"gameData"});
}

} // namespace
