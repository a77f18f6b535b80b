/*
 * Checks the record of found caves at two levels: its text through formatFound and parseFound,
 * then its file through saveFoundFile and loadFoundFile. On failure both readers must hand back an
 * empty FoundCaves and a reason in problem, and loadFoundFile also tells through mayReplace
 * whether the file may be written over. Results are mostly given a wrong value before a call, so
 * that one left alone shows. The file tests share FoundFileTest, which makes a temporary folder
 * the data home.
 */
#include "save/found_file.h"
#include "save/progress_file.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// The order given does not reach the text: foundOf({5, 2}) is written as "caves 2 5".
FoundCaves foundOf(std::initializer_list<int> caves)
{
    FoundCaves found;
    for (const int cave : caves)
        found.add(cave);
    return found;
}

TEST(FoundText, EveryRecordWrittenReadsBack)
{
    const FoundCaves records[] = {{}, foundOf({1}), foundOf({2, 5, 7}), foundOf({1, 2, 3, 4, 5, 6, 7})};
    for (const FoundCaves& record : records) {
        const std::string text = formatFound(record);
        SCOPED_TRACE(text);
        // Holds cave 3 beforehand, so a parse that adds to the old set instead of replacing it
        // fails, for the empty record as well.
        FoundCaves read = foundOf({3});
        std::string problem;
        EXPECT_TRUE(parseFound(text, read, problem)) << problem;
        EXPECT_EQ(read, record);
    }
    EXPECT_EQ(formatFound(foundOf({5, 2})), "quillmoor-found 1\ncaves 2 5\n");
    EXPECT_EQ(formatFound({}), "quillmoor-found 1\ncaves\n");
}

TEST(FoundText, AnythingButTheFormatIsNothingFound)
{
    struct Case {
        const char* name;
        std::string text;
        // Must occur in problem, which ties the refusal to the part of the text that caused it.
        const char* named;
    };
    // Caves are single digits from 1 to 7 in strictly rising order: "2 2" is refused naming 2, and
    // "3 1" is refused naming 1.
    const Case cases[] = {
        {"empty", "", "first line"},
        {"another format's number", "quillmoor-found 2\ncaves 1\n", "first line"},
        {"the progress file's bytes", formatProgress({9, 3, 1, true, 0}), "first line"},
        {"no line of caves", "quillmoor-found 1\n", "no line of caves"},
        {"another word", "quillmoor-found 1\nfound 1 2\n", "\"caves\""},
        {"a cave beyond seven", "quillmoor-found 1\ncaves 1 8\n", "\"8\""},
        {"cave 0", "quillmoor-found 1\ncaves 0\n", "\"0\""},
        {"a cave twice", "quillmoor-found 1\ncaves 2 2\n", "\"2\""},
        {"out of order", "quillmoor-found 1\ncaves 3 1\n", "\"1\""},
        {"a number in two digits", "quillmoor-found 1\ncaves 12\n", "\"12\""},
        {"a control character", "quillmoor-found 1\ncaves 1 \x1b[2J\n", "\\x1b"},
        {"more after the caves", "quillmoor-found 1\ncaves 1\ncaves 2\n", "more after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FoundCaves read = foundOf({4});
        std::string problem;
        EXPECT_FALSE(parseFound(c.text, read, problem));
        EXPECT_EQ(read, FoundCaves{}) << "a damaged record finds nothing";
        EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
        // The message must spell the escape byte out as the four characters \x1b, since the raw
        // byte could steer the terminal that prints it.
        EXPECT_EQ(problem.find('\x1b'), std::string::npos) << problem;
    }
    // What an editor may leave is no damage.
    FoundCaves read;
    std::string problem;
    // CR LF line ends, repeated spaces and an empty last line are all accepted, and caves 1 and 6
    // come out.
    EXPECT_TRUE(parseFound("quillmoor-found 1\r\ncaves  1   6\r\n\r\n", read, problem)) << problem;
    EXPECT_EQ(read, foundOf({1, 6}));
}

class FoundFileTest : public ::testing::Test {
protected:
    TempFolder data;
    // Built from data.path(), so it must stay declared after data: members are constructed in the
    // order of declaration and destroyed in reverse.
    ScopedEnvironment dataHome{"XDG_DATA_HOME", data.path()};
    std::string folder() const { return data.file("Quillmoor"); }
    std::string path() const { return folder() + "/found"; }
};

TEST_F(FoundFileTest, LiesBesideTheProgressFileAndLoadsBackWhatWasSaved)
{
    EXPECT_EQ(foundFilePath(), path());
    EXPECT_EQ(
        std::filesystem::path(foundFilePath()).parent_path(), std::filesystem::path(progressFilePath()).parent_path());

    FoundCaves read = foundOf({2});
    std::string problem;
    // Starts false because a missing file must set it to true.
    bool mayReplace = false;
    EXPECT_TRUE(loadFoundFile(path(), read, problem, &mayReplace)) << "none yet is no problem";
    EXPECT_EQ(read, FoundCaves{});
    EXPECT_TRUE(mayReplace);
    EXPECT_EQ(problem, "");

    std::string failure;
    ASSERT_TRUE(saveFoundFile(path(), foundOf({1, 4}), failure)) << failure;
    EXPECT_EQ(readFile(path()), "quillmoor-found 1\ncaves 1 4\n");
    EXPECT_TRUE(loadFoundFile(path(), read, problem)) << problem;
    EXPECT_EQ(read, foundOf({1, 4}));
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"found"}) << "the progress file is not written";
}

TEST_F(FoundFileTest, ADamagedRecordIsNothingFoundAndMayBeReplaced)
{
    std::filesystem::create_directories(folder());
    writeFile(path(), "quillmoor-found 1\ncaves 1 9\n");
    FoundCaves read = foundOf({3});
    std::string problem;
    bool mayReplace = false;
    EXPECT_FALSE(loadFoundFile(path(), read, problem, &mayReplace));
    EXPECT_EQ(read, FoundCaves{});
    EXPECT_TRUE(mayReplace);
    // With position 0, rfind can match at the very start only, so a result of 0 means the message
    // begins with this text.
    EXPECT_EQ(problem.rfind(path() + " is damaged: ", 0), 0u) << problem;
    EXPECT_NE(problem.find("\"9\""), std::string::npos) << problem;
}

TEST_F(FoundFileTest, WhatCannotBeReadIsNothingFoundAndNeverWrittenOver)
{
    // Makes a folder where the file itself should be. mayReplace starts true, so the load has to
    // clear it.
    std::filesystem::create_directories(path());
    FoundCaves read = foundOf({3});
    std::string problem;
    bool mayReplace = true;
    EXPECT_FALSE(loadFoundFile(path(), read, problem, &mayReplace)) << "a folder in its place";
    EXPECT_EQ(read, FoundCaves{});
    EXPECT_FALSE(mayReplace);
    EXPECT_NE(problem.find("a folder, not a file"), std::string::npos) << problem;
    // The folder has to go before a plain file can take its name.
    std::filesystem::remove(path());

    // One byte above foundReadLimit, the smallest size that is too large.
    writeFile(path(), std::string(static_cast<std::size_t>(foundReadLimit) + 1, 'x'));
    EXPECT_FALSE(loadFoundFile(path(), read, problem, &mayReplace)) << "far too large";
    EXPECT_FALSE(mayReplace);
}

TEST_F(FoundFileTest, AWriteThatFailsLeavesTheOldRecordWhole)
{
    std::string failure;
    ASSERT_TRUE(saveFoundFile(path(), foundOf({1}), failure)) << failure;
    const std::string old = readFile(path());
    {
        // The first line alone takes 18 bytes, so a limit of 8 stops the write partway. The block
        // keeps the limit to this one save.
        const ScopedFileSizeLimit full(8);
        EXPECT_FALSE(saveFoundFile(path(), foundOf({1, 2, 3, 4, 5, 6, 7}), failure));
    }
    EXPECT_NE(failure.find("File too large"), std::string::npos) << failure;
    EXPECT_EQ(readFile(path()), old);
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"found"}) << "no temporary file is left";
    FoundCaves read;
    std::string problem;
    EXPECT_TRUE(loadFoundFile(path(), read, problem)) << problem;
    EXPECT_EQ(read, foundOf({1}));
}

} // namespace
