/*
 * Connects the replay tool to the files around it. Runs are read into memory under their path as
 * name, the caves' map images are hashed, and each run's stored digest is compared with the one of
 * its cave's map. Recorded runs are written out by position, path against run. Problems come back
 * as text for the caller to show.
 */
#include "run_session.h"

#include "level/level_table.h"
#include "platform/paths.h"
#include "platform/sha256.h"

bool readRuns(const std::vector<std::string>& paths, std::vector<PlayedRun>& runs, std::string& error)
{
    for (const std::string& path : paths) {
        PlayedRun played;
        played.name = path;
        // Runs read before the failing one stay in runs.
        if (!readRunFile(path, played.run, error))
            return false;
        runs.push_back(std::move(played));
    }
    return true;
}

std::vector<std::string> caveMapDigests()
{
    std::vector<std::string> digests;
    for (const LevelImageNames& names : levelImages) {
        std::string hex, ignored;
        // An unreadable map still gets an entry, an empty one, so that the digest of cave n stays
        // at index n - 1.
        if (!sha256OfFile(resourcePath(std::string(names.map) + ".png"), hex, ignored))
            hex.clear();
        digests.push_back(hex);
    }
    return digests;
}

std::vector<std::string> changedMaps(const std::vector<PlayedRun>& runs, const std::vector<std::string>& digests)
{
    std::vector<std::string> lines;
    for (const PlayedRun& played : runs) {
        // Cave 3 uses row 2 of both tables, so cave must lie between 1 and the number of digests.
        const std::size_t row = static_cast<std::size_t>(played.run.cave - 1);
        const std::string map = resourcePath(std::string(levelImages[row].map) + ".png");
        if (digests[row].empty())
            lines.push_back(played.name + ": cannot read " + map + " to check it is the run's cave");
        else if (digests[row] != played.run.mapSha256)
            lines.push_back(played.name + ": the run was played in a map of SHA-256 " + played.run.mapSha256 + ", but "
                + map + " is " + digests[row]);
    }
    return lines;
}

bool writeRecordedRuns(const std::vector<std::string>& paths, const std::vector<RunRecord>& runs, std::string& error)
{
    error.clear();
    // Goes on after a failure, so the other files are still written. With three paths and two
    // runs, the first two are attempted and the third is reported.
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::string failure;
        if (i >= runs.size())
            failure = paths[i] + ": only " + std::to_string(runs.size())
                + " caves were played from their entry to their exit";
        else if (!writeRunFile(paths[i], runs[i], failure))
            failure = "cannot write " + paths[i] + ": " + failure;
        if (!failure.empty())
            error += (error.empty() ? "" : "\n") + failure;
    }
    return error.empty();
}
