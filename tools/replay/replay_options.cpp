/*
 * Turns the command line into a ReplayOptions, or prints one problem with the usage and gives an
 * exit status. parseOptions walks the arguments once, left to right, and hands counts, seeds and
 * sizes to small readers that take plain digits only. The first bad argument ends the walk, so the
 * options may be partly filled by then and count only when 0 is returned. Rules between options
 * are checked after the walk, so their order on the command line does not matter.
 */
#include "replay_options.h"

#include "game/numbers.h"
#include "platform/printable_text.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Returns the status instead of exiting, so that parseOptions can report and leave in one return
// statement.
int usage(const char* problem)
{
    std::fprintf(stderr,
        "quillmoor-replay: %s\n"
        "usage: quillmoor-replay [--script FILE] [--random SEED] [--frames N] [--trace FILE]\n"
        "                        [--shot F:FILE.png]... [--no-limit] [--timing FILE] [--sounds FILE]\n"
        "                        [--refresh HZ] [--pictures FILE] [--size WxH] [--real-clock]\n"
        "                        [--picture-timing FILE] [--speed PERCENT] [--record FILE]\n"
        "                        [--trace-guide] [--run FILE]... [--record-run FILE]... [--keep-runs]\n",
        problem);
    return 2;
}

// A whole number from 1, in digits alone: a count too large for a long is refused rather
// than taken as the largest one.
bool readCount(const char* text, long& value)
{
    // strtol by itself would accept leading spaces and a sign, so "+5" has to be refused here. The
    // empty string needs its own test, as its span and its length are both 0.
    if (!*text || std::strspn(text, "0123456789") != std::strlen(text))
        return false;
    // strtol sets errno on overflow but does not clear it, so an earlier error would make a good
    // number look too large.
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return errno == 0 && *end == '\0' && value >= 1;
}

// What a message quotes of an argument: its control characters written out.
std::string quoted(const std::string& argument)
{
    return "'" + printableText(argument) + "'";
}

// Unlike a count, a seed may be 0. The digits test keeps out "-1", which strtoull would wrap round
// to its largest value.
bool readSeed(const char* text, std::uint32_t& seed)
{
    if (!*text || std::strspn(text, "0123456789") != std::strlen(text))
        return false;
    errno = 0;
    const unsigned long long value = std::strtoull(text, nullptr, 10);
    // 4294967296 is refused here, since the cast below would turn it into 0.
    if (errno != 0 || value > 0xffffffffull)
        return false;
    seed = static_cast<std::uint32_t>(value);
    return true;
}

// "1024x768" is split at the first x into 1024 and 768; a second x lands in the height and fails
// its digits test.
bool readSize(const char* text, unsigned& width, unsigned& height)
{
    const char* x = std::strchr(text, 'x');
    if (!x)
        return false;
    long w = 0;
    long h = 0;
    const std::string across(text, x);
    // The limits are checked while the numbers are still long, and width and height are written
    // only when both have passed.
    if (!readCount(across.c_str(), w) || !readCount(x + 1, h) || w < 200 || h < 200 || w > 8192 || h > 8192)
        return false;
    width = static_cast<unsigned>(w);
    height = static_cast<unsigned>(h);
    return true;
}

} // namespace

int parseOptions(int argc, char** argv, ReplayOptions& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--no-limit") {
            options.noLimit = true;
        } else if (option == "--real-clock") {
            options.realClock = true;
        } else if (option == "--trace-guide") {
            options.traceGuide = true;
        } else if (option == "--keep-runs") {
            options.keepRuns = true;
        } else if (!hasValue) {
            // The options without a value are dealt with above, so from here on argv[i + 1] exists
            // and each ++i below stays in range. An unknown option in last place also ends here,
            // hence the wording.
            return usage(("missing value or unknown option: " + printableText(option)).c_str());
        } else if (option == "--script") {
            options.scriptPath = argv[++i];
        } else if (option == "--random") {
            std::uint32_t seed = 0;
            if (!readSeed(argv[++i], seed))
                return usage(("--random takes a seed from 0 to 4294967295, not " + quoted(argv[i])).c_str());
            options.randomSeed = seed;
        } else if (option == "--frames") {
            // As 0 is refused, passes stays at its default of 0 only when no count was given.
            if (!readCount(argv[++i], options.passes))
                return usage(
                    ("--frames takes a whole number from 1 to " + std::to_string(LONG_MAX) + ", not " + quoted(argv[i]))
                        .c_str());
        } else if (option == "--trace") {
            options.tracePath = argv[++i];
        } else if (option == "--timing") {
            options.timingPath = argv[++i];
        } else if (option == "--pictures") {
            options.picturesPath = argv[++i];
        } else if (option == "--picture-timing") {
            options.pictureTimingPath = argv[++i];
        } else if (option == "--refresh") {
            long hz = 0;
            if (!readCount(argv[++i], hz) || hz > 1000)
                return usage(
                    ("--refresh takes a whole number of pictures a second, 1 to 1000, not " + quoted(argv[i])).c_str());
            options.refresh = static_cast<double>(hz);
        } else if (option == "--size") {
            if (!readSize(argv[++i], options.width, options.height))
                return usage(("--size takes WIDTHxHEIGHT, each 200 to 8192 pixels, not " + quoted(argv[i])).c_str());
        } else if (option == "--speed") {
            const std::string value = argv[++i];
            const auto* end = std::end(rules::speedPercents);
            const auto* known = std::find_if(std::begin(rules::speedPercents), end,
                [&value](int percent) { return value == std::to_string(percent); });
            // The comparison is of text, so "085" is refused although its number is known.
            if (known == end)
                return usage(("--speed takes 100, 85, 70 or 50, not " + quoted(value)).c_str());
            options.speedPercent = *known;
        } else if (option == "--sounds") {
            options.soundsPath = argv[++i];
        } else if (option == "--record") {
            options.recordPath = argv[++i];
        } else if (option == "--run") {
            options.runPaths.push_back(argv[++i]);
        } else if (option == "--record-run") {
            options.recordRunPaths.push_back(argv[++i]);
        } else if (option == "--shot") {
            const std::string value = argv[++i];
            const auto colon = value.find(':');
            long pass = 0;
            // "12:out.png" gives pass 12 and the path out.png. Only the first colon divides, so
            // the path may hold others.
            if (colon == std::string::npos || colon + 1 == value.size()
                || !readCount(value.substr(0, colon).c_str(), pass))
                return usage(("--shot takes FRAME:FILE.png, FRAME from 1, not " + quoted(value)).c_str());
            // Shots add up, several to a pass if asked, as the run lists do; a repeated
            // single-valued option keeps its last value.
            options.shots.emplace(pass, value.substr(colon + 1));
        } else {
            return usage(("unknown option: " + printableText(option)).c_str());
        }
    }
    // A run is the whole of the input, in pixels of the 800 by 600 picture.
    const bool runsGiven = !options.runPaths.empty() || !options.recordRunPaths.empty();
    // randomSeed is tested for being present, not for its value, so seed 0 clashes too. Recording
    // a run may still be combined with a script or a seed.
    if (!options.runPaths.empty() && (!options.scriptPath.empty() || options.randomSeed))
        return usage("--run plays the run's inputs alone: no --script or --random");
    if (runsGiven && (options.width != 800 || options.height != 600))
        return usage("runs are played in a window of 800x600");
    return 0;
}
