// Writes that fail: a full disk, a file size limit, a pipe whose reader has gone. Each
// program says what it could not write and ends with its status for it, or goes on where
// what failed was only a warning; none is ended by the system in the middle.
#include "game_run.h"

#include "support/process.h"
#include "support/virtual_display.h"
#include "support/x11_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct WriteCase {
    const char* name;
    // A shell command, run in a folder of the test's own whose Resources lack exit.png
    // (so that the game has a warning to give): $R is quillmoor-replay, $L quillmoor-level,
    // $G the resource generator.
    const char* command;
    int status;
    // A line standard error must hold, with $D for the folder; empty: nothing is asked of it.
    std::string line;
};

void PrintTo(const WriteCase& row, std::ostream* out)
{
    *out << row.name;
}

// Standard error or output into a pipe whose reader is gone before anything is written.
#define NOBODY_READS(stream) "exec " stream "> >(true); wait $!; "

const WriteCase writeCases[] = {
    {"TraceOnAFullDisk", "exec \"$R\" --frames 30 --no-limit --trace /dev/full 2>err.txt", 1,
        "quillmoor-replay: cannot write /dev/full: No space left on device"},
    {"SoundsOnAFullDisk", "exec \"$R\" --frames 30 --no-limit --trace t.csv --sounds /dev/full 2>err.txt", 1,
        "quillmoor-replay: cannot write /dev/full: No space left on device"},
    {"PicturesOnAFullDisk", "exec \"$R\" --frames 30 --no-limit --trace t.csv --pictures /dev/full 2>err.txt", 1,
        "quillmoor-replay: cannot write /dev/full: No space left on device"},
    // The image library writes a shot without looking at how its writes went.
    {"ShotOnAFullDisk",
        "ln -s /dev/full full.png && exec \"$R\" --frames 30 --no-limit --trace t.csv --shot 5:full.png 2>err.txt", 1,
        "quillmoor-replay: cannot write full.png"},
    // Killed by SIGXFSZ as the trace outgrew the limit, before.
    {"TraceBeyondTheFileSizeLimit", "ulimit -f 4 && exec \"$R\" --frames 300 --no-limit --trace t.csv 2>err.txt", 1,
        "quillmoor-replay: cannot write t.csv: File too large"},
    // Killed by SIGPIPE at the first warning, before; the run goes on to its end.
    {"WarningsIntoAPipeNobodyReads", NOBODY_READS("2") "exec \"$R\" --frames 30 --no-limit --trace t.csv", 0, ""},
    // Killed by SIGXFSZ in the middle of an image, before; the image library does not look
    // at how its writes went, so the generator reads back what it wrote.
    {"GeneratorBeyondTheFileSizeLimit", "ulimit -f 200 && exec \"$G\" made 2>err.txt", 1,
        "quillmoor-gen: could not write the resources into made"},
    {"LevelReportIntoAPipeNobodyReads", NOBODY_READS("1") "exec \"$L\" Resources/cave1c.png 2>err.txt", 4,
        "quillmoor-level: cannot write what the map holds: Broken pipe"},
};

class WriteFailure : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteFailure, IsReportedInsteadOfEndingTheProgram)
{
    const WriteCase& row = GetParam();
    TempFolder folder;
    linkResources(folder);
    replaceResource(folder, "exit.png");
    const VirtualDisplay server;
    ASSERT_TRUE(server.started());
    const X11Display display(server.name());

    ChildProcess::Options options;
    options.arguments = {"/bin/bash", "-c", row.command};
    options.workingDirectory = folder.path();
    options.environment = {{"DISPLAY", server.name()}, {"XDG_DATA_HOME", folder.file("data")},
        {"XDG_CONFIG_HOME", folder.file("config")}, {"R", buildDir + "/quillmoor-replay"},
        {"L", buildDir + "/quillmoor-level"}, {"G", buildDir + "/tools/generator/quillmoor-gen"}};
    EXPECT_EQ(runToEnd(options, 60s), row.status);
    if (!row.line.empty()) {
        const std::vector<std::string> said = linesOf(readFile(folder.file("err.txt")));
        EXPECT_NE(std::find(said.begin(), said.end(), row.line), said.end()) << readFile(folder.file("err.txt"));
    }
    if (row.status == 0) {
        Trace trace;
        std::string problem;
        ASSERT_TRUE(trace.parse(readFile(folder.file("t.csv")), problem)) << problem;
        EXPECT_EQ(trace.lastFrame(), 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Writes, WriteFailure, ::testing::ValuesIn(writeCases),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

} // namespace
