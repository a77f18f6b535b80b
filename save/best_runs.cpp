#include "save/best_runs.h"

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/printable_text.h"

#include <filesystem>
#include <system_error>

namespace {

// A run kept aside after its cave changed can be told from the cave's own by its name; so
// many are looked for, which is far more than a cave will ever have.
constexpr int mostAside = 100;

std::string caveName(int cave)
{
    return "cave" + std::to_string(cave);
}

// caveN.KIND.run, then caveN.KIND.1.run, ...: the name of the index'th one.
std::string asideName(const std::string& folder, int cave, const char* kind, int index)
{
    return folder + "/" + caveName(cave) + "." + kind + (index == 0 ? "" : "." + std::to_string(index)) + ".run";
}

bool exists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(filesystemPath(path), ignored));
}

// Moves caveN.run aside to the first free name of its kind; never over a file. False, with
// error, when it cannot.
bool moveAside(const std::string& folder, int cave, const char* kind, std::string& moved, std::string& error)
{
    const std::string path = bestRunPath(folder, cave);
    for (int index = 0; index < mostAside; ++index) {
        const std::string aside = asideName(folder, cave, kind, index);
        if (exists(aside))
            continue;
        std::error_code failed;
        std::filesystem::rename(filesystemPath(path), filesystemPath(aside), failed);
        if (failed) {
            error
                = "cannot move " + printableText(path) + " aside to " + printableText(aside) + ": " + failed.message();
            return false;
        }
        moved = aside;
        return true;
    }
    error = "cannot move " + printableText(path) + " aside: " + std::to_string(mostAside) + " runs lie aside already";
    return false;
}

// The fastest of the runs kept aside, for lack of a current one.
KeptBest fastestAside(const std::string& folder, int cave, std::vector<std::string>& messages)
{
    KeptBest best;
    for (int index = 0; index < mostAside; ++index) {
        const std::string aside = asideName(folder, cave, "older", index);
        if (!exists(aside))
            continue;
        RunRecord run;
        std::string error;
        if (!readRunFile(aside, run, error)) {
            messages.push_back("a best run kept aside cannot be read: " + error);
            continue;
        }
        if (run.cave != cave)
            continue;
        if (best.state == KeptBest::State::none || run.passes < best.run.passes) {
            best.state = KeptBest::State::olderCave;
            best.run = std::move(run);
        }
    }
    return best;
}

} // namespace

std::string bestRunsFolder()
{
    const std::optional<std::string> data = userDataFolder();
    if (!data)
        return {};
    return *data + "/Quillmoor/runs";
}

std::string bestRunPath(const std::string& folder, int cave)
{
    return folder + "/" + caveName(cave) + ".run";
}

KeptBest readBestRun(const std::string& folder, int cave, const std::string& mapSha256,
    std::vector<std::string>& messages, bool mayMoveAside)
{
    const std::string path = bestRunPath(folder, cave);
    if (exists(path)) {
        RunRecord run;
        std::string error;
        if (!readRunFile(path, run, error)) {
            // Left as it is: the player may mend it, or want it back from a copy.
            messages.push_back(
                "the best run of cave " + std::to_string(cave) + " is damaged and left as it is: " + error);
            return {};
        }
        if (run.cave != cave) {
            messages.push_back(printableText(path) + " is a run of cave " + std::to_string(run.cave) + ", not of cave "
                + std::to_string(cave) + "; it is left as it is");
            return {};
        }
        if (run.mapSha256 == mapSha256)
            return {KeptBest::State::current, std::move(run)};
        if (!mayMoveAside)
            return {KeptBest::State::olderCave, std::move(run)};
        std::string moved;
        if (!moveAside(folder, cave, "older", moved, error)) {
            messages.push_back(error);
            return {KeptBest::State::olderCave, std::move(run)};
        }
        messages.push_back("cave " + std::to_string(cave) + " has changed since its best run: the run is kept as "
            + printableText(moved));
    }
    return fastestAside(folder, cave, messages);
}

KeepOutcome keepIfFaster(const std::string& folder, const RunRecord& run, KeptBest& best,
    std::vector<std::string>& messages, std::string& error)
{
    if (best.state == KeptBest::State::current && best.run.mapSha256 == run.mapSha256 && best.run.passes <= run.passes)
        return KeepOutcome::notFaster;
    if (!createFolders(folder, &error))
        return KeepOutcome::failed;
    // The file as it stands now: another game may have kept a faster run since it was read.
    const std::string path = bestRunPath(folder, run.cave);
    if (exists(path)) {
        RunRecord kept;
        std::string damage;
        const bool readable = readRunFile(path, kept, damage);
        if (readable && kept.cave == run.cave && kept.mapSha256 == run.mapSha256 && kept.passes <= run.passes) {
            best = {KeptBest::State::current, std::move(kept)};
            return KeepOutcome::notFaster;
        }
        // A run of the same map but slower is simply replaced; anything else is kept aside.
        if (!readable || kept.cave != run.cave || kept.mapSha256 != run.mapSha256) {
            std::string moved;
            if (!moveAside(folder, run.cave, readable ? "older" : "damaged", moved, error))
                return KeepOutcome::failed;
            messages.push_back(printableText(path) + " is kept as " + printableText(moved));
        }
    }
    if (!writeRunFile(path, run, error))
        return KeepOutcome::failed;
    best = {KeptBest::State::current, run};
    return KeepOutcome::kept;
}
