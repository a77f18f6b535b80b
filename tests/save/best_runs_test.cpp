/*
 * Checks how the fastest run through a cave is kept on disk: when a finished run replaces the kept
 * file, and what becomes of a file that is damaged or was made on a changed map. The tests fill a
 * temporary folder, read it with readBestRun into a KeptBest, then offer runs to keepIfFaster,
 * which brings both the file and that KeptBest up to date. The map's SHA-256 decides whether a
 * kept run still counts for the cave. Results are checked in the returned outcome, in the
 * KeptBest, and in the folder's names and bytes.
 */
#include "platform/paths.h"
#include "platform/sha256.h"
#include "save/best_runs.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Two digests for the same cave number; what text they come from doesn't matter, only that they
// differ.
const std::string mapNow = sha256Hex("cave 2 as it is now");
const std::string mapBefore = sha256Hex("cave 2 as it was");

// Builds a run of cave 2 whose length is the thing under test; fewer passes means a faster run.
RunRecord runOf(std::int32_t passes, const std::string& map = mapNow)
{
    RunRecord run;
    run.version = "1.0.0";
    run.cave = 2;
    run.mapSha256 = map;
    run.passes = passes;
    // Passes count from the cave's pass 0, so the hover and the click on the title have negative
    // ones.
    run.inputs = {{-2, RunInput::Kind::move, 300, 210}, {-1, RunInput::Kind::click, 300, 210}};
    // Pass 0 has a place too, so there is one more place than passes: runOf(40) holds 41.
    for (std::int32_t p = 0; p <= passes; ++p)
        run.places.push_back({0.5f + 0.001f * static_cast<float>(p), 0.25f, 0.5f, 0.25f});
    return run;
}

// Binary mode keeps the bytes as they are for exact comparison. A file that can't be opened reads
// as an empty string.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The unnamed stream is closed at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives entries in no set order, so they are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class BestRuns : public ::testing::Test {
protected:
    // The fixture only names this folder and doesn't create it, so a test can start with no folder
    // at all.
    std::string runs() const { return data.file("runs"); }
    std::string kept() const { return bestRunPath(runs(), 2); }

    KeptBest read()
    {
        // Cleared first, so that after a read the list holds that read's messages alone.
        messages.clear();
        return readBestRun(runs(), 2, mapNow, messages);
    }

    KeepOutcome keep(const RunRecord& run, KeptBest& best)
    {
        // Only error is cleared here. Messages from an earlier read stay in the list, so a test
        // that counts what keeping a run says must clear them itself.
        error.clear();
        return keepIfFaster(runs(), run, best, messages, error);
    }

    TempFolder data;
    std::vector<std::string> messages;
    std::string error;
};

TEST_F(BestRuns, KeepsTheFolderWhereThePlayersDataLies)
{
    // This variable overrides the user's data folder, so the result doesn't depend on the home of
    // whoever runs the tests.
    const ScopedEnvironment xdg("XDG_DATA_HOME", data.path());
    EXPECT_EQ(bestRunsFolder(), data.path() + "/Quillmoor/runs");
    EXPECT_EQ(bestRunPath("/d/runs", 7), "/d/runs/cave7.run");
}

// What a run that reaches the exit does to the file, from each thing the folder may hold.
TEST_F(BestRuns, KeepsOnlyAFasterRunAndLeavesTheFileAsItWasOtherwise)
{
    struct Case {
        const char* name;
        // The kept run's passes; 0: no file, no folder.
        std::int32_t keptPasses;
        std::int32_t runPasses;
        KeepOutcome outcome;
    };
    // Equal passes and one pass fewer sit on either side of the rule: 500 against 500 leaves the
    // file, 500 against 501 replaces it.
    const Case cases[] = {
        {"none kept", 0, 500, KeepOutcome::kept},
        {"faster", 600, 500, KeepOutcome::kept},
        {"slower", 400, 500, KeepOutcome::notFaster},
        {"equal", 500, 500, KeepOutcome::notFaster},
        {"one pass faster", 501, 500, KeepOutcome::kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the folder itself goes each time; otherwise "none kept"
        // could find a file from another case.
        std::filesystem::remove_all(runs());
        std::string before;
        if (c.keptPasses > 0) {
            createFolders(runs());
            ASSERT_TRUE(writeRunFile(kept(), runOf(c.keptPasses), error)) << error;
            before = readFile(kept());
        }
        KeptBest best = read();
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(best.state, c.keptPasses > 0 ? KeptBest::State::current : KeptBest::State::none);
        const RunRecord run = runOf(c.runPasses);
        EXPECT_EQ(keep(run, best), c.outcome) << error;
        if (c.outcome == KeepOutcome::kept) {
            EXPECT_EQ(readFile(kept()), formatRun(run));
            EXPECT_EQ(best.run.passes, c.runPasses);
        } else {
            EXPECT_EQ(readFile(kept()), before);
            EXPECT_EQ(best.run.passes, c.keptPasses);
        }
        // Nothing else may be left in the folder, such as a partly written file.
        EXPECT_EQ(namesIn(runs()), std::vector<std::string>{"cave2.run"});
        // With none kept, keptPasses is 0 and would win the minimum, so the run's own passes stand
        // in for it: min(500, 500) = 500. For the slower run it is min(500, 400) = 400.
        EXPECT_EQ(read().run.passes, std::min(c.runPasses, c.keptPasses > 0 ? c.keptPasses : c.runPasses));
    }
}

// Another game kept a faster run after this one read the folder: it is not written over.
TEST_F(BestRuns, LooksAtTheFileAgainBeforeWritingOverIt)
{
    // Read while there is no file, so best goes stale once the 300-pass run is written below.
    // Going by best alone, keepIfFaster would put 400 passes over 300.
    KeptBest best = read();
    ASSERT_EQ(best.state, KeptBest::State::none);
    createFolders(runs());
    ASSERT_TRUE(writeRunFile(kept(), runOf(300), error));
    EXPECT_EQ(keep(runOf(400), best), KeepOutcome::notFaster);
    // The refused caller also learns of the faster run: best now holds what was found on disk.
    EXPECT_EQ(best.run.passes, 300);
    EXPECT_EQ(read().run.passes, 300);
}

TEST_F(BestRuns, ReadsAFormatOneRun)
{
    std::string text = formatRun(runOf(40));
    // An older file is made from today's text: the first line gets the old format's name, and the
    // six characters of "way 0\n" are taken out. If that line were not there, erase would throw
    // rather than let the test go on with the wrong text.
    text.replace(0, text.find('\n'), "quillmoor-run 1");
    text.erase(text.find("way 0\n"), 6);
    writeFile(kept(), text);
    const KeptBest best = read();
    EXPECT_EQ(best.state, KeptBest::State::current);
    EXPECT_EQ(best.run.passes, 40);
    EXPECT_FALSE(best.run.wayShown);
}

TEST_F(BestRuns, NamesADamagedFileAndLeavesItUntilARunTakesItsPlace)
{
    writeFile(kept(), "quillmoor-run 2\nversion 1.0.0\npasses many\n");
    KeptBest best = read();
    // A file that can't be read counts as no best at all, so a run of any length can take its
    // place.
    EXPECT_EQ(best.state, KeptBest::State::none);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cave2.run"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("line 3"), std::string::npos) << messages[0];
    EXPECT_EQ(readFile(kept()), "quillmoor-run 2\nversion 1.0.0\npasses many\n");

    // The first run to reach the exit is kept; the damaged bytes are kept beside it.
    messages.clear();
    // The damaged file is set aside only now, when a run needs its name, and one message tells of
    // it.
    EXPECT_EQ(keep(runOf(900), best), KeepOutcome::kept) << error;
    EXPECT_EQ(namesIn(runs()), (std::vector<std::string>{"cave2.damaged.run", "cave2.run"}));
    EXPECT_EQ(readFile(runs() + "/cave2.damaged.run"), "quillmoor-run 2\nversion 1.0.0\npasses many\n");
    EXPECT_EQ(messages.size(), 1u);
}

// The cave's map changed: its old best is kept aside, never deleted, and shown as of an
// older cave until the new cave's first run reaches the exit, however slow.
TEST_F(BestRuns, KeepsTheRunOfAChangedCaveAsideUntilTheNewCaveHasABest)
{
    createFolders(runs());
    ASSERT_TRUE(writeRunFile(kept(), runOf(200, mapBefore), error));
    const std::string before = readFile(kept());
    // An earlier aside of that name is not written over.
    writeFile(runs() + "/cave2.older.run", formatRun(runOf(250, sha256Hex("older still"))));

    // A reader that keeps no runs sees it as of an older cave and moves nothing.
    KeptBest best = readBestRun(runs(), 2, mapNow, messages, false);
    // The last argument, false, is what forbids moving files; read() leaves it out, so the call is
    // made directly here.
    EXPECT_EQ(best.state, KeptBest::State::olderCave);
    EXPECT_EQ(best.run.passes, 200);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(readFile(kept()), before);

    best = read();
    EXPECT_EQ(best.state, KeptBest::State::olderCave);
    EXPECT_EQ(best.run.passes, 200);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("cave2.older.1.run"), std::string::npos) << messages[0];
    // The plain aside name is taken by the 250-pass run, so the old best gets the numbered one and
    // cave2.run is free.
    EXPECT_EQ(namesIn(runs()), (std::vector<std::string>{"cave2.older.1.run", "cave2.older.run"}));
    EXPECT_EQ(readFile(runs() + "/cave2.older.1.run"), before);

    // Read again (the next start): still the older cave's fastest, nothing moved.
    best = read();
    EXPECT_EQ(best.state, KeptBest::State::olderCave);
    // Only the two asides are left to read, of 200 and 250 passes, and the faster is given.
    EXPECT_EQ(best.run.passes, 200);
    EXPECT_TRUE(messages.empty());

    // 800 passes are far more than 200, yet the run is kept: a run on another map is not a time to
    // beat.
    EXPECT_EQ(keep(runOf(800), best), KeepOutcome::kept) << error;
    EXPECT_EQ(best.state, KeptBest::State::current);
    // Once the cave has a run of its own, that one is given, although an aside has fewer passes.
    EXPECT_EQ(read().run.passes, 800);
    EXPECT_EQ(namesIn(runs()), (std::vector<std::string>{"cave2.older.1.run", "cave2.older.run", "cave2.run"}));
}

TEST_F(BestRuns, AFailedWriteLeavesTheOldFile)
{
    createFolders(runs());
    ASSERT_TRUE(writeRunFile(kept(), runOf(600), error));
    const std::string before = readFile(kept());
    KeptBest best = read();
    {
        // A run with 501 places can't fit in 64 bytes, so writing it fails partway. The inner
        // block ends the limit before the files are looked at and written again.
        const ScopedFileSizeLimit full(64);
        EXPECT_EQ(keep(runOf(500), best), KeepOutcome::failed);
    }
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(readFile(kept()), before);
    // After a failed write, best must still describe the file on disk, or a later 550-pass run
    // would be refused against a best that was never kept.
    EXPECT_EQ(best.run.passes, 600);
    EXPECT_EQ(namesIn(runs()), std::vector<std::string>{"cave2.run"});

    // A file where the folder should be: nothing can be kept, and nothing is lost.
    std::filesystem::remove_all(runs());
    // A plain file now has the folder's name, so the failure comes from creating the folder,
    // before any run is written.
    writeFile(runs(), "not a folder");
    best = read();
    EXPECT_EQ(keep(runOf(500), best), KeepOutcome::failed);
    EXPECT_NE(error.find("cannot create the folder"), std::string::npos) << error;
    EXPECT_EQ(readFile(runs()), "not a folder");
}

} // namespace
