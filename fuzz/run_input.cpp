/*
 * Feeds any bytes to parseRun and returns a description of the first rule found broken, or an
 * empty string. The record starts out filled with unlikely values: after a refusal they must all
 * still be there, and the error must name a plausible line. An accepted run is first checked by
 * itself in promiseBroken, then written, read into a second filled record, compared bit for bit
 * and written once more.
 */
#include "run_input.h"

#include "save/run_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A record no text produces by accident, so that a refused text that touched it shows.
RunRecord untouchedRecord()
{
    RunRecord run;
    run.version = "untouched";
    run.cave = 6;
    run.mapSha256 = std::string(64, 'e');
    run.entered = RunEntry::sign;
    run.passes = 2;
    run.livesLost = 3;
    run.speed = 70;
    run.guide = false;
    // Minus zero equals plain zero under ==, and 1e-40f is below the smallest normal float, so a
    // change to either shows only when the bits are compared.
    run.inputs = {{-3, RunInput::Kind::release, -0.0f, 1e-40f}};
    run.places = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    return run;
}

// Compares the bytes because == would take -0.0 for 0.0 and would find a NaN different from
// itself.
bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool samePlace(const RunPlace& a, const RunPlace& b)
{
    return sameBits(a.shipX, b.shipX) && sameBits(a.shipY, b.shipY) && sameBits(a.hookX, b.hookX)
        && sameBits(a.hookY, b.hookY);
}

bool sameInput(const RunInput& a, const RunInput& b)
{
    return a.pass == b.pass && a.kind == b.kind && sameBits(a.x, b.x) && sameBits(a.y, b.y);
}

// The four-iterator std::equal also compares lengths, so lists of different sizes are unequal and
// neither is read past its end.
bool sameRun(const RunRecord& a, const RunRecord& b)
{
    return a.version == b.version && a.cave == b.cave && a.mapSha256 == b.mapSha256 && a.entered == b.entered
        && a.passes == b.passes && a.livesLost == b.livesLost && a.speed == b.speed && a.guide == b.guide
        && std::equal(a.inputs.begin(), a.inputs.end(), b.inputs.begin(), b.inputs.end(), sameInput)
        && std::equal(a.places.begin(), a.places.end(), b.places.begin(), b.places.end(), samePlace);
}

// The lines a reader counts: every line end ends one, and text after the last is one more.
long linesIn(const std::string& text)
{
    const long ends = static_cast<long>(std::count(text.begin(), text.end(), '\n'));
    // "a\nb" has one line end and text after it, so 2; "a\n" gives 1 and an empty text 0. The
    // empty test comes first because back() needs a character.
    return ends + (text.empty() || text.back() == '\n' ? 0 : 1);
}

std::string promiseBroken(const RunRecord& run)
{
    // Pass 0 has a place too: an exit at pass 2 needs three.
    if (run.places.size() != static_cast<std::size_t>(run.passes) + 1)
        return "taken with " + std::to_string(run.places.size()) + " places for exit pass "
            + std::to_string(run.passes);
    for (std::size_t i = 0; i < run.inputs.size(); ++i) {
        const RunInput& input = run.inputs[i];
        // Several inputs may share a pass: 3, 3, 5 is in order for an exit at pass 5, while 3, 2
        // is not.
        if (input.pass > run.passes || (i > 0 && input.pass < run.inputs[i - 1].pass))
            return "taken with an input out of order, in pass " + std::to_string(input.pass);
        if (!std::isfinite(input.x) || !std::isfinite(input.y))
            return "taken with an input that is not finite";
    }
    for (const RunPlace& place : run.places) {
        if (!std::isfinite(place.shipX) || !std::isfinite(place.shipY) || !std::isfinite(place.hookX)
            || !std::isfinite(place.hookY))
            return "taken with a place that is not finite";
    }
    if (run.cave < 1 || run.cave > 7 || run.mapSha256.size() != 64)
        return "taken with cave " + std::to_string(run.cave) + " and a digest of "
            + std::to_string(run.mapSha256.size()) + " digits";
    return {};
}

} // namespace

std::string checkRunReader(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    RunRecord run = untouchedRecord();
    std::string error;
    if (!parseRun(text, run, error)) {
        if (!sameRun(run, untouchedRecord()))
            return "refused (" + error + ") but changed the record";
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the error begins with "line ".
        if (error.rfind("line ", 0) != 0)
            return "refused without naming a line: " + error;
        // Skips the five characters of "line "; atol stops at the first non-digit, and gives 0
        // when no number follows, which the next test turns down.
        const long line = std::atol(error.c_str() + 5);
        if (line < 1 || line > linesIn(text) + 1)
            return "refused naming line " + std::to_string(line) + " of " + std::to_string(linesIn(text)) + ": "
                + error;
        return {};
    }
    const std::string broken = promiseBroken(run);
    if (!broken.empty())
        return broken;

    const std::string written = formatRun(run);
    // Starts from the filler and not from a copy of run, so nothing carried over from the first
    // reading can hide a loss.
    RunRecord again = untouchedRecord();
    if (!parseRun(written, again, error))
        return "written back, it is refused: " + error;
    if (!sameRun(again, run))
        return "written back, it reads back otherwise";
    // The records already agree here, so differing texts mean that formatRun's output depends on
    // something sameRun does not compare.
    if (formatRun(again) != written)
        return "written twice, the texts differ";
    return {};
}
