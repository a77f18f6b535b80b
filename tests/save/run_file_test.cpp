/*
 * Checks that a run record survives the trip to text and back, and that damaged text is refused
 * with the line and the reason. The tests build on titleRun: its formatRun text is compared,
 * parsed again, or cut into numbered lines, spoilt in one place and joined for parseRun. The last
 * tests do the same on disk through writeRunFile and readRunFile, in a folder of their own. The
 * damage cases lean on the exact lines titleRun produces, so a change to that record moves the
 * line numbers and texts they expect.
 */
#include "platform/sha256.h"
#include "save/run_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// A computed digest, so its length and letters are what the reader takes; the damage cases spoil
// it by dropping its first character or by putting 64 capital letters in its place.
const std::string digest = sha256Hex("a cave's map");

// Compares representations because == is too lax here: it calls -0.0f and 0.0f equal, so a sign
// lost on zero would go unseen. It would also call a NaN different from itself.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field, floats by their bits.
void expectSameRun(const RunRecord& got, const RunRecord& want)
{
    EXPECT_EQ(got.version, want.version);
    EXPECT_EQ(got.cave, want.cave);
    EXPECT_EQ(got.mapSha256, want.mapSha256);
    EXPECT_EQ(got.entered, want.entered);
    EXPECT_EQ(got.passes, want.passes);
    EXPECT_EQ(got.livesLost, want.livesLost);
    EXPECT_EQ(got.speed, want.speed);
    EXPECT_EQ(got.guide, want.guide);
    EXPECT_EQ(got.wayShown, want.wayShown);
    // The sizes must agree before the loop indexes both vectors by want's size. A failed ASSERT
    // returns from this helper only: the places are then not compared, but the calling test goes
    // on.
    ASSERT_EQ(got.inputs.size(), want.inputs.size());
    for (std::size_t i = 0; i < want.inputs.size(); ++i) {
        SCOPED_TRACE("input " + std::to_string(i));
        EXPECT_EQ(got.inputs[i].pass, want.inputs[i].pass);
        EXPECT_EQ(got.inputs[i].kind, want.inputs[i].kind);
        EXPECT_TRUE(sameBits(got.inputs[i].x, want.inputs[i].x)) << got.inputs[i].x << " for " << want.inputs[i].x;
        EXPECT_TRUE(sameBits(got.inputs[i].y, want.inputs[i].y)) << got.inputs[i].y << " for " << want.inputs[i].y;
    }
    ASSERT_EQ(got.places.size(), want.places.size());
    for (std::size_t p = 0; p < want.places.size(); ++p) {
        SCOPED_TRACE("place " + std::to_string(p));
        // Here a is what was read and b what was wanted, the order the failure text prints them
        // in.
        const RunPlace& a = got.places[p];
        const RunPlace& b = want.places[p];
        EXPECT_TRUE(sameBits(a.shipX, b.shipX)) << a.shipX << " for " << b.shipX;
        EXPECT_TRUE(sameBits(a.shipY, b.shipY)) << a.shipY << " for " << b.shipY;
        EXPECT_TRUE(sameBits(a.hookX, b.hookX)) << a.hookX << " for " << b.hookX;
        EXPECT_TRUE(sameBits(a.hookY, b.hookY)) << a.hookY << " for " << b.hookY;
    }
}

// The sound record the other cases vary. It leaves livesLost, speed, guide and wayShown at
// RunRecord's defaults, so the text expected of it (0, 100, 1 and 0) pins those defaults too.
RunRecord titleRun()
{
    RunRecord run;
    run.version = "1.0.0";
    run.cave = 3;
    run.mapSha256 = digest;
    run.entered = RunEntry::title;
    // The pass of the exit. Places run from pass 0 up to and including it, so 2 calls for three
    // places, and no input may come in a later pass.
    run.passes = 2;
    // Inputs stand in order of pass and may begin before pass 0, as -12 and -11 do, though places
    // may not. The last one falls in the exit's own pass, the latest the reader allows.
    run.inputs = {{-12, RunInput::Kind::move, 300, 210}, {-11, RunInput::Kind::click, 300, 210},
        {1, RunInput::Kind::click, 612.5f, 140}, {2, RunInput::Kind::release, 612.5f, 140}};
    // 0.2503 and 0.2506 have no exact float, so the writer spells the nearest ones 0.25029999 and
    // 0.25060001, while 0.25 and -0.5 are exact and stay short.
    run.places = {{0.25f, -0.5f, 0.25f, -0.5f}, {0.2503f, -0.5f, 0.25f, -0.5f}, {0.2506f, -0.5f, 0.2503f, -0.5f}};
    return run;
}

// ---- Writing and reading back --------------------------------------------------------

TEST(RunFile, WritesTheFormatsLines)
{
    // Spelled out rather than built from the record, so that a change in key order, spacing or
    // number form shows up here. Reading back alone would miss it if writer and reader changed
    // together.
    const std::string want = "quillmoor-run 2\n"
                             "version 1.0.0\n"
                             "cave 3 "
        + digest
        + "\n"
          "entered title\n"
          "passes 2\n"
          "lives_lost 0\n"
          "speed 100\n"
          "guide 1\n"
          "way 0\n"
          "inputs\n"
          "-12 move 300 210\n"
          "-11 click 300 210\n"
          "1 click 612.5 140\n"
          "2 release 612.5 140\n"
          "places\n"
          "0 ship 0.25 -0.5 0.25 -0.5\n"
          "1 ship 0.25029999 -0.5 0.25 -0.5\n"
          "2 ship 0.25060001 -0.5 0.25029999 -0.5\n";
    EXPECT_EQ(formatRun(titleRun()), want);
}

// Floats whose text is easy to get wrong: a sign on zero, the smallest steps below the
// normal range, the largest float, and neighbours that differ in the ninth digit only.
std::vector<float> awkwardFloats()
{
    // Both arguments of nextafter are floats, so it steps to the neighbouring float, not the
    // neighbouring double. 16777217 is 2^24 + 1, which a float cannot hold: the literal is already
    // rounded to 16777216 before anything is written.
    const float one = 1.0f;
    return {-0.0f, 0.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(), std::nextafter(std::numeric_limits<float>::min(), 0.0f),
        std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), 0.1f, 1.0f / 3.0f,
        std::nextafter(one, 2.0f), std::nextafter(one, 0.0f), 16777217.0f, 1e-7f, -123456.789f};
}

struct RoundTripCase {
    const char* name;
    RunRecord run;
};

// Each record here must be one the reader accepts, with passes + 1 places and inputs in order up
// to the exit's pass, or the round trip stops at parseRun.
std::vector<RoundTripCase> roundTripCases()
{
    std::vector<RoundTripCase> cases;
    cases.push_back({"entered from the title", titleRun()});

    // Moves the header's fields away from titleRun's values, apart from the digest, so a field
    // that is dropped or swapped with another cannot pass by luck. The version holds a hyphen and
    // a plus but no space, since a version is one word.
    RunRecord sign;
    sign.version = "1.2.0-rc1+build.7";
    sign.cave = 7;
    sign.mapSha256 = digest;
    sign.entered = RunEntry::sign;
    // The shortest run: the exit comes in pass 0, so there is exactly one place, and the one input
    // lies in that same pass.
    sign.passes = 0;
    sign.livesLost = 2;
    sign.speed = 70;
    sign.guide = false;
    sign.wayShown = true;
    sign.inputs = {{0, RunInput::Kind::click, 400, 300}};
    sign.places = {{1, 2, 3, 4}};
    cases.push_back({"entered at the sign, one pass", sign});

    RunRecord awkward = titleRun();
    const std::vector<float> values = awkwardFloats();
    // With 15 values the passes run from 0 to 14, one place each. Without the - 1 the record would
    // lack the place of its last pass and be refused.
    awkward.passes = static_cast<std::int32_t>(values.size()) - 1;
    awkward.places.clear();
    awkward.inputs.clear();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const float v = values[i];
        // Pairs each value with the one as far from the other end: i = 0 puts -0.0f beside
        // -123456.789f. The place below also takes both negated, so the values are tried with
        // either sign.
        const float w = values[values.size() - 1 - i];
        awkward.places.push_back({v, w, -v, -w});
        // The pass is i, which keeps the inputs in order and the last one, 14, no later than the
        // exit.
        awkward.inputs.push_back({static_cast<std::int32_t>(i), RunInput::Kind::move, v, w});
    }
    cases.push_back({"floats at the edges", awkward});

    // A run may have no inputs, but it still needs its places, so only the inputs are cleared.
    RunRecord noInputs = titleRun();
    noInputs.inputs.clear();
    cases.push_back({"no inputs", noInputs});
    return cases;
}

// Checks the trip twice: field by field, which shows what was lost, and by writing the read record
// again, which shows that the writer has one spelling for a given run.
TEST(RunFile, ReadsBackWhatItWritesBitForBit)
{
    for (const RoundTripCase& c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        const std::string text = formatRun(c.run);
        RunRecord read;
        std::string error;
        // An ASSERT, since after a refused parse the record holds nothing worth comparing.
        ASSERT_TRUE(parseRun(text, read, error)) << error << "\n" << text;
        expectSameRun(read, c.run);
        EXPECT_EQ(formatRun(read), text);
    }
}

// What an editor may do to a file that is still the same run: the header's keys in another
// order, Windows line ends, runs of spaces and tabs, no line end after the last line, and
// numbers in other decimal forms.
TEST(RunFile, ReadsTheSameRunWrittenOtherwise)
{
    // This is format 1, which has no "way" line, so wayShown must come back as titleRun's default.
    // 3e2 is 300 and 1.4e+02 is 140. The short 0.2503 must give the same bits as the 0.25029999
    // the writer would put there.
    const std::string text = "quillmoor-run 1\r\n"
                             "guide 1\r\n"
                             "speed 100\r\n"
                             "lives_lost 0\r\n"
                             "passes 2\r\n"
                             "entered title\r\n"
                             "cave 3  "
        + digest
        + "\r\n"
          "version 1.0.0\r\n"
          "inputs\r\n"
          "-12 move 3e2 210.000\r\n"
          "-11\tclick 300 210\r\n"
          "1 click 612.50 140\r\n"
          "2 release 612.5 1.4e+02\r\n"
          "places\r\n"
          "0 ship 0.25 -0.5 0.25 -0.50\r\n"
          "1 ship 0.2503 -0.5 0.25 -0.5\r\n"
          "2 ship 0.2506 -0.5 0.2503 -0.5";
    RunRecord read;
    std::string error;
    ASSERT_TRUE(parseRun(text, read, error)) << error;
    expectSameRun(read, titleRun());
}

// ---- Damaged files ---------------------------------------------------------------------

std::vector<std::string> linesOf(const std::string& text)
{
    // Takes text that ends in a line end, as formatRun's does. For "a\nb\n", at goes 0, 2, 4, and
    // 4 is the size, so the loop stops with two lines and no empty third one.
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The good file's lines, to be damaged one way in each case: a format 1 file, as the first
// games wrote them (no "way" line), which every later reader still takes.
std::vector<std::string> goodLines()
{
    std::vector<std::string> lines = linesOf(formatRun(titleRun()));
    lines[0] = "quillmoor-run 1";
    lines.erase(std::find(lines.begin(), lines.end(), "way 0"));
    return lines;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// Line numbers from 1, as messages give them.
std::string replaced(int number, const std::string& line)
{
    std::vector<std::string> lines = goodLines();
    lines[number - 1] = line;
    return joined(lines);
}

std::string removed(int number)
{
    std::vector<std::string> lines = goodLines();
    lines.erase(lines.begin() + (number - 1));
    return joined(lines);
}

std::string inserted(int before, const std::string& line)
{
    std::vector<std::string> lines = goodLines();
    lines.insert(lines.begin() + (before - 1), line);
    return joined(lines);
}

std::string swapped(int a, int b)
{
    std::vector<std::string> lines = goodLines();
    std::swap(lines[a - 1], lines[b - 1]);
    return joined(lines);
}

// Meant for counts up to the 17 good lines; beyond that resize would add empty lines instead of
// cutting.
std::string firstLines(int count)
{
    std::vector<std::string> lines = goodLines();
    lines.resize(count);
    return joined(lines);
}

// A format 2 file, as the game writes it now, with one line replaced.
std::string formatTwoWith(int number, const std::string& line)
{
    std::vector<std::string> lines = linesOf(formatRun(titleRun()));
    lines[number - 1] = line;
    return joined(lines);
}

// One spoilt text and the message it must earn.
struct DamageCase {
    const char* name;
    std::string text;
    // The start of the message: the line it names and what it says is wrong there.
    std::string message;
};

// The good file's lines: 1 format, 2-8 header, 9 inputs, 10-13 the inputs, 14 places,
// 15-17 the places of passes 0 to 2.
std::vector<DamageCase> damageCases()
{
    return {
        {"empty", "", "line 1: the file is empty"},
        {"another file's first line", replaced(1, "10 move 300 210"), "line 1: not a run file"},
        {"no format number", replaced(1, "quillmoor-run"), "line 1: \"quillmoor-run\" takes the format's number"},
        {"a later format", replaced(1, "quillmoor-run 3"), "line 1: format 3 is not one this game reads"},
        {"format 0", replaced(1, "quillmoor-run 0"), "line 1: format 0 is not one this game reads"},
        {"format 1 with a later key", inserted(9, "way 1"),
            "line 9: \"way\" is a key of format 2, not of this file's format 1"},
        {"format 2 without its key", replaced(1, "quillmoor-run 2"), "line 9: the header has no \"way\" line"},
        {"format 2, the way two", formatTwoWith(9, "way 2"), "line 9: \"way\" takes 0 or 1, not \"2\""},
        {"header missing", "quillmoor-run 1\ninputs\nplaces\n0 ship 1 2 3 4\n",
            "line 2: the header has no \"version\" line"},
        {"a key missing", removed(8), "line 8: the header has no \"guide\" line"},
        {"unknown key", inserted(5, "colour red"), "line 5: unknown header key \"colour\""},
        {"a key given twice", inserted(8, "speed 85"), "line 8: \"speed\" is given twice"},
        {"an empty header line", inserted(3, ""), "line 3: an empty line in the header"},
        {"a key with too many values", replaced(6, "lives_lost 0 1"), "line 6: \"lives_lost\" takes a count of lives"},
        {"cave out of the table", replaced(3, "cave 8 " + digest), "line 3: \"cave\" takes a cave's number from 1"},
        {"digest in capitals", replaced(3, "cave 3 " + std::string(64, 'A')),
            "line 3: \"cave\" takes the map's SHA-256"},
        {"digest too short", replaced(3, "cave 3 " + digest.substr(1)), "line 3: \"cave\" takes the map's SHA-256"},
        {"entered by a door", replaced(4, "entered door"), "line 4: \"entered\" takes title or sign, not \"door\""},
        {"negative passes", replaced(5, "passes -1"), "line 5: \"passes\" takes the exit's pass, not \"-1\""},
        {"passes with a letter", replaced(5, "passes 2x"), "line 5: \"passes\" takes the exit's pass"},
        {"passes past 32 bits", replaced(5, "passes 4294967298"), "line 5: \"passes\" takes the exit's pass"},
        {"no speed", replaced(7, "speed 0"), "line 7: \"speed\" takes a percent of full speed"},
        {"guide two", replaced(8, "guide 2"), "line 8: \"guide\" takes 0 or 1"},
        {"a version with a control character", replaced(2, "version 1.0\x1b[2J"),
            "line 2: \"version\" takes a version, not \"1.0\\x1b[2J\""},
        {"the file ends in the header", "quillmoor-run 1\nversion 1.0.0\n",
            "line 3: the file ends before its \"inputs\" line"},
        {"inputs out of order", swapped(11, 12), "line 12: pass -11 comes after pass 1"},
        {"an input after the exit", replaced(13, "3 release 612.5 140"),
            "line 13: an input in pass 3, after the exit's pass 2"},
        {"an unknown input", replaced(12, "1 press 612.5 140"), "line 12: unknown input \"press\""},
        {"an input's number mistyped", replaced(10, "-12 move 3o0 210"),
            "line 10: an input's X and Y are finite numbers, not \"3o0\""},
        {"an input not a number", replaced(10, "-12 move nan 210"), "line 10: an input's X and Y are finite numbers"},
        {"an input at infinity", replaced(10, "-12 move 300 inf"), "line 10: an input's X and Y are finite numbers"},
        {"an input's pass a fraction", replaced(10, "-12.5 move 300 210"),
            "line 10: an input's pass is a whole number"},
        {"an input short of a word", replaced(10, "-12 move 300"), "line 10: an input is \"PASS move|click|release"},
        {"the file ends in the inputs", firstLines(11), "line 12: the file ends before its \"places\" line"},
        {"a place missing a pass", removed(16), "line 16: the place of pass 1 is missing (this is pass 2)"},
        {"places out of order", swapped(16, 17), "line 16: the place of pass 1 is missing (this is pass 2)"},
        {"the places end early", removed(17), "line 17: the file ends before the place of pass 2"},
        {"no places at all", firstLines(14), "line 15: the file ends before the place of pass 0"},
        {"a place mistyped", replaced(15, "0 ship 0.25 -0.5 0.25 -0,5"),
            "line 15: a place's X, Y, HX and HY are finite numbers"},
        {"a place without its word", replaced(15, "0 0.25 -0.5 0.25 -0.5"),
            "line 15: a place is \"PASS ship X Y HX HY\""},
        {"trailing junk", joined(goodLines()) + "the end\n", "line 18: text after the last place (pass 2)"},
        {"a trailing empty line", joined(goodLines()) + "\n", "line 18: text after the last place (pass 2)"},
    };
}

TEST(RunFile, NamesTheLineAndWhatIsWrongInADamagedFile)
{
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        // The record starts out filled, with a version no case contains, so a reader that stored
        // fields as it went would be caught by the checks below.
        RunRecord run = titleRun();
        run.version = "kept";
        std::string error;
        EXPECT_FALSE(parseRun(c.text, run, error)) << c.text;
        // Compares only the start, so a case may leave out the message's tail. substr from 0 takes
        // what there is when the error is shorter, and the mismatch is then printed.
        EXPECT_EQ(error.substr(0, c.message.size()), c.message) << error;
        // A refused file changes nothing.
        EXPECT_EQ(run.version, "kept");
        EXPECT_EQ(run.places.size(), 3u);
    }
}

// ---- Files -----------------------------------------------------------------------------

TEST(RunFile, WritesAFileThatReadsBack)
{
    TempFolder folder;
    const std::string path = folder.file("cave3.run");
    std::string error;
    ASSERT_TRUE(writeRunFile(path, titleRun(), error)) << error;
    EXPECT_EQ(readFile(path), formatRun(titleRun()));
    RunRecord read;
    ASSERT_TRUE(readRunFile(path, read, error)) << error;
    expectSameRun(read, titleRun());
    // Nothing is left beside it.
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"cave3.run"});
}

// A record that would not read back is not written, and the file there stays whole.
TEST(RunFile, RefusesToWriteARunThatWouldNotReadBack)
{
    TempFolder folder;
    const std::string path = folder.file("cave3.run");
    // Not a run, and unlike anything the writer produces, so the comparison below shows whether
    // the refused write touched the file.
    writeFile(path, "an older run\n");
    struct Case {
        const char* name;
        RunRecord run;
        const char* problem;
    };
    // Still says 2 passes but has places for 0 and 1 only.
    RunRecord placeMissing = titleRun();
    placeMissing.places.pop_back();
    RunRecord lateInput = titleRun();
    // Pass 3 follows pass 2 in order, so the one thing wrong with this input is that it comes
    // after the exit.
    lateInput.inputs.push_back({3, RunInput::Kind::click, 1, 1});
    RunRecord notANumber = titleRun();
    notANumber.places[1].shipX = std::nanf("");
    RunRecord noDigest = titleRun();
    noDigest.mapSha256.clear();
    RunRecord spacedVersion = titleRun();
    spacedVersion.version = "1.0 beta";
    // The problems are the reader's own phrases, as in the damage cases: a refused write has to
    // explain itself in the same words.
    const Case cases[] = {
        {"a place missing", placeMissing, "the file ends before the place of pass 2"},
        {"an input after the exit", lateInput, "an input in pass 3"},
        {"a place not a number", notANumber, "finite numbers"},
        {"no digest", noDigest, "SHA-256"},
        {"a version of two words", spacedVersion, "\"version\" takes a version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(writeRunFile(path, c.run, error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // The message must also say which file was not written.
        EXPECT_NE(error.find("cave3.run"), std::string::npos) << error;
        EXPECT_EQ(readFile(path), "an older run\n");
    }
    std::string error;
    // The writer does not make missing folders. The wording is left open here; there only has to
    // be some.
    EXPECT_FALSE(writeRunFile(folder.file("no such folder/cave3.run"), titleRun(), error));
    EXPECT_NE(error, "");
}

TEST(RunFile, ReadsOnlyARegularFileOfBoundedSize)
{
    TempFolder folder;
    const std::string fifo = folder.file("pipe.run");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.file("folder.run"));
    // Sparse: the limit's worth of zeros costs no disk.
    const std::string huge = folder.file("huge.run");
    writeFile(huge, "");
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(huge, runReadLimit + 1);
    const std::string damaged = folder.file("damaged.run");
    writeFile(damaged, replaced(5, "passes two"));

    struct Case {
        const char* name;
        std::string path;
        std::string problem;
    };
    const Case cases[] = {
        {"missing", folder.file("missing.run"), "missing.run is not a run file"},
        {"a folder", folder.file("folder.run"), "folder.run is not a run file"},
        // Opening a pipe with no writer would block: it is never opened.
        {"a pipe", fifo, "pipe.run is not a run file"},
        {"too large", huge, "huge.run is larger than a run file can be"},
        {"damaged", damaged, "damaged.run: line 5: \"passes\" takes the exit's pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRecord run = titleRun();
        std::string error;
        EXPECT_FALSE(readRunFile(c.path, run, error));
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_EQ(run.places.size(), 3u);
    }

    // At the limit exactly, the file is read, and refused only for what it holds.
    std::filesystem::resize_file(huge, runReadLimit);
    RunRecord run;
    std::string error;
    // Together with the "too large" case this fixes the boundary: limit + 1 is refused for its
    // size, the limit itself only because its zeros are not a run's first line.
    EXPECT_FALSE(readRunFile(huge, run, error));
    EXPECT_NE(error.find("huge.run: line 1: not a run file"), std::string::npos) << error;
}

} // namespace
