/*
 * Loads a cave's two recorded runs and prepares them for drawing. readCaveWay hashes the map once
 * and has readOne check both files against that digest. A run that passes goes through wayRunOf
 * for its marks and is kept as a shared constant, in which wayPlaceAt looks up single passes.
 */
#include "game/way.h"

#include "platform/printable_text.h"
#include "platform/sha256.h"

#include <cstddef>

WayRun wayRunOf(const RunRecord& run)
{
    WayRun way;
    way.places = run.places;
    const std::vector<RunPlace>& places = way.places;
    bool holding = false;
    // With hook positions A, B, B, B, C, the anchor B is added at p = 2 and the let-go at p = 4,
    // from the ship of place 3. Fewer than two places give no marks.
    for (std::size_t p = 1; p < places.size(); ++p) {
        const RunPlace& before = places[p - 1];
        const RunPlace& now = places[p];
        const bool still = now.hookX == before.hookX && now.hookY == before.hookY;
        if (still && !holding)
            way.anchors.push_back({now.hookX, now.hookY});
        else if (!still && holding)
            way.letGoes.push_back({before.shipX, before.shipY});
        holding = still;
    }
    // A run that ends while still holding has one anchor more than let-goes.
    return way;
}

const RunPlace* wayPlaceAt(const WayRun& run, std::int32_t cavePass)
{
    if (cavePass < 0 || static_cast<std::size_t>(cavePass) >= run.places.size())
        return nullptr;
    // Points into run.places, so it is valid only while run lives unchanged.
    return &run.places[static_cast<std::size_t>(cavePass)];
}

namespace {

std::shared_ptr<const WayRun> readOne(
    const std::string& path, std::int32_t cave, RunEntry entry, const std::string& mapDigest, std::string& problem)
{
    RunRecord run;
    std::string error;
    if (!readRunFile(path, run, error)) {
        problem = error;
        return nullptr;
    }
    const std::string name = printableText(path);
    if (run.cave != cave)
        problem = name + " is a run of cave " + std::to_string(run.cave) + ", not of cave " + std::to_string(cave);
    else if (run.entered != entry)
        problem = name + " is entered " + (run.entered == RunEntry::title ? "from the title" : "at the sign")
            + ", which its name does not say";
    else if (!mapDigest.empty() && run.mapSha256 == mapDigest)
        return std::make_shared<const WayRun>(wayRunOf(run));
    // A run of another map is no damage: the cave's map was changed since (a cave of one's
    // own, a test's), and its run simply does not fit it.
    return nullptr;
}

} // namespace

CaveWay readCaveWay(
    std::int32_t cave, const std::string& titleRunPath, const std::string& signRunPath, const std::string& mapPath)
{
    CaveWay way;
    std::string digest;
    std::string error;
    // An empty digest matches no run in readOne, so an unreadable map leaves both runs null.
    if (!sha256OfFile(mapPath, digest, error))
        digest.clear();
    way.fromTitle = readOne(titleRunPath, cave, RunEntry::title, digest, way.fromTitleProblem);
    way.atSign = readOne(signRunPath, cave, RunEntry::sign, digest, way.atSignProblem);
    return way;
}
