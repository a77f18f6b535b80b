#include "app/best_run_keeper.h"

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/sha256.h"
#include "platform/thread_priority.h"

#include <cstdio>
#include <filesystem>
#include <utility>

BestRunKeeper::BestRunKeeper(std::string folder, bool keep, std::string version)
    : folder(std::move(folder)),
      keeping(keep),
      recorder(std::move(version), 100, true, {})
{}

BestRunKeeper::~BestRunKeeper()
{
    // The game is ending: nobody will see what is still to be read, but a run being written
    // is finished.
    stopping = true;
    finish();
}

void BestRunKeeper::startReading()
{
    if (reader.joinable() || readDone || folder.empty())
        return;
    reader = std::thread([this] {
        // Only the clock and the ghost wait for it, and not before a cave is played: it must
        // never take a core from a pass.
        giveWayToOtherThreads();
        readAll();
    });
}

namespace {

// The caves the folder holds any run of (caveN.run, or one kept aside as caveN.*.run): only
// their maps need their digest before a run reaches an exit.
std::array<bool, caveCount> cavesWithRuns(const std::string& folder)
{
    std::array<bool, caveCount> held{};
    std::error_code error;
    for (std::filesystem::directory_iterator entry(filesystemPath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = utf8Path(entry->path().filename());
        for (int cave = 1; cave <= caveCount; ++cave) {
            const std::string prefix = "cave" + std::to_string(cave) + ".";
            if (name.size() >= prefix.size() + 3 && name.compare(0, prefix.size(), prefix) == 0
                && name.compare(name.size() - 4, 4, ".run") == 0)
                held[static_cast<std::size_t>(cave - 1)] = true;
        }
    }
    return held;
}

// The digest of a cave's map as runs name it; empty when the map cannot be read.
std::string mapDigest(std::size_t row)
{
    std::string digest, error;
    if (!sha256OfFile(resourcePath(std::string(levelImages[row].map) + ".png"), digest, error))
        digest.clear();
    return digest;
}

} // namespace

void BestRunKeeper::readAll()
{
    std::vector<std::string> messages;
    // A player with no runs kept costs no digest at all: the seven maps are 18 MB.
    const std::array<bool, caveCount> withRuns = cavesWithRuns(folder);
    for (std::size_t row = 0; row < caveCount; ++row) {
        // Nobody will see what is read after the game has begun to end.
        if (stopping)
            return;
        if (!withRuns[row])
            continue;
        const std::string digest = mapDigest(row);
        // A cave whose map cannot be read has no best to show: its runs are left alone.
        // A keeper that keeps nothing (the replay tool without --keep-runs) moves nothing aside.
        const KeptBest best
            = digest.empty() ? KeptBest() : readBestRun(folder, static_cast<int>(row) + 1, digest, messages, keeping);
        const std::lock_guard<std::mutex> held(lock);
        digests[row] = digest;
        // A run kept meanwhile is newer than what was read.
        KeptBest& shown = bests[row];
        if (shown.state != KeptBest::State::current)
            shown = best;
    }
    for (const std::string& message : messages)
        std::fprintf(stderr, "quillmoor: %s\n", message.c_str());
    readDone = true;
}

void BestRunKeeper::afterPass(const std::vector<InputEvent>& inputs, const GameState& state, std::int32_t speedPercent,
    bool guideShown, bool wayShown)
{
    recorder.setAssists(speedPercent, guideShown, wayShown);
    recorder.afterPass(++passes, inputs, state);
    for (RunRecord& run : recorder.takeRuns())
        keep(std::move(run));
}

void BestRunKeeper::keep(RunRecord run)
{
    // What was read must be in before the run is set against it; the reading is long done
    // by the time a cave is played to its exit.
    if (reader.joinable())
        reader.join();
    const std::size_t row = static_cast<std::size_t>(run.cave - 1);
    KeptBest before;
    std::optional<std::string> digest;
    {
        const std::lock_guard<std::mutex> held(lock);
        digest = digests[row];
        before = bests[row];
    }
    finished = {run.cave, run.passes, clockBest(before), false};
    // A map known to be unreadable: a run of it could not name the map it was played in.
    if ((digest && digest->empty()) || folder.empty())
        return;
    const bool faster = before.state != KeptBest::State::current || run.passes < before.run.passes;
    finished.newBest = faster;
    if (!faster)
        return;
    {
        const std::lock_guard<std::mutex> held(lock);
        bests[row] = {KeptBest::State::current, run};
    }
    if (!keeping)
        return;
    if (writer.joinable())
        writer.join();
    writer = std::thread([this, run = std::move(run), before, digest, row]() mutable {
        // A cave with no run kept before has its map's digest made here, off the pass.
        run.mapSha256 = digest ? *digest : mapDigest(row);
        KeptBest best = before;
        std::vector<std::string> messages;
        std::string error = "its cave's map cannot be read";
        const KeepOutcome outcome
            = run.mapSha256.empty() ? KeepOutcome::failed : keepIfFaster(folder, run, best, messages, error);
        for (const std::string& message : messages)
            std::fprintf(stderr, "quillmoor: %s\n", message.c_str());
        if (outcome == KeepOutcome::failed)
            std::fprintf(stderr, "quillmoor: the best run of cave %d is not kept: %s\n", run.cave, error.c_str());
        const std::lock_guard<std::mutex> held(lock);
        digests[row] = run.mapSha256;
        // What the file holds now: the run, or a faster one another game kept; a run that
        // could not be kept is no best.
        bests[row] = outcome == KeepOutcome::failed ? before : best;
    });
}

KeptBest BestRunKeeper::best(int cave)
{
    const std::lock_guard<std::mutex> held(lock);
    return bests[static_cast<std::size_t>(cave - 1)];
}

caveClock::ClockPicture BestRunKeeper::clock(const GameState& state, const Picture& shown)
{
    caveClock::ClockPicture clock;
    clock.shown = shown.kind == PictureKind::play;
    if (!clock.shown)
        return clock;
    const int cave = runRules::caveOf(state);
    clock.cavePass = state.cavePass;
    clock.best = clockBest(best(cave));
    clock.finished
        = shown.sign == SignKind::levelComplete && finished.cave == cave && finished.passes == state.cavePass;
    if (clock.finished) {
        clock.measuredBy = finished.measuredBy;
        clock.newBest = finished.newBest;
    }
    return clock;
}

std::optional<RunPlace> BestRunKeeper::ghost(const GameState& state, float blend, bool shown, const FoundCaves& found)
{
    const int cave = runRules::caveOf(state);
    if (!shown || !found.has(cave))
        return std::nullopt;
    const std::lock_guard<std::mutex> held(lock);
    return bestGhostPlace(bests[static_cast<std::size_t>(cave - 1)], state, blend);
}

std::optional<RunPlace> bestGhostPlace(const KeptBest& best, const GameState& state, float blend)
{
    if (best.state == KeptBest::State::none || state.phase.mode != Mode::play || state.phase.course != Course::playing
        || state.cavePass < 0 || best.run.cave != runRules::caveOf(state))
        return std::nullopt;
    const std::size_t pass = static_cast<std::size_t>(state.cavePass);
    if (pass >= best.run.places.size())
        return std::nullopt;
    const RunPlace& now = best.run.places[pass];
    if (pass == 0)
        return now;
    const RunPlace& before = best.run.places[pass - 1];
    const auto between = [blend](float a, float b) { return a + (b - a) * blend; };
    return RunPlace{between(before.shipX, now.shipX), between(before.shipY, now.shipY),
        between(before.hookX, now.hookX), between(before.hookY, now.hookY)};
}

void BestRunKeeper::finish()
{
    if (reader.joinable())
        reader.join();
    if (writer.joinable())
        writer.join();
}

caveClock::Best clockBest(const KeptBest& kept)
{
    caveClock::Best best;
    if (kept.state == KeptBest::State::none)
        return best;
    best.kind
        = kept.state == KeptBest::State::current ? caveClock::Best::Kind::current : caveClock::Best::Kind::olderCave;
    best.passes = kept.run.passes;
    best.speedPercent = kept.run.speed;
    best.guide = kept.run.guide;
    best.wayShown = kept.run.wayShown;
    return best;
}
