/*
 * Runs the path and file functions on real folders and checks both their results and what they
 * leave on disk. Most tests build a small tree in a TempFolder, make one call, then read back
 * names, contents or permission bits. Environment variables and the working directory belong to
 * the whole process, so they are changed through scoped objects that last for one test. The lookup
 * order of the resources folder is a table of cases, each with its own tree. The checks of refused
 * permission run in a child process, because giving up the superuser's rights cannot be undone in
 * this one.
 */
#include "platform/paths.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The home recorded for the real user id, whatever HOME says. It is empty when the account has no
// entry or the entry has no folder, which the caller must check before building a path from it.
std::string passwordHome()
{
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

// ---- The per-user data folder ----------------------------------------------------------

const char* const fromPasswordDatabase = "<password database>";

struct DataFolderCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // No value means that the variable is not set at all, which is a different case from one set
    // to an empty string.
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    std::string expected; // fromPasswordDatabase stands for that home
};

// GoogleTest finds this by the argument's type and prints the row by its name in failures and
// listings, instead of as raw bytes.
void PrintTo(const DataFolderCase& c, std::ostream* out)
{
    *out << c.name;
}

class UserDataFolderTest : public ::testing::TestWithParam<DataFolderCase> {};

TEST_P(UserDataFolderTest, FollowsTheEnvironment)
{
    const ScopedEnvironment dataHome("XDG_DATA_HOME", GetParam().dataHome);
    const ScopedEnvironment home("HOME", GetParam().home);
    std::string expected = GetParam().expected;
    // True only when the marker stands at the very start. With a recorded home of /home/pat, the
    // marker followed by /.local/share becomes /home/pat/.local/share. The real home differs
    // between machines, so the table cannot hold it.
    if (expected.rfind(fromPasswordDatabase, 0) == 0) {
        ASSERT_FALSE(passwordHome().empty()) << "this account has no home in the password database";
        expected.replace(0, std::string(fromPasswordDatabase).size(), passwordHome());
    }
    EXPECT_EQ(userDataFolder(), std::optional<std::string>(expected));
}

// XDG_DATA_HOME counts only when it is an absolute path: empty, relative and unset all give HOME
// with /.local/share added. An unset or empty HOME gives way in turn to the password database. The
// last row shows that an absolute data home needs no HOME.
INSTANTIATE_TEST_SUITE_P(Environment, UserDataFolderTest,
    ::testing::Values(DataFolderCase{"DataHomeAbsolute", "/srv/data", "/home/pat", "/srv/data"},
        DataFolderCase{"DataHomeEmpty", "", "/home/pat", "/home/pat/.local/share"},
        DataFolderCase{"DataHomeRelative", "data/here", "/home/pat", "/home/pat/.local/share"},
        DataFolderCase{"DataHomeUnset", std::nullopt, "/home/pat", "/home/pat/.local/share"},
        DataFolderCase{"HomeUnset", std::nullopt, std::nullopt, std::string(fromPasswordDatabase) + "/.local/share"},
        DataFolderCase{"HomeEmpty", std::nullopt, "", std::string(fromPasswordDatabase) + "/.local/share"},
        DataFolderCase{"DataHomeWithoutHome", "/srv/data", std::nullopt, "/srv/data"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Creating folders ------------------------------------------------------------------

TEST(CreateFoldersTest, MakesNestedPrivateFolders)
{
    TempFolder temp;
    // Under this mask a folder made with the usual 0777 would come out as 0755, so the 0700
    // expected below has to come from createFolders itself. The mask is the process's own and is
    // put back before any check.
    const mode_t oldMask = umask(022);
    const bool made = createFolders(temp.file("a/b/c"));
    umask(oldMask);

    EXPECT_TRUE(made);
    for (const char* folder : {"a", "a/b", "a/b/c"}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(std::filesystem::is_directory(temp.file(folder)));
        EXPECT_EQ(modeOf(temp.file(folder)), 0700u);
    }
}

TEST(CreateFoldersTest, LeavesExistingFoldersAlone)
{
    TempFolder temp;
    std::filesystem::create_directory(temp.file("open"));
    // Set outright, since the mask in force decides what create_directory gives. A mode wider than
    // 0700 makes it visible if createFolders tightens a folder it did not make.
    chmod(temp.file("open").c_str(), 0755);
    EXPECT_TRUE(createFolders(temp.file("open")));
    // The trailing slash must not count as one more, nameless folder.
    EXPECT_TRUE(createFolders(temp.file("open/inner/")));
    EXPECT_EQ(modeOf(temp.file("open")), 0755u);
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("open/inner")));
}

TEST(CreateFoldersTest, RelativeToTheWorkingDirectory)
{
    TempFolder temp;
    // Declared after temp, so it is destroyed before temp is.
    const ScopedWorkingDirectory inside(temp.path());
    EXPECT_TRUE(createFolders("x/y"));
    EXPECT_TRUE(std::filesystem::is_directory(temp.file("x/y")));
}

TEST(CreateFoldersTest, FailsWhenAFileIsInTheWay)
{
    TempFolder temp;
    writeFile(temp.file("plain"), "a file");
    // A name that is already taken is success only when a folder has it. The next call meets the
    // same file halfway along the path, and the one after has no name to make.
    EXPECT_FALSE(createFolders(temp.file("plain")));
    EXPECT_FALSE(createFolders(temp.file("plain/below")));
    EXPECT_FALSE(createFolders(""));
    EXPECT_EQ(readFile(temp.file("plain")), "a file");
}

// A folder that cannot be made says why. Permission is not checked for the superuser, so
// then the attempt is made by the nobody user, in a process of its own.
TEST(CreateFoldersTest, AFolderItMayNotWriteInIsReportedAsSuch)
{
    TempFolder temp;
    const std::string parent = temp.file("locked");
    std::filesystem::create_directory(parent);
    chmod(temp.path().c_str(), 0755);
    // Anyone may enter and list this folder but not add to it, so the attempt fails at making the
    // new folder and not on the way there. The folder above is opened for the same reason: the
    // nobody user has to pass through it.
    chmod(parent.c_str(), 0555);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child ends with 0 when the call fails with exactly the expected message, 1 when it does
    // anything else, and 2 when the superuser's rights could not be given up. The group is changed
    // before the user, because after setuid the process may no longer change its group.
    EXPECT_EXIT(
        {
            const passwd* nobody = getpwnam("nobody");
            if (geteuid() == 0 && (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
                std::_Exit(2);
            std::string failure;
            const bool made = createFolders(parent + "/Quillmoor", &failure);
            std::fprintf(stderr, "%s\n", failure.c_str());
            std::_Exit(
                !made && failure == "cannot create the folder " + parent + "/Quillmoor: Permission denied" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(namesIn(parent).empty());
}

// ---- Replacing a file ------------------------------------------------------------------

TEST(ReplaceFileAtomicallyTest, WritesNewAndReplacesOldWhole)
{
    TempFolder temp;
    const std::string path = temp.file("data");
    // The length is given because the text holds a zero byte, at which a plain literal would end
    // after three characters. The zero and the carriage returns show that the bytes are written as
    // they are, with no text conversion.
    const std::string bytes("one\0two\r\r\n", 10);
    EXPECT_TRUE(replaceFileAtomically(path, bytes));
    EXPECT_EQ(readFile(path), bytes);

    // Far longer than the five bytes that replace it, so anything left of the old contents would
    // show.
    writeFile(path, std::string(300, 'x'));
    EXPECT_TRUE(replaceFileAtomically(path, "short"));
    EXPECT_EQ(readFile(path), "short");
    // A working file left beside the result would appear here as a second name.
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"data"});
}

TEST(ReplaceFileAtomicallyTest, FailsCleanlyWhenTheFolderIsMissing)
{
    TempFolder temp;
    EXPECT_FALSE(replaceFileAtomically(temp.file("missing/data"), "x"));
    EXPECT_TRUE(namesIn(temp.path()).empty());
}

TEST(ReplaceFileAtomicallyTest, FailsCleanlyWhenAFolderHasTheName)
{
    TempFolder temp;
    std::filesystem::create_directory(temp.file("data"));
    // Something inside shows that the folder was neither emptied nor swapped for a file.
    writeFile(temp.file("data/inside"), "kept");
    EXPECT_FALSE(replaceFileAtomically(temp.file("data"), "x"));
    EXPECT_EQ(readFile(temp.file("data/inside")), "kept");
    EXPECT_EQ(namesIn(temp.path()), std::vector<std::string>{"data"});
}

// A file kept elsewhere through a symbolic link stays so: the link is left as it is, and
// the file it leads to is replaced, in its own folder, with nothing left behind in either.
TEST(ReplaceFileAtomicallyTest, WritesThroughALinkToWhereItLeads)
{
    struct Case {
        const char* name;
        // The links to make, in order: where each lies and what it holds.
        std::vector<std::pair<std::string, std::string>> links;
        // When false, the link leads to a name that does not exist yet, and the write has to
        // create it.
        bool targetExists;
    };
    const Case cases[] = {
        {"absolute", {{"game/data", "@/kept/data"}}, true},
        {"relative", {{"game/data", "../kept/data"}}, true},
        {"a chain of two", {{"game/data", "../game/middle"}, {"game/middle", "@/kept/data"}}, true},
        {"to a file not made yet", {{"game/data", "../kept/data"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        std::filesystem::create_directories(temp.file("game"));
        std::filesystem::create_directories(temp.file("kept"));
        if (c.targetExists)
            writeFile(temp.file("kept/data"), "old values");
        for (const auto& [at, to] : c.links) {
            // A leading @ stands for the temporary folder, whose path is known only at run time:
            // in /tmp/t, @/kept/data becomes /tmp/t/kept/data. Other targets stay relative and are
            // resolved from the folder the link lies in, so ../kept/data in game leads to
            // kept/data.
            const std::string target = to[0] == '@' ? temp.path() + to.substr(1) : to;
            // A link may be made before what it names, so the first link of the chain can point to
            // the second one, which comes later in the list.
            std::filesystem::create_symlink(target, temp.file(at));
        }

        std::string failure;
        EXPECT_TRUE(replaceFileAtomically(temp.file("game/data"), "new values", &failure)) << failure;

        // Renaming a new file onto the link's own path would have put a plain file here and left
        // the kept one unchanged.
        EXPECT_TRUE(std::filesystem::is_symlink(temp.file("game/data")));
        EXPECT_EQ(readFile(temp.file("kept/data")), "new values");
        EXPECT_EQ(namesIn(temp.file("kept")), std::vector<std::string>{"data"});
        EXPECT_EQ(namesIn(temp.file("game")).size(), c.links.size()) << "only the links";
    }
}

TEST(ReplaceFileAtomicallyTest, ALinkThatLeadsBackToItselfFailsAndStays)
{
    TempFolder temp;
    // Each link names the other, so following them never reaches a file.
    std::filesystem::create_symlink("second", temp.file("first"));
    std::filesystem::create_symlink("first", temp.file("second"));
    std::string failure;
    EXPECT_FALSE(replaceFileAtomically(temp.file("first"), "x", &failure));
    // The message names the path that was asked for, followed by the system's own words for the
    // error.
    EXPECT_EQ(failure, "cannot follow the link " + temp.file("first") + ": Too many levels of symbolic links");
    EXPECT_TRUE(std::filesystem::is_symlink(temp.file("first")));
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{"first", "second"}));
}

// ---- The resources folder --------------------------------------------------------------

TEST(ExecutableFolderTest, IsTheFolderOfThisTest)
{
    // The build path may itself run through links, so it is resolved before the two are compared,
    // as paths and not as text.
    EXPECT_EQ(
        std::filesystem::path(executableFolder()), std::filesystem::canonical(QUILLMOOR_BUILD_DIR "/tests/platform"));
}

// Removes a folder, and whatever is in it, at the end of the scope.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd()
    {
        // With an error code, remove_all reports a failure there instead of throwing, and an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// One test on purpose: it puts a Resources folder beside this test's executable for a
// while, which no other test may see.
TEST(ResourcesFolderTest, WorkingDirectoryFirstThenBesideTheExecutable)
{
    const std::string beside = executableFolder() + "/Resources";
    // Checked before the folder is made and before its remover exists, so that a folder this test
    // did not create is never deleted by it.
    ASSERT_FALSE(std::filesystem::exists(beside)) << "left over from an earlier run: " << beside;
    TempFolder temp;
    const ScopedWorkingDirectory inside(temp.path());

    ASSERT_TRUE(std::filesystem::create_directory(beside));
    const RemovedAtEnd removeBeside{beside};
    // The working directory is still empty here, so the lookup has to go on to the second place.
    EXPECT_EQ(resourcesFolder(), beside);
    EXPECT_EQ(resourcePath("quil.ogg"), beside + "/quil.ogg");

    // A file called Resources is not a resources folder.
    writeFile(temp.file("Resources"), "not a folder");
    EXPECT_EQ(resourcesFolder(), beside);

    std::filesystem::remove(temp.file("Resources"));
    std::filesystem::create_directory(temp.file("Resources"));
    // The answer for the working directory is the bare relative name, so it holds only while the
    // process stays in that directory.
    EXPECT_EQ(resourcesFolder(), "Resources");
    EXPECT_EQ(resourcePath("quil.ogg"), "Resources/quil.ogg");
}

// Each place the game looks, in a tree of its own: the working directory, an install
// moved to another prefix (its executable in bin/), a build tree's Resources beside that
// executable, and the folder compiled in.
struct ResourcePlaces {
    // For each of the four places, true puts a folder there and false a plain file.
    bool workingDirectory;
    bool besideExecutable;
    bool relocatedInstall;
    bool compiledIn;
    // When false, the lookup is given an empty executable folder, whatever lies in the places
    // beside it.
    bool executableKnown;
};

// The last value gives the same answer as the first, but keeps apart a folder that was found and a
// name returned because nothing was.
enum class Found { workingDirectory, besideExecutable, relocatedInstall, compiledIn, none };

struct LookupCase {
    const char* name;
    ResourcePlaces places;
    Found expected;
};

void PrintTo(const LookupCase& c, std::ostream* out)
{
    *out << c.name;
}

class FindResourcesFolderTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FindResourcesFolderTest, TakesTheFirstPlaceThatHasTheFolder)
{
    TempFolder temp;
    const ResourcePlaces& places = GetParam().places;
    const std::string work = temp.file("work");
    const std::string bin = temp.file("prefix/bin");
    const std::string beside = bin + "/Resources";
    // The default layout: the game in <prefix>/bin, its resources in <prefix>/share.
    const std::string relocated = temp.file("prefix/share/games/quillmoor/Resources");
    const std::string compiledIn = temp.file("usr/share/quillmoor/Resources");
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(bin);
    // A place without the folder holds a plain file of that name, which must not count.
    for (const auto& [present, folder] :
        {std::pair{places.workingDirectory, work + "/Resources"}, std::pair{places.besideExecutable, beside},
            std::pair{places.relocatedInstall, relocated}, std::pair{places.compiledIn, compiledIn}}) {
        // Needed in both cases, since neither the folder nor the plain file can be made without
        // its parents.
        std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
        if (present)
            std::filesystem::create_directory(folder);
        else
            writeFile(folder, "not a folder");
    }

    const ScopedWorkingDirectory inside(work);
    // Both the place beside the executable and the relocated install are worked out from this
    // first argument, so an empty one rules out both.
    const std::string found = findResourcesFolder(places.executableKnown ? bin : "", compiledIn);
    switch (GetParam().expected) {
    case Found::workingDirectory:
    // With nothing found, the lookup still returns a usable name, the same relative one as for the
    // working directory.
    case Found::none:
        EXPECT_EQ(found, "Resources");
        break;
    case Found::besideExecutable:
        EXPECT_EQ(found, beside);
        break;
    case Found::relocatedInstall:
        EXPECT_EQ(found, relocated);
        break;
    case Found::compiledIn:
        EXPECT_EQ(found, compiledIn);
        break;
    }
}

// The flags follow the order of the places, with the known executable last. The first five rows
// take away one place at a time from the front, so each shows which place comes next. In the
// sixth, two folders exist but cannot be reached without the executable's folder, and the
// compiled-in one is taken.
INSTANTIATE_TEST_SUITE_P(Order, FindResourcesFolderTest,
    ::testing::Values(
        LookupCase{"EverywhereTakesTheWorkingDirectory", {true, true, true, true, true}, Found::workingDirectory},
        LookupCase{"ThenBesideTheExecutable", {false, true, true, true, true}, Found::besideExecutable},
        LookupCase{"ThenTheRelocatedInstall", {false, false, true, true, true}, Found::relocatedInstall},
        LookupCase{"ThenTheCompiledInFolder", {false, false, false, true, true}, Found::compiledIn},
        LookupCase{"NowhereNamesTheWorkingDirectory", {false, false, false, false, true}, Found::none},
        LookupCase{"UnknownExecutableSkipsItsPlaces", {false, true, true, true, false}, Found::compiledIn},
        LookupCase{"OnlyTheWorkingDirectory", {true, false, false, false, false}, Found::workingDirectory}),
    [](const auto& info) { return std::string(info.param.name); });

// What is wrong with the resources folder, said once: every folder tried, up to the one
// the lookup takes, absolute, with what is wrong with each.
TEST(ResourcesFolderProblemTest, NamesEveryFolderTriedAndWhatIsWrongWithIt)
{
    TempFolder temp;
    const std::string work = temp.file("work");
    const std::string bin = temp.file("bin");
    std::filesystem::create_directories(work);
    std::filesystem::create_directories(bin);
    const ScopedWorkingDirectory inside(work);
    const std::string lead = "The game's Resources folder is missing or cannot be used. It looked in:\n";
    // The first is relative and the second absolute. The messages below show the first with the
    // working directory put before it.
    const std::vector<std::string> candidates{"Resources", bin + "/Resources"};

    EXPECT_EQ(
        resourcesFolderProblem(candidates), lead + work + "/Resources (missing)\n" + bin + "/Resources (missing)");
    writeFile(work + "/Resources", "a file");
    // The target is relative to the link's own folder, so this link leads to itself and cannot be
    // followed.
    std::filesystem::create_directory_symlink("Resources", bin + "/Resources");
    EXPECT_EQ(resourcesFolderProblem(candidates),
        lead + work + "/Resources (not a folder)\n" + bin + "/Resources (Too many levels of symbolic links)");
    std::filesystem::remove(work + "/Resources");
    std::filesystem::create_directory(work + "/Resources");
    // The first candidate is now a folder, so the search stops there even though it is empty, and
    // the broken link in bin is no longer mentioned.
    EXPECT_EQ(resourcesFolderProblem(candidates), lead + work + "/Resources (empty)");
    // One file is enough for the folder to count as filled, even one of no bytes.
    writeFile(work + "/Resources/quil.ogg", "");
    EXPECT_EQ(resourcesFolderProblem(candidates), "");

    // Root reads any folder, so this one is looked at as nobody, in a child of its own.
    ASSERT_EQ(chmod((work + "/Resources").c_str(), 0), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves only through _exit, which runs no destructors and no exit handlers, so it
    // neither removes the folders its parent still uses nor reports test results of its own.
    if (child == 0) {
        const uid_t nobody = 65534;
        if (geteuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(10);
        // A failed expectation in the child would not reach the parent, so the comparison is made
        // here and its outcome travels as the exit status.
        _exit(resourcesFolderProblem(candidates) == lead + work + "/Resources (Permission denied)" ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Put back before the next assertion, which leaves the test at once if it fails, so the folder
    // can be entered again in either case.
    chmod((work + "/Resources").c_str(), 0700);
    // The exit status has a meaning only when the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no unprivileged user; 11: another message";
}

} // namespace
