/*
 * Converts between the planner's run and the record saved for it, and hashes the map so that the
 * record is tied to its exact bytes. Inputs and places are copied one by one and keep their order
 * in both directions. Clicks are not stored separately: on the way back they are picked out of the
 * inputs, and measureWindows must then run before their windows mean anything.
 */
#include "plan/planned_run_file.h"

#include "platform/sha256.h"

#include <fstream>

std::string runFileName(int caveNumber, PlanEntry entry)
{
    return "cave" + std::to_string(caveNumber) + (entry == PlanEntry::sign ? "-sign" : "") + ".run";
}

std::string fileSha256(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    Sha256 sha;
    char buffer[1 << 16];
    while (in) {
        // The last read usually comes up short and fails the stream, which ends the loop, but
        // gcount still tells how many bytes it got: a file of 70000 bytes is added as 65536 and
        // then 4464.
        in.read(buffer, sizeof buffer);
        sha.add(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets the fail bit too, so only the bad bit is taken as a read error.
    if (in.bad())
        return {};
    return hexDigest(sha.finish());
}

namespace {

RunInput::Kind recordKind(PlannedInput::Kind kind)
{
    switch (kind) {
    case PlannedInput::Kind::move:
        return RunInput::Kind::move;
    case PlannedInput::Kind::click:
        return RunInput::Kind::click;
    case PlannedInput::Kind::release:
        break;
    }
    return RunInput::Kind::release;
}

PlannedInput::Kind plannedKind(RunInput::Kind kind)
{
    switch (kind) {
    case RunInput::Kind::move:
        return PlannedInput::Kind::move;
    case RunInput::Kind::click:
        return PlannedInput::Kind::click;
    case RunInput::Kind::release:
        break;
    }
    return PlannedInput::Kind::release;
}

} // namespace

bool runRecordOf(const PlannedRun& run, const std::string& mapPath, RunRecord& record, std::string& error)
{
    record = RunRecord();
    record.version = QUILLMOOR_VERSION;
    record.cave = run.caveNumber;
    record.mapSha256 = fileSha256(mapPath);
    if (record.mapSha256.empty()) {
        error = "cannot read " + mapPath;
        return false;
    }
    record.entered = run.entry == PlanEntry::sign ? RunEntry::sign : RunEntry::title;
    record.passes = run.passes;
    record.livesLost = run.livesLost;
    for (const PlannedInput& input : run.inputs) {
        // The release of a click in the exit's own pass would come after the run's end.
        if (input.pass > run.passes)
            continue;
        record.inputs.push_back({input.pass, recordKind(input.kind), input.at.x, input.at.y});
    }
    for (const PlannedPlace& place : run.places)
        record.places.push_back({place.shipX, place.shipY, place.hookX, place.hookY});
    return true;
}

PlannedRun plannedRunOf(const RunRecord& record)
{
    PlannedRun run;
    run.found = true;
    run.caveNumber = record.cave;
    run.entry = record.entered == RunEntry::sign ? PlanEntry::sign : PlanEntry::title;
    run.passes = record.passes;
    run.livesLost = record.livesLost;
    for (const RunInput& input : record.inputs) {
        const PlannedInput planned{input.pass, plannedKind(input.kind), {input.x, input.y}};
        run.inputs.push_back(planned);
        // The hook's clicks are those in play: from the title's Play, or the sign's, on.
        const bool entering = input.pass < 0 || (run.entry == PlanEntry::sign && input.pass == 0);
        // Of a sign run's clicks at passes 0 and 35 only the second is kept, while a title run
        // keeps one at pass 0. The window starts as the click's own pass alone.
        if (input.kind == RunInput::Kind::click && !entering)
            run.clicks.push_back({input.pass, planned.at, input.pass, input.pass});
    }
    for (const RunPlace& place : record.places)
        run.places.push_back({place.shipX, place.shipY, place.hookX, place.hookY});
    return run;
}
