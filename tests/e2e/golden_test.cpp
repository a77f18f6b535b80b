// The golden replay: one recorded input script played through the real game, its trace
// compared, every value of every pass, with the trace recorded when the game last played
// it as intended. Any change in the game's behaviour shows here first.
#include "game_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

const std::string goldenFolder = sourceDir + "/tests/e2e/golden";

std::vector<std::string> cells(const std::string& line)
{
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');)
        result.push_back(cell);
    return result;
}

// The first pass that differs, column by column.
std::string describeFirstDifference(const std::string& expected, const std::string& actual)
{
    const std::vector<std::string> want = linesOf(expected);
    const std::vector<std::string> got = linesOf(actual);
    std::ostringstream out;
    for (std::size_t i = 0; i < want.size() || i < got.size(); ++i) {
        if (i < want.size() && i < got.size() && want[i] == got[i])
            continue;
        if (i >= got.size()) {
            out << "the run ended after " << got.size() - 1 << " passes, the golden trace goes on to "
                << want.size() - 1;
            return out.str();
        }
        if (i >= want.size()) {
            out << "the run went on past the golden trace's " << want.size() - 1 << " passes";
            return out.str();
        }
        if (i == 0) {
            out << "the trace's columns differ:\n  golden: " << want[0] << "\n  now:    " << got[0];
            return out.str();
        }
        const std::vector<std::string> names = cells(want[0]);
        const std::vector<std::string> wantCells = cells(want[i]);
        const std::vector<std::string> gotCells = cells(got[i]);
        out << "first difference at pass " << i << ":";
        for (std::size_t c = 0; c < names.size() && c < wantCells.size() && c < gotCells.size(); ++c) {
            if (wantCells[c] != gotCells[c])
                out << "\n  " << names[c] << ": golden " << wantCells[c] << ", now " << gotCells[c];
        }
        return out.str();
    }
    return "no difference";
}

TEST(GoldenReplay, TheRecordedSessionPlaysExactlyAsBefore)
{
    const std::string expected = readFile(goldenFolder + "/trace.csv");
    ASSERT_FALSE(expected.empty()) << "no golden trace at " << goldenFolder << "/trace.csv";

    TempFolder folder;
    ReplayRequest request;
    request.script = readFile(goldenFolder + "/input.txt");
    ASSERT_FALSE(request.script.empty());
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");

    const std::string actual = readFile(folder.file("trace.csv"));
    EXPECT_TRUE(actual == expected) << describeFirstDifference(expected, actual)
                                    << "\nIf the game's behaviour changed on purpose, record the trace anew with "
                                       "scripts/update-golden and commit tests/e2e/golden/trace.csv.";
}

// Passes are counted on their own clock: a display of any refresh, each picture blended
// between the last two passes, plays the same session pass for pass.
TEST(GoldenReplay, EveryRefreshPlaysTheSameSession)
{
    const std::string expected = readFile(goldenFolder + "/trace.csv");
    for (const char* refresh : {"30", "60", "144"}) {
        SCOPED_TRACE(std::string(refresh) + " pictures a second");
        TempFolder folder;
        ReplayRequest request;
        request.script = readFile(goldenFolder + "/input.txt");
        request.extraArguments = {"--refresh", refresh};
        const ReplayResult run = runReplay(folder, request);
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::string actual = readFile(folder.file("trace.csv"));
        EXPECT_TRUE(actual == expected) << describeFirstDifference(expected, actual);
    }
}

} // namespace
