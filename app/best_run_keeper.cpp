#include "app/best_run_keeper.h"

#include "platform/paths.h"
#include "platform/sha256.h"

#include <cstdio>
#include <utility>

BestRunKeeper::BestRunKeeper(std::string folder, bool keep, std::string version)
    : folder(std::move(folder)),
      keeping(keep),
      recorder(std::move(version), 100, true, {})
{}

BestRunKeeper::~BestRunKeeper()
{
    finish();
}

void BestRunKeeper::startReading()
{
    if (reader.joinable() || readDone || folder.empty())
        return;
    reader = std::thread([this] { readAll(); });
}

void BestRunKeeper::readAll()
{
    std::vector<std::string> messages;
    for (int row = 0; row < caveCount; ++row) {
        std::string digest, error;
        if (!sha256OfFile(resourcePath(std::string(levelImages[row].map) + ".png"), digest, error))
            digest.clear();
        // A cave whose map cannot be read has no best to show: its runs are left alone.
        // A keeper that keeps nothing (the replay tool without --keep-runs) moves nothing aside.
        const KeptBest best = digest.empty() ? KeptBest() : readBestRun(folder, row + 1, digest, messages, keeping);
        const std::lock_guard<std::mutex> held(lock);
        digests[static_cast<std::size_t>(row)] = digest;
        // A run kept meanwhile is newer than what was read.
        KeptBest& shown = bests[static_cast<std::size_t>(row)];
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
    // The map's digest is needed now; the reading is long done by the time a cave is
    // played to its exit, but a run must not be kept of an unknown map.
    if (reader.joinable())
        reader.join();
    const std::size_t row = static_cast<std::size_t>(run.cave - 1);
    KeptBest before;
    {
        const std::lock_guard<std::mutex> held(lock);
        run.mapSha256 = digests[row];
        before = bests[row];
    }
    finished = {run.cave, run.passes, clockBest(before), false};
    if (run.mapSha256.empty() || folder.empty())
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
    writer = std::thread([this, run = std::move(run), before]() mutable {
        KeptBest best = before;
        std::vector<std::string> messages;
        std::string error;
        const KeepOutcome outcome = keepIfFaster(folder, run, best, messages, error);
        for (const std::string& message : messages)
            std::fprintf(stderr, "quillmoor: %s\n", message.c_str());
        if (outcome == KeepOutcome::failed)
            std::fprintf(stderr, "quillmoor: the best run of cave %d is not kept: %s\n", run.cave, error.c_str());
        const std::lock_guard<std::mutex> held(lock);
        // What the file holds now: the run, or a faster one another game kept.
        if (outcome != KeepOutcome::failed)
            bests[static_cast<std::size_t>(run.cave - 1)] = best;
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
