/*
 * Reads replay scripts, hands their inputs out pass by pass, and writes events back as script
 * lines. parseReplayScript sends each line that is not blank or a comment through parseLine and
 * refuses a frame number lower than the one before. ScriptCursor relies on that order, since it
 * only moves forward through the inputs. scriptLine writes the form that parseLine reads, so the
 * event words and key names must agree between the two.
 */
#include "replay_script.h"

#include "platform/printable_text.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <sstream>

namespace {

// The largest distance from the window's corner a script's place may lie, either way.
constexpr double farthestCoordinate = 1e6;
// Must be kept equal to farthestCoordinate; it is spelled out because std::to_string would add six
// decimals to the message.
const char* const farthestText = "1000000";

bool readPass(const std::string& word, long& pass)
{
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    pass = std::strtol(word.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && pass >= 1;
}

// The two failures are kept apart so that parseLine can name the axis and the limits when a number
// is merely too large.
enum class Coordinate { read, notANumber, outOfRange };

Coordinate readCoordinate(const std::string& word, float& value)
{
    if (word.empty())
        return Coordinate::notANumber;
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(word.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12px" leaves end at the p. Words such
    // as "nan" and "inf" are read whole and are caught by isfinite below.
    if (*end != '\0' || end == word.c_str())
        return Coordinate::notANumber;
    // Far beyond any window, yet well within a float, whose conversion from a double it
    // cannot hold is undefined: the hook's speed would come out infinite.
    if (errno == ERANGE || !std::isfinite(parsed) || std::fabs(parsed) > farthestCoordinate)
        return Coordinate::outOfRange;
    value = static_cast<float>(parsed);
    return Coordinate::read;
}

// By InputKey.
const char* const keyNames[] = {"o", "up", "down", "left", "right"};

bool isBlankOrComment(const std::string& line)
{
    // The carriage return counts as blank so that an empty line ending in CR LF is skipped. A #
    // opens a comment only as the first visible character; after an event it is one more word.
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

// One event line, or an explanation of what is wrong with it.
bool parseLine(const std::string& line, ScriptedInput& input, std::string& problem)
{
    // Extraction splits at any white space, so a trailing carriage return does not stick to the
    // last word.
    std::istringstream words(line);
    std::string passWord, kind;
    words >> passWord >> kind;
    if (!readPass(passWord, input.pass)) {
        problem = "expected a frame number from 1 at the start, found \"" + printableText(passWord) + "\"";
        return false;
    }
    std::vector<std::string> rest;
    for (std::string word; words >> word;)
        rest.push_back(word);

    if (kind == "move" || kind == "click" || kind == "release") {
        input.event.kind = kind == "move" ? InputKind::move : kind == "click" ? InputKind::click : InputKind::release;
        if (rest.size() != 2) {
            problem = kind + " takes two numbers, X and Y";
            return false;
        }
        // On a bad Y the X has already been written, which does no harm as the caller drops the
        // input when this returns false.
        float* const axes[] = {&input.event.x, &input.event.y};
        for (int axis = 0; axis < 2; ++axis) {
            const Coordinate read = readCoordinate(rest[axis], *axes[axis]);
            if (read == Coordinate::notANumber) {
                problem = kind + " takes two numbers, X and Y";
                return false;
            }
            if (read == Coordinate::outOfRange) {
                problem = kind + "'s " + (axis == 0 ? "X" : "Y") + " " + printableText(rest[axis])
                    + " is out of range (window pixels from -" + farthestText + " to " + farthestText + ")";
                return false;
            }
        }
        return true;
    }
    if (kind == "key") {
        // The word count is tested inside the search, so a missing or extra word finds no name and
        // gets the same message as a wrong one.
        const auto named = std::find_if(std::begin(keyNames), std::end(keyNames),
            [&](const char* name) { return rest.size() == 1 && rest[0] == name; });
        if (named == std::end(keyNames)) {
            problem = "key takes one of o, up, down, left and right";
            return false;
        }
        // The position in keyNames is the key's value: "down" is at 2 and becomes InputKey 2.
        input.event = {InputKind::key, 0, 0, static_cast<InputKey>(named - std::begin(keyNames))};
        return true;
    }
    static const std::pair<const char*, InputKind> bare[] = {{"escape", InputKind::escape}, {"close", InputKind::close},
        {"blur", InputKind::blur}, {"focus", InputKind::focus}};
    const auto named = std::find_if(std::begin(bare), std::end(bare), [&](const auto& b) { return kind == b.first; });
    if (named != std::end(bare)) {
        input.event = {named->second};
        if (!rest.empty()) {
            problem = kind + " takes nothing after it";
            return false;
        }
        return true;
    }
    problem = "unknown event \"" + printableText(kind) + "\" (move, click, release, key, escape, close, blur or focus)";
    return false;
}

} // namespace

bool parseReplayScript(std::istream& in, ReplayScript& script, std::string& error)
{
    // Inputs from an earlier call are dropped. After a failure the script holds the lines read
    // before the bad one.
    script.inputs.clear();
    long lineNumber = 0;
    long lastPass = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before blank lines and comments are skipped, so that the number in a message
        // matches the file.
        ++lineNumber;
        if (isBlankOrComment(line))
            continue;
        ScriptedInput input{};
        std::string problem;
        if (!parseLine(line, input, problem)) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        // Equal frames are allowed and keep their order in the file: 3, 3, 5 is accepted, while a
        // 4 after the 5 is refused.
        if (input.pass < lastPass) {
            error = "line " + std::to_string(lineNumber) + ": frame " + std::to_string(input.pass)
                + " comes after frame " + std::to_string(lastPass);
            return false;
        }
        lastPass = input.pass;
        script.inputs.push_back(input);
    }
    return true;
}

// Must be called with rising pass numbers. With inputs at 3, 3 and 5, pass 3 appends two events,
// pass 4 none and pass 5 one.
void ScriptCursor::inputsFor(long pass, std::vector<InputEvent>& out)
{
    // Inputs of passes already gone by are dropped, not played late; left in place, one would stop
    // the loop below from ever reaching those after it.
    while (next < script.inputs.size() && script.inputs[next].pass < pass)
        ++next;
    while (next < script.inputs.size() && script.inputs[next].pass == pass)
        out.push_back(script.inputs[next++].event);
}

std::string scriptLine(long pass, const InputEvent& event)
{
    // Indexed by the value of InputKind, so the words must stand in the order of its enumerators.
    static const char* const names[] = {"move", "click", "escape", "close", "blur", "focus", "release", "key"};
    std::string line = std::to_string(pass) + " " + names[static_cast<int>(event.kind)];
    if (event.kind == InputKind::key)
        line += std::string(" ") + keyNames[static_cast<int>(event.key)];
    if (event.kind == InputKind::move || event.kind == InputKind::click || event.kind == InputKind::release) {
        char coordinates[64];
        // Nine significant digits are enough to bring any float back exactly, so a recorded place
        // replays unchanged. A click at 400, 300 in pass 12 becomes "12 click 400 300".
        std::snprintf(
            coordinates, sizeof coordinates, " %.9g %.9g", static_cast<double>(event.x), static_cast<double>(event.y));
        line += coordinates;
    }
    return line + "\n";
}
