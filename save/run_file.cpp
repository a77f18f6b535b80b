/*
 * Turns a recorded run into line-based text and back, and reads and writes that text as a file.
 * The text has a format line, a header of keys closed by "inputs", the inputs in pass order closed
 * by "places", and one place per pass. One Reader goes through a function for each part in that
 * order, so the header's exit pass is known when inputs and places are checked against it. Parsing
 * stops at the first fault with a message that gives its line, and the caller's record changes
 * only after a complete parse. Writing parses its own text first, so that a record the reader
 * would refuse never replaces a file.
 */
#include "save/run_file.h"

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/printable_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

const char* const formatWord = "quillmoor-run";

// The header's keys, in the order the writer gives them; the reader takes them in any
// order, each once.
enum HeaderKey { versionKey, caveKey, enteredKey, passesKey, livesLostKey, speedKey, guideKey, wayKey, headerKeys };
// The four key tables are indexed by HeaderKey, and headerKeys is their length. A new key goes
// before headerKeys and needs an entry at the same position in each table.
const char* const keyNames[headerKeys]
    = {"version", "cave", "entered", "passes", "lives_lost", "speed", "guide", "way"};
// What each key's line holds after its name, for the message when it holds something else.
const char* const keyValues[headerKeys] = {"a version", "a cave number and the SHA-256 of its map", "title or sign",
    "the exit's pass", "a count of lives", "a percent of full speed", "0 or 1", "0 or 1"};
// How many words follow the key's name. readHeader checks this count before readHeaderValue
// indexes the words, so "cave" with 2 is what makes words[2] exist there.
const std::size_t keyFields[headerKeys] = {1, 2, 1, 1, 1, 1, 1, 1};
// The format each key first appears in: a file of an earlier format has no such line.
const int keySince[headerKeys] = {1, 1, 1, 1, 1, 1, 1, 2};

// The message for a bad cave number in readHeaderValue spells out "1 to 7", so it has to change
// along with these two.
const std::int32_t firstCave = 1;
const std::int32_t lastCave = 7;
// A SHA-256 digest is 32 bytes, written as two hexadecimal digits each.
const std::size_t digestDigits = 64;
// Quoted words are cut to this many characters: a message names the place, not the damage.
const std::size_t longestQuote = 32;

// These words have to match the ones readInputs compares against, or a written run would not read
// back.
const char* kindName(RunInput::Kind kind)
{
    switch (kind) {
    case RunInput::Kind::move:
        return "move";
    case RunInput::Kind::click:
        return "click";
    case RunInput::Kind::release:
        return "release";
    }
    // Reached only when kind holds none of the three enumerators.
    return "move";
}

// Nine significant digits tell every float from its neighbours, so the text reads back to
// the same bits; negative zero keeps its sign.
void appendFloat(std::string& text, float value)
{
    // The longest finite result has a sign, nine digits, a point and an exponent such as e-38: 15
    // characters and the terminator. For example, 0.1f becomes 0.100000001. Infinity and NaN come
    // out as words that readFloat refuses.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
    text += digits;
}

// The cut counts bytes of the raw word, before printableText sees it: a word of 40 bytes shows its
// first 32 and then "..." inside the quotes.
std::string quoted(std::string_view word)
{
    const bool cut = word.size() > longestQuote;
    std::string shown(word.substr(0, longestQuote));
    return "\"" + printableText(shown) + (cut ? "...\"" : "\"");
}

// The text line by line, each without its line end ("\n", or "\r\n" as an editor may leave
// it). A final line end ends the last line; it does not start another.
class Lines {
public:
    // Keeps only a view, as do the lines and words taken from it, so the text must outlive them.
    explicit Lines(std::string_view text) : rest(text) {}

    bool next(std::string_view& line)
    {
        // For "a\nb\n" the calls give "a", then "b", then false with lineNumber() at 3. The ended
        // flag lets the number step past the last line once, however often next is called
        // afterwards.
        if (rest.empty()) {
            if (!ended)
                ++number;
            ended = true;
            return false;
        }
        const std::size_t end = rest.find('\n');
        // Without a further '\n', end is npos and substr takes all that is left, so a last line
        // with no line end is still given.
        line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Only one '\r' goes; a second one stays in the line as part of its last word.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ++number;
        return true;
    }

    // The line last given, or the one after the last at the end.
    int lineNumber() const { return number; }

private:
    std::string_view rest;
    int number = 0;
    bool ended = false;
};

// A line's words, split at spaces and tabs.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    // Runs of blanks count as one separator, and blanks at either end give no word. An empty or
    // blank line therefore gives an empty list, which callers must check before using words[0].
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
            ++at;
        const std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t')
            ++at;
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

// The whole word must be the number: "12x" stops before the end and "3000000000" does not fit 32
// bits, so both fail, as do an empty word and a leading '+'. A minus sign is accepted, so callers
// check the range themselves. After false, value may already have changed, as with "12x", and must
// not be used.
bool readInteger(std::string_view word, std::int32_t& value)
{
    const char* end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

// A finite float in the writer's form or any other decimal form; no infinity, no NaN.
bool readFloat(std::string_view word, float& value)
{
    // from_chars itself accepts "inf" and "nan", hence the isfinite test. Reading into a local
    // leaves value alone on failure.
    const char* end = word.data() + word.size();
    float read = 0;
    const auto result = std::from_chars(word.data(), end, read, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// Upper-case digits are refused, so a digest has just one spelling.
bool isDigest(std::string_view word)
{
    if (word.size() != digestDigits)
        return false;
    for (const char c : word) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// A version is one word of printable ASCII.
bool isVersion(std::string_view word)
{
    // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
    // unsigned they fail the second. A blank has to be refused because wordsOf would split the
    // version there.
    for (const char c : word) {
        if (c <= ' ' || c > '~')
            return false;
    }
    return !word.empty();
}

// The parse under way: where it is and what it found.
struct Reader {
    Lines lines;
    // The caller's string, which must outlive the Reader; only fail writes to it.
    std::string& error;

    // Returns false so that a check can report and leave in one statement. The line named is the
    // one last taken from lines, so fail must be called before the next one is read.
    bool fail(const std::string& what)
    {
        error = "line " + std::to_string(lines.lineNumber()) + ": " + what;
        return false;
    }
};

// The leading word is checked before the number, so that some other kind of file is told apart
// from a run in a format outside the range. format is set only when the line is accepted.
bool readFirstLine(Reader& reader, int& format)
{
    std::string_view line;
    if (!reader.lines.next(line))
        return reader.fail("the file is empty, not a run");
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty() || words[0] != formatWord)
        return reader.fail("not a run file: it does not start with \"" + std::string(formatWord) + " "
            + std::to_string(runFormat) + "\"");
    std::int32_t number = 0;
    if (words.size() != 2 || !readInteger(words[1], number))
        return reader.fail("\"" + std::string(formatWord) + "\" takes the format's number");
    if (number < firstRunFormat || number > runFormat)
        return reader.fail("format " + std::to_string(number) + " is not one this game reads (it reads formats "
            + std::to_string(firstRunFormat) + " to " + std::to_string(runFormat) + ")");
    format = number;
    return true;
}

// Expects words to hold the key's name and exactly the number of values keyFields gives. It sets
// only the fields of its own key, and only after their checks pass.
bool readHeaderValue(Reader& reader, HeaderKey key, const std::vector<std::string_view>& words, RunRecord& run)
{
    const std::string_view value = words[1];
    const auto wrong = [&reader, key, &value]() {
        return reader.fail("\"" + std::string(keyNames[key]) + "\" takes " + keyValues[key] + ", not " + quoted(value));
    };
    std::int32_t number = 0;
    switch (key) {
    case versionKey:
        if (!isVersion(value))
            return wrong();
        run.version = std::string(value);
        return true;
    case caveKey:
        // The range tests run only if readInteger succeeded, so number is never compared after a
        // failed read.
        if (!readInteger(value, number) || number < firstCave || number > lastCave)
            return reader.fail("\"cave\" takes a cave's number from 1 to 7, not " + quoted(value));
        if (!isDigest(words[2]))
            return reader.fail(
                "\"cave\" takes the map's SHA-256 as 64 lower-case hexadecimal digits, not " + quoted(words[2]));
        run.cave = number;
        run.mapSha256 = std::string(words[2]);
        return true;
    case enteredKey:
        if (value != "title" && value != "sign")
            return wrong();
        run.entered = value == "title" ? RunEntry::title : RunEntry::sign;
        return true;
    case passesKey:
        // Negative counts must stop here: readInputs and readPlaces use passes as their bound, and
        // readPlaces converts it to an unsigned size.
        if (!readInteger(value, number) || number < 0)
            return wrong();
        run.passes = number;
        return true;
    case livesLostKey:
        if (!readInteger(value, number) || number < 0)
            return wrong();
        run.livesLost = number;
        return true;
    case speedKey:
        if (!readInteger(value, number) || number < 1 || number > 100)
            return wrong();
        run.speed = number;
        return true;
    case guideKey:
        if (value != "0" && value != "1")
            return wrong();
        run.guide = value == "1";
        return true;
    case wayKey:
        if (value != "0" && value != "1")
            return wrong();
        run.wayShown = value == "1";
        return true;
    // The count, not a key; readHeader reports an unknown word before it could arrive here. It is
    // listed so that the switch names every enumerator.
    case headerKeys:
        break;
    }
    return false;
}

// The header, up to and with its "inputs" line.
bool readHeader(Reader& reader, int format, RunRecord& run)
{
    bool given[headerKeys] = {};
    std::string_view line;
    while (reader.lines.next(line)) {
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.empty())
            return reader.fail("an empty line in the header");
        if (words[0] == "inputs") {
            if (words.size() != 1)
                return reader.fail("\"inputs\" stands alone on its line");
            // Completeness can be judged only now, since the keys come in any order. A format 1
            // file passes without "way", whose keySince is 2, and wayShown then keeps the value a
            // new RunRecord has.
            for (int key = 0; key < headerKeys; ++key) {
                if (!given[key] && keySince[key] <= format)
                    return reader.fail("the header has no \"" + std::string(keyNames[key]) + "\" line");
            }
            return true;
        }
        // Ends at headerKeys when no name matches, which must be ruled out before key indexes any
        // table.
        int key = 0;
        while (key < headerKeys && words[0] != keyNames[key])
            ++key;
        if (key == headerKeys)
            return reader.fail("unknown header key " + quoted(words[0]));
        if (keySince[key] > format)
            return reader.fail("\"" + std::string(keyNames[key]) + "\" is a key of format "
                + std::to_string(keySince[key]) + ", not of this file's format " + std::to_string(format));
        if (given[key])
            return reader.fail("\"" + std::string(keyNames[key]) + "\" is given twice");
        if (words.size() != keyFields[key] + 1)
            return reader.fail("\"" + std::string(keyNames[key]) + "\" takes " + keyValues[key]);
        if (!readHeaderValue(reader, static_cast<HeaderKey>(key), words, run))
            return false;
        given[key] = true;
    }
    return reader.fail("the file ends before its \"inputs\" line");
}

// The inputs, up to and with the "places" line.
bool readInputs(Reader& reader, RunRecord& run)
{
    std::string_view line;
    while (reader.lines.next(line)) {
        const std::vector<std::string_view> words = wordsOf(line);
        // Tested before the word count, since "places" alone would otherwise be refused as a
        // malformed input. An empty line has no words and is refused by the next check.
        if (words.size() == 1 && words[0] == "places")
            return true;
        if (words.size() != 4)
            return reader.fail("an input is \"PASS move|click|release X Y\", not " + quoted(line));
        RunInput input;
        if (!readInteger(words[0], input.pass))
            return reader.fail("an input's pass is a whole number, not " + quoted(words[0]));
        // Equal passes are allowed, as one pass can hold several inputs: 5, 5, 7 is accepted,
        // while 5, 4 is refused.
        if (!run.inputs.empty() && input.pass < run.inputs.back().pass)
            return reader.fail("pass " + std::to_string(input.pass) + " comes after pass "
                + std::to_string(run.inputs.back().pass) + ": the inputs are in pass order");
        // run.passes is already set, because readHeader accepts no header without it.
        if (input.pass > run.passes)
            return reader.fail("an input in pass " + std::to_string(input.pass) + ", after the exit's pass "
                + std::to_string(run.passes));
        if (words[1] == "move")
            input.kind = RunInput::Kind::move;
        else if (words[1] == "click")
            input.kind = RunInput::Kind::click;
        else if (words[1] == "release")
            input.kind = RunInput::Kind::release;
        else
            return reader.fail("unknown input " + quoted(words[1]) + " (move, click or release)");
        if (!readFloat(words[2], input.x) || !readFloat(words[3], input.y))
            return reader.fail(
                "an input's X and Y are finite numbers, not " + quoted(words[2]) + " " + quoted(words[3]));
        run.inputs.push_back(input);
    }
    return reader.fail("the file ends before its \"places\" line");
}

// One place a line for every pass from 0 to the exit's, in order, and nothing after.
bool readPlaces(Reader& reader, RunRecord& run)
{
    std::string_view line;
    while (reader.lines.next(line)) {
        // The places read so far number the next one: with two stored, passes 0 and 1 are done and
        // pass 2 must follow.
        const std::int32_t expected = static_cast<std::int32_t>(run.places.size());
        // With passes at 2, the places are 0, 1 and 2. Once three are stored, any further line is
        // refused, even an empty one.
        if (run.places.size() > static_cast<std::size_t>(run.passes))
            return reader.fail("text after the last place (pass " + std::to_string(run.passes) + "): " + quoted(line));
        const std::vector<std::string_view> words = wordsOf(line);
        if (words.size() != 6 || words[1] != "ship")
            return reader.fail("a place is \"PASS ship X Y HX HY\", not " + quoted(line));
        std::int32_t pass = 0;
        if (!readInteger(words[0], pass))
            return reader.fail("a place's pass is a whole number, not " + quoted(words[0]));
        // Catches a skipped pass and a repeated one alike, so a place's index in run.places is its
        // pass.
        if (pass != expected)
            return reader.fail("the place of pass " + std::to_string(expected) + " is missing (this is pass "
                + std::to_string(pass) + ")");
        RunPlace place;
        if (!readFloat(words[2], place.shipX) || !readFloat(words[3], place.shipY) || !readFloat(words[4], place.hookX)
            || !readFloat(words[5], place.hookY))
            return reader.fail("a place's X, Y, HX and HY are finite numbers");
        run.places.push_back(place);
    }
    // The conversion comes before the addition, so the largest 32-bit pass does not overflow.
    if (run.places.size() != static_cast<std::size_t>(run.passes) + 1)
        return reader.fail("the file ends before the place of pass " + std::to_string(run.places.size())
            + " (the places run to the exit's pass, " + std::to_string(run.passes) + ")");
    return true;
}

} // namespace

// Writes the current format whatever format the record was read from, and checks nothing itself;
// writeRunFile finds out whether the result is readable.
std::string formatRun(const RunRecord& run)
{
    std::string text;
    // An estimate of 64 characters a line and 256 for the header, which saves regrowing the
    // string; longer text still fits, as the string grows.
    text.reserve(64 * (run.places.size() + run.inputs.size()) + 256);
    text += std::string(formatWord) + " " + std::to_string(runFormat) + "\n";
    text += "version " + run.version + "\n";
    text += "cave " + std::to_string(run.cave) + " " + run.mapSha256 + "\n";
    text += std::string("entered ") + (run.entered == RunEntry::title ? "title" : "sign") + "\n";
    text += "passes " + std::to_string(run.passes) + "\n";
    text += "lives_lost " + std::to_string(run.livesLost) + "\n";
    text += "speed " + std::to_string(run.speed) + "\n";
    text += std::string("guide ") + (run.guide ? "1" : "0") + "\n";
    text += std::string("way ") + (run.wayShown ? "1" : "0") + "\n";
    text += "inputs\n";
    for (const RunInput& input : run.inputs) {
        text += std::to_string(input.pass) + " " + kindName(input.kind) + " ";
        appendFloat(text, input.x);
        text += " ";
        appendFloat(text, input.y);
        text += "\n";
    }
    text += "places\n";
    // The pass written is the index, so the order is right by construction, but the number of
    // places has to be run.passes + 1 for readPlaces to accept it.
    for (std::size_t pass = 0; pass < run.places.size(); ++pass) {
        const RunPlace& place = run.places[pass];
        text += std::to_string(pass) + " ship ";
        for (const float value : {place.shipX, place.shipY, place.hookX}) {
            appendFloat(text, value);
            text += " ";
        }
        appendFloat(text, place.hookY);
        text += "\n";
    }
    return text;
}

bool parseRun(std::string_view text, RunRecord& run, std::string& error)
{
    // Filled in place of run, so that a fault halfway through leaves the caller's record as it
    // was.
    RunRecord read;
    Reader reader{Lines(text), error};
    int format = runFormat;
    // The || chain stops at the first part that fails, which keeps that part's message in error.
    // The order is fixed: each call carries on at the line where the one before it stopped.
    if (!readFirstLine(reader, format) || !readHeader(reader, format, read) || !readInputs(reader, read)
        || !readPlaces(reader, read))
        return false;
    run = std::move(read);
    return true;
}

bool readRunFile(const std::string& path, RunRecord& run, std::string& error)
{
    const std::string name = printableText(path);
    // Only a plain file is read: a pipe or a device could block or never end.
    std::error_code ignored;
    // The overload with an error code does not throw; a path that cannot be examined gives false
    // and the same message as a missing file.
    if (!std::filesystem::is_regular_file(filesystemPath(path), ignored)) {
        error = name + " is not a run file (no such file, or not a regular one)";
        return false;
    }
    std::FILE* file = openFile(path, "rb");
    if (!file) {
        error = "cannot open " + name + ": " + std::strerror(errno);
        return false;
    }
    // Read in pieces up to one byte over the limit, which tells a file that is too large
    // from one that just fits, without setting aside the limit's worth for a small file.
    std::string text;
    char piece[64 * 1024];
    std::size_t read = 0;
    do {
        // A short count means the end or an error, so it ends the loop. A file of exactly 65536
        // bytes fills one piece and needs a second read, which returns 0.
        read = std::fread(piece, 1, sizeof piece, file);
        // The loop goes on only while text is within the limit, so the subtraction leaves at least
        // 1 and cannot wrap. The text stops at runReadLimit + 1 bytes at most.
        text.append(piece, std::min(read, runReadLimit + 1 - text.size()));
    } while (read == sizeof piece && text.size() <= runReadLimit);
    // Has to be asked before fclose, after which the stream may not be used. Without it, a read
    // error would pass for the end of a shorter file.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "cannot read " + name;
        return false;
    }
    if (text.size() > runReadLimit) {
        error = name + " is larger than a run file can be (" + std::to_string(runReadLimit) + " bytes)";
        return false;
    }
    if (!parseRun(text, run, error)) {
        error = name + ": " + error;
        return false;
    }
    return true;
}

bool writeRunFile(const std::string& path, const RunRecord& run, std::string& error)
{
    const std::string text = formatRun(run);
    RunRecord readBack;
    // Stops a record with, say, a number that is not finite, a blank in its version or too few
    // places while the file at path is still untouched. It tests that the text parses, and does
    // not compare readBack with run.
    if (!parseRun(text, readBack, error)) {
        error = "the run for " + printableText(path) + " would not read back: " + error;
        return false;
    }
    return replaceFileAtomically(path, text, &error);
}
