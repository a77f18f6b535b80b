// What the game opens to read: only a plain file no larger than its kind allows, found out
// without ever waiting on what stands in a file's place, and read no further than the file
// was long when it was opened.
#include "platform/file_stream.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::int64_t limit = 1000;

struct StandIn {
    const char* name;
    // Puts what is tested at path; returns the path to open (a device lies elsewhere).
    std::function<std::string(const std::string& path)> make;
    // Empty: the file opens, with this size.
    std::string damage;
    std::int64_t size;
};

void PrintTo(const StandIn& row, std::ostream* out)
{
    *out << row.name;
}

std::string plain(const std::string& path, std::size_t bytes)
{
    writeFile(path, std::string(bytes, 'q'));
    return path;
}

const StandIn standIns[] = {
    {"PlainFile", [](const std::string& path) { return plain(path, 600); }, "", 600},
    {"EmptyFile", [](const std::string& path) { return plain(path, 0); }, "", 0},
    {"FileAtTheLimit", [](const std::string& path) { return plain(path, limit); }, "", limit},
    {"LinkToAFile",
        [](const std::string& path) {
            plain(path + ".real", 10);
            fs::create_symlink(path + ".real", path);
            return path;
        },
        "", 10},
    {"Nothing", [](const std::string& path) { return path; }, "", -1},
    {"NothingUnderAFile",
        [](const std::string& path) {
            plain(path, 10);
            return path + "/inside";
        },
        "", -1},
    {"FileBeyondTheLimit", [](const std::string& path) { return plain(path, limit + 1); },
        "1001 bytes, more than a file of its kind can hold (at most 1000)", -1},
    // Sparse: four gibibytes the disk does not hold.
    {"HugeSparseFile",
        [](const std::string& path) {
            plain(path, 0);
            fs::resize_file(path, std::uintmax_t(4) << 30);
            return path;
        },
        "4294967296 bytes, more than a file of its kind can hold (at most 1000)", -1},
    {"Folder",
        [](const std::string& path) {
            fs::create_directory(path);
            return path;
        },
        "a folder, not a file", -1},
    // With no writer, a plain open would wait for one for ever.
    {"NamedPipe",
        [](const std::string& path) {
            mkfifo(path.c_str(), 0600);
            return path;
        },
        "a named pipe, not a file", -1},
    {"Device", [](const std::string&) { return std::string("/dev/zero"); }, "a device, not a file", -1},
};

class PlainFileTest : public ::testing::TestWithParam<StandIn> {};

TEST_P(PlainFileTest, OpensOnlyAPlainFileWithinTheLimit)
{
    const StandIn& row = GetParam();
    const TempFolder folder;
    const std::string path = row.make(folder.file("resource"));

    std::int64_t size = -1;
    std::string damage = "untouched";
    std::FILE* file = openPlainFile(path, limit, size, damage);
    EXPECT_EQ(file != nullptr, row.size >= 0);
    EXPECT_EQ(damage, row.damage);
    if (file) {
        EXPECT_EQ(size, row.size);
        std::fclose(file);
    }

    FileStream stream;
    EXPECT_EQ(stream.open(path, limit), row.size >= 0);
    EXPECT_EQ(stream.damage(), row.damage);
    EXPECT_EQ(stream.getSize(), row.size);
}

INSTANTIATE_TEST_SUITE_P(StandIns, PlainFileTest, ::testing::ValuesIn(standIns),
    [](const ::testing::TestParamInfo<StandIn>& info) { return std::string(info.param.name); });

// A file there that may not be read is named, where a missing one is not. Permission is
// not checked for the superuser, so then the attempt is made by the nobody user, in a
// process of its own.
TEST(FileStreamTest, AFileItMayNotReadIsNamedAsSuch)
{
    const TempFolder folder;
    chmod(folder.path().c_str(), 0755);
    const std::string path = plain(folder.file("locked.ogg"), 10);
    chmod(path.c_str(), 0);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const passwd* nobody = getpwnam("nobody");
            if (geteuid() == 0 && (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
                std::_Exit(2);
            FileStream stream;
            const bool opened = stream.open(path, limit);
            std::fprintf(stderr, "%s\n", stream.damage().c_str());
            std::_Exit(!opened && stream.damage() == "cannot be read: Permission denied" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// What is written to the file after it was opened is not part of it: a stream measured
// once never reads past that measure, however the file grows meanwhile.
TEST(FileStreamTest, ReadsNoFurtherThanTheFileWasLongWhenOpened)
{
    const TempFolder folder;
    const std::string path = plain(folder.file("growing"), 100);
    FileStream stream;
    ASSERT_TRUE(stream.open(path, limit));
    std::ofstream(path, std::ios::app) << std::string(500, 'z');

    std::vector<char> bytes(1000);
    EXPECT_EQ(stream.read(bytes.data(), 1000), 100);
    EXPECT_EQ(stream.tell(), 100);
    EXPECT_EQ(stream.read(bytes.data(), 1000), 0);
    EXPECT_EQ(stream.seek(90), 90);
    EXPECT_EQ(stream.read(bytes.data(), 1000), 10);
    EXPECT_EQ(stream.getSize(), 100);
}

// An Ogg page: its header, with segments of the sizes given, then their bytes.
std::string oggPage(const std::vector<int>& segments)
{
    std::string page = "OggS";
    page += std::string(22, '\0');
    page += static_cast<char>(segments.size());
    std::string body;
    for (const int bytes : segments) {
        page += static_cast<char>(bytes);
        body += std::string(static_cast<std::size_t>(bytes), 'v');
    }
    return page + body;
}

struct OggCase {
    const char* name;
    std::string bytes;
    std::int64_t size; // what the stream measures after endAtOggPages
};

void PrintTo(const OggCase& row, std::ostream* out)
{
    *out << row.name;
}

const std::string twoPages = oggPage({255, 100}) + oggPage({0, 7});

const OggCase oggCases[] = {
    {"PagesAlone", twoPages, static_cast<std::int64_t>(twoPages.size())},
    // Whatever follows the pages is never read: zeros, or text, or a page's name alone.
    {"ZerosAfterThePages", twoPages + std::string(300, '\0'), static_cast<std::int64_t>(twoPages.size())},
    {"TextAfterThePages", twoPages + "OggS and no more", static_cast<std::int64_t>(twoPages.size())},
    // A last page cut short is the decoder's to judge: it keeps what is left of it.
    {"LastPageCutShort", twoPages + oggPage({200}).substr(0, 100), static_cast<std::int64_t>(twoPages.size() + 100)},
    // A file that does not start with a page is left whole: a wave file, or damage.
    {"NotOgg", "RIFF" + std::string(200, '\0'), 204},
    {"Empty", "", 0},
};

class OggPagesTest : public ::testing::TestWithParam<OggCase> {};

TEST_P(OggPagesTest, TheStreamEndsWhereItsPagesEnd)
{
    const OggCase& row = GetParam();
    const TempFolder folder;
    const std::string path = folder.file("music.ogg");
    writeFile(path, row.bytes);
    FileStream stream;
    ASSERT_TRUE(stream.open(path, limit));
    stream.endAtOggPages();
    EXPECT_EQ(stream.getSize(), row.size);
    EXPECT_EQ(stream.tell(), 0);
    std::vector<char> bytes(1000);
    EXPECT_EQ(stream.read(bytes.data(), 1000), row.size);
    EXPECT_EQ(std::string(bytes.data(), static_cast<std::size_t>(row.size)), row.bytes.substr(0, row.size));
}

INSTANTIATE_TEST_SUITE_P(Streams, OggPagesTest, ::testing::ValuesIn(oggCases),
    [](const ::testing::TestParamInfo<OggCase>& info) { return std::string(info.param.name); });

} // namespace
