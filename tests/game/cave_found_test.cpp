// The game keeps the caves found: cave 1 played to its exit by its own run through the
// game's shell on the real OpenGL, the found record is written beside the progress file, and
// from the exit on the way is no longer shown there; a shell told not to keep it (the replay
// tool's) writes nothing.
#include "game/game.h"
#include "save/found_file.h"
#include "save/run_file.h"
#include "support/gl_test.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The title is at rest from its pass 41: the run's first input is given at pass 45, as the
// replay tool gives it.
constexpr long firstInputPass = 45;

class CaveFoundTest : public GlTest {
protected:
    ScopedWorkingDirectory workingDirectory{QUILLMOOR_BUILD_DIR};
    TempFolder data;
    ScopedEnvironment dataHome{"XDG_DATA_HOME", data.path()};
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", data.file("config")};

    // Plays cave 1 by its run to its exit and a pass beyond; the passes the ghost played in.
    long playCaveOne(CCGame& game, bool& wayAfterExit)
    {
        RunRecord run;
        std::string error;
        EXPECT_TRUE(readRunFile("Resources/cave1.run", run, error)) << error;
        const long base = firstInputPass - run.inputs.front().pass;
        std::size_t next = 0;
        long ghosts = 0;
        long exitPass = 0;
        wayAfterExit = false;
        for (long pass = 1; pass < base + run.passes + 20; ++pass) {
            std::vector<PlayerInput> inputs;
            for (; next < run.inputs.size() && base + run.inputs[next].pass <= pass; ++next) {
                const RunInput& input = run.inputs[next];
                // The game counts y upwards; a release is the options panel's only.
                if (input.kind != RunInput::Kind::release)
                    inputs.push_back(
                        {input.kind == RunInput::Kind::move ? PlayerInputKind::move : PlayerInputKind::click, input.x,
                            600 - input.y});
            }
            game.runPass(inputs);
            ghosts += game.ghostPlace().has_value();
            if (exitPass == 0 && game.state.exitReached)
                exitPass = pass;
            else if (exitPass != 0)
                wayAfterExit = wayAfterExit || game.ghostPlace() || game.picture().wayShown;
        }
        EXPECT_NE(exitPass, 0) << "the run reached no exit";
        return ghosts;
    }
};

TEST_F(CaveFoundTest, ACaveIsFoundAtItsExitAndKeptBesideTheProgress)
{
    bool wayAfterExit = true;
    {
        CCGame game(nullptr);
        EXPECT_GT(playCaveOne(game, wayAfterExit), 800) << "the ghost played the run";
        EXPECT_TRUE(game.foundCaves().has(1));
    }
    EXPECT_FALSE(wayAfterExit) << "found, the cave shows no way";
    FoundCaves read;
    std::string problem;
    ASSERT_TRUE(loadFoundFile(data.file("Quillmoor/found"), read, problem)) << problem;
    EXPECT_TRUE(read.has(1));
    EXPECT_FALSE(read.has(2));
    EXPECT_FALSE(std::filesystem::exists(data.file("Quillmoor/gameData"))) << "the progress file is not the record's";
}

TEST_F(CaveFoundTest, AShellThatKeepsNoRecordWritesNone)
{
    bool wayAfterExit = true;
    {
        CCGame game(nullptr);
        game.keepFound(false);
        playCaveOne(game, wayAfterExit);
        EXPECT_TRUE(game.foundCaves().has(1)) << "found for the session all the same";
    }
    EXPECT_FALSE(wayAfterExit);
    EXPECT_FALSE(std::filesystem::exists(data.file("Quillmoor/found")));
}

} // namespace
