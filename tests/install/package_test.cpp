/*
 * Examines the Debian package that the package_build test left in the package folder, so that test
 * has to run first. PackageTest finds the package before each test; the tests then query it with
 * dpkg-deb and lintian, or unpack it into a temporary folder and look at the files there. The last
 * one starts the unpacked game on a virtual display and closes its window. Nothing is installed on
 * the system, but the system must have the DejaVu font, which serves as the reference for the
 * package's link.
 */
#include "install_tree.h"

#include "app/command_line.h"
#include "support/game_driver.h"
#include "support/temp_folder.h"
#include "support/virtual_display.h"
#include "support/x11_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

using namespace std::chrono_literals;

const std::string buildDir = QUILLMOOR_BUILD_DIR;
const std::string packageFolder = QUILLMOOR_PACKAGE_FOLDER;
const std::string version = QUILLMOOR_EXPECTED_VERSION;
const std::string appId = "net.quillmoor.Quillmoor";
// Without a leading slash, as contents() keys its entries and UnpackedPackage::path() takes its
// argument; put "/" in front for the installed path.
const std::string resources = "usr/share/games/quillmoor/Resources";
// The interface font, which fonts-dejavu-core ships and the package links to.
const std::string systemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The package the package_build test made; empty when there is none, or more than one.
std::string packagePath()
{
    std::vector<std::string> found;
    for (const std::string& name : namesIn(packageFolder)) {
        // The size check keeps compare's start position from wrapping below zero for short names
        // and passes over a file called just ".deb".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".deb") == 0)
            found.push_back(packageFolder + "/" + name);
    }
    // With two packages in the folder there is no telling which one is current, so neither is
    // tested and SetUp reports it.
    return found.size() == 1 ? found.front() : std::string();
}

std::string firstLine(const std::string& text)
{
    // Text without a newline comes back whole, since find then gives npos and substr takes all
    // there is.
    return text.substr(0, text.find('\n'));
}

// One entry of the package's data as `dpkg-deb --contents` lists it.
struct Entry {
    std::string mode; // as ls shows it, "-rw-r--r--"
    std::string owner; // "root/root"
    std::string linkTarget; // for a symbolic link
};

// The package's entries by path, without the leading "./"; folders end in "/".
std::map<std::string, Entry> contents(const std::string& package)
{
    std::map<std::string, Entry> entries;
    // When dpkg-deb fails, its output holds no entries and the map stays empty, which the caller
    // has to check.
    std::istringstream lines(runTool({"/usr/bin/dpkg-deb", "--contents", package}).out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        Entry entry;
        std::string size, date, time, path, arrow;
        // Fields are split at white space, so this relies on paths without blanks. A link's line
        // goes on with "-> target"; for other entries the last two reads find nothing and
        // linkTarget stays empty.
        fields >> entry.mode >> entry.owner >> size >> date >> time >> path >> arrow >> entry.linkTarget;
        if (path.rfind("./", 0) == 0)
            entries[path.substr(2)] = entry;
    }
    return entries;
}

// The package unpacked into a fresh folder as dpkg would lay it out under /, with the
// font of the package it depends on in place, as an installed system has it.
class UnpackedPackage {
public:
    // Extraction comes first, then the font is copied in. The error_code overloads keep a failed
    // copy from throwing here; unpacked() reports on dpkg-deb alone and says nothing of the font.
    explicit UnpackedPackage(const std::string& package)
    {
        unpack = runTool({"/usr/bin/dpkg-deb", "--extract", package, root.path()});
        // substr(1) drops the leading slash, because path() puts one in itself.
        const std::filesystem::path font = path(systemFont.substr(1));
        std::error_code ignored;
        std::filesystem::create_directories(font.parent_path(), ignored);
        std::filesystem::copy_file(systemFont, font, ignored);
    }

    bool unpacked() const { return unpack.status == 0; }
    const std::string& problem() const { return unpack.err; }
    // The unpacked file that the package installs as "/" + relative.
    std::string path(const std::string& relative) const { return root.path() + "/" + relative; }

private:
    TempFolder root;
    ToolRun unpack;
};

// The text of a gzip-compressed file.
std::string gunzip(const std::string& path)
{
    // --stdout leaves the compressed file as it is. The exit status is dropped, so a missing file
    // gives an empty text.
    return runTool({"/bin/gzip", "--decompress", "--stdout", path}).out;
}

// The value of attribute in the first element of xml that starts with element.
std::string attribute(const std::string& xml, const std::string& element, const std::string& name)
{
    // A plain text search, not an XML parser: only values in double quotes are found. Callers end
    // element with a blank, so that "<release " does not match "<releases>". In <release
    // version="1.2"> the key is found at 9 and is 9 long, so the value starts at 18 and runs to
    // the next quote. A missing element or attribute gives an empty string.
    const auto at = xml.find(element);
    if (at == std::string::npos)
        return {};
    const std::string key = name + "=\"";
    const auto value = xml.find(key, at);
    // A match behind the element's closing '>' belongs to some later element and does not count.
    if (value == std::string::npos || value > xml.find('>', at))
        return {};
    const auto start = value + key.size();
    return xml.substr(start, xml.find('"', start) - start);
}

class PackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        package = packagePath();
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests can rely on
        // package being a path.
        ASSERT_FALSE(package.empty()) << "package_build left no single package in " << packageFolder;
    }

    std::string package;
};

TEST_F(PackageTest, IsNamedAndDescribedAsDebianExpects)
{
    // Asked of dpkg and not written down, so the test holds on any architecture the package is
    // built on, provided it is tested on the same one.
    const std::string architecture = firstLine(runTool({"/usr/bin/dpkg", "--print-architecture"}).out);
    EXPECT_EQ(std::filesystem::path(package).filename().string(), "quillmoor_" + version + "_" + architecture + ".deb");

    // Given a single field name, dpkg-deb prints just the value; firstLine takes off the newline.
    const auto field = [&](const char* name) {
        return firstLine(runTool({"/usr/bin/dpkg-deb", "--field", package, name}).out);
    };
    EXPECT_EQ(field("Package"), "quillmoor");
    EXPECT_EQ(field("Version"), version);
    EXPECT_EQ(field("Architecture"), architecture);
    EXPECT_EQ(field("Section"), "games");
    EXPECT_NE(field("Maintainer").find('@'), std::string::npos);

    // The font is linked to, so the package that ships it must be there; the libraries
    // come from dpkg-shlibdeps, which alone gives the C library its lowest version.
    const std::string depends = field("Depends");
    // dpkg-query answers "package: path". This ties the font's path to the package name that
    // Depends is searched for below.
    EXPECT_EQ(
        firstLine(runTool({"/usr/bin/dpkg-query", "--search", systemFont}).out), "fonts-dejavu-core: " + systemFont);
    // Parts of names are enough, except for libc6, where the "(>= " asks for a lowest version too.
    for (const char* needed :
        {"fonts-dejavu-core", "libc6 (>= ", "libsfml-graphics2.5", "libsfml-audio2.5", "libglew2.2"})
        EXPECT_NE(depends.find(needed), std::string::npos) << needed << " is missing from " << depends;
}

TEST_F(PackageTest, PutsEachFileWhereDebianPolicyForGamesWantsIt)
{
    const auto entries = contents(package);
    ASSERT_FALSE(entries.empty());

    // Compared as a whole set further down, so a file too many fails the test just as a missing
    // one does.
    std::set<std::string> expected = {
        "usr/games/quillmoor",
        "usr/share/applications/" + appId + ".desktop",
        "usr/share/icons/hicolor/48x48/apps/" + appId + ".png",
        "usr/share/icons/hicolor/256x256/apps/" + appId + ".png",
        "usr/share/metainfo/" + appId + ".metainfo.xml",
        "usr/share/man/man6/quillmoor.6.gz",
        "usr/share/doc/quillmoor/copyright",
        "usr/share/doc/quillmoor/changelog.gz",
    };
    // Taken from the build tree, so a new resource is expected in the package without a change
    // here. The generator's .generated file is not to be shipped.
    for (const std::string& name : namesIn(buildDir + "/Resources")) {
        if (name != ".generated")
            expected.insert(resources + "/" + name);
    }
    std::set<std::string> files;
    for (const auto& [path, entry] : entries) {
        // Folders are left out of the comparison of files, but their owner is checked like that of
        // any other entry.
        if (path.back() != '/')
            files.insert(path);
        EXPECT_EQ(entry.owner, "root/root") << path;
    }
    EXPECT_EQ(files, expected);

    // entries is const, so operator[] is not available; at() throws when the path is missing, and
    // GoogleTest reports that as a failure.
    EXPECT_EQ(entries.at("usr/games/quillmoor").mode, "-rwxr-xr-x");
    for (const std::string& path : files) {
        // The game has just been checked, and the font is a link with a mode of its own, checked
        // below.
        if (path != "usr/games/quillmoor" && path != resources + "/DejaVuSans.ttf") {
            EXPECT_EQ(entries.at(path).mode, "-rw-r--r--") << path;
        }
    }

    // The font is a relative link into fonts-dejavu-core's file.
    const Entry& font = entries.at(resources + "/DejaVuSans.ttf");
    EXPECT_EQ(font.mode[0], 'l') << "the package carries its own copy of the font";
    // Worked out on the text alone, without touching the disk. Three ".." lead from Resources up
    // to /usr/share, so "../../../fonts/truetype/dejavu/DejaVuSans.ttf" gives systemFont. An
    // absolute target would be appended to the Resources path and fail.
    EXPECT_EQ(std::filesystem::path("/" + resources + "/" + font.linkTarget).lexically_normal().string(), systemFont)
        << font.linkTarget;
}

TEST_F(PackageTest, LintianFindsNoErrorAndNoWarning)
{
    ChildProcess::Options options;
    options.arguments = {"/usr/bin/lintian", "--fail-on", "error,warning", package};
    // Given 240 seconds in place of runTool's usual 60.
    const ToolRun lintian = runTool(options, 240s);
    EXPECT_EQ(lintian.status, 0) << lintian.output();
    // Besides the status, each line that starts with lintian's letter for an error or a warning
    // fails on its own, so the report names the finding.
    for (const std::string& line : linesOf(lintian.out))
        EXPECT_FALSE(line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) << line;
}

TEST_F(PackageTest, ManualPageIsCleanAndTellsWhatThePlayerNeeds)
{
    const UnpackedPackage unpacked(package);
    ASSERT_TRUE(unpacked.unpacked()) << unpacked.problem();
    ChildProcess::Options options;
    // --local-file makes man read the given path instead of searching for an installed page, and
    // --warnings sends groff's warnings to standard error, which has to stay empty.
    options.arguments = {"/usr/bin/man", "--warnings", "--encoding=UTF-8", "--local-file",
        unpacked.path("usr/share/man/man6/quillmoor.6.gz")};
    // The width and the locale are fixed because the checks below depend on how the page is laid
    // out, down to the number of blanks.
    options.environment = {{"LC_ALL", "C.UTF-8"}, {"MANWIDTH", "80"}, {"MANROFFSEQ", ""}};
    const ToolRun man = runTool(options);
    EXPECT_EQ(man.status, 0) << man.err;
    EXPECT_EQ(man.err, "") << "groff's warnings count";

    const std::string& page = man.out;
    // A newline on both sides asks for the heading alone on its line and not indented, so the same
    // word in running text does not count.
    for (const char* heading : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "ENVIRONMENT", "EXIT STATUS"})
        EXPECT_NE(page.find(std::string("\n") + heading + "\n"), std::string::npos) << heading << " is missing";
    // Seven blanks are the indent of the page's body, so the option must begin a line there and
    // not merely be mentioned. commandOptions() is the list the --help test uses too, which keeps
    // the page and the help in step.
    for (const CommandOption& option : commandOptions())
        EXPECT_NE(page.find(std::string("\n       ") + option.name), std::string::npos) << option.name << " is missing";
    // Every variable the game reads, the progress file, and each status it exits with.
    for (const char* variable : {"DISPLAY", "XDG_DATA_HOME", "HOME"})
        EXPECT_NE(page.find(std::string("\n       ") + variable), std::string::npos) << variable;
    EXPECT_NE(page.find("$XDG_DATA_HOME/Quillmoor/gameData"), std::string::npos);
    EXPECT_NE(page.find("~/.local/share/Quillmoor/gameData"), std::string::npos);
    // One digit between seven blanks and six more: the explanation starts 14 columns in. Without
    // the blanks, any 0, 1 or 2 on the page would do.
    for (const char* status : {"0", "1", "2"})
        EXPECT_NE(page.find(std::string("\n       ") + status + "      "), std::string::npos) << "status " << status;
    for (const char* control : {"Mouse", "Escape", "Play", "Sound", "Quit", "options", "Music volume", "gear"})
        EXPECT_NE(page.find(control), std::string::npos) << control;
}

// The one version number of the build, wherever the package states it.
TEST_F(PackageTest, EveryPlaceNamesTheOneVersion)
{
    const UnpackedPackage unpacked(package);
    ASSERT_TRUE(unpacked.unpacked()) << unpacked.problem();

    ChildProcess::Options options;
    options.arguments = {unpacked.path("usr/games/quillmoor"), "--version"};
    options.environment = {{"DISPLAY", std::nullopt}};
    // This text comes from the packaged program itself; the other places are files shipped beside
    // it.
    EXPECT_EQ(runTool(options, 20s).out, "Quillmoor " + version + "\n");

    const std::string metainfo = readFile(unpacked.path("usr/share/metainfo/" + appId + ".metainfo.xml"));
    EXPECT_EQ(attribute(metainfo, "<release ", "version"), version);

    const std::string manualPage = gunzip(unpacked.path("usr/share/man/man6/quillmoor.6.gz"));
    const std::string heading = firstLine(manualPage);
    // The closing quote right after the version keeps 1.2 from being found in 1.25.
    EXPECT_NE(heading.find("\"Quillmoor " + version + "\""), std::string::npos) << heading;
    // ... and the release's date with it.
    const std::string date = attribute(metainfo, "<release ", "date");
    EXPECT_NE(heading.find("\"" + date + "\""), std::string::npos) << heading << " is not dated " << date;

    const std::string changelog = gunzip(unpacked.path("usr/share/doc/quillmoor/changelog.gz"));
    // A Debian changelog starts with its newest entry, so the version has to be in the very first
    // line.
    EXPECT_EQ(changelog.rfind("quillmoor (" + version + ") ", 0), 0u) << firstLine(changelog);
}

TEST_F(PackageTest, DesktopEntryAndMetainfoAreValid)
{
    const UnpackedPackage unpacked(package);
    ASSERT_TRUE(unpacked.unpacked()) << unpacked.problem();

    const std::string entry = unpacked.path("usr/share/applications/" + appId + ".desktop");
    const ToolRun validation = validateDesktopEntry(entry);
    EXPECT_EQ(validation.status, 0) << validation.output();
    EXPECT_EQ(validation.output(), "") << "hints and warnings count too";
    // Not const, because operator[] adds an empty value for a missing key; the comparison then
    // fails and shows it.
    auto keys = desktopEntryKeys(entry);
    // The path is the one on an installed system, not one in the temporary folder, because
    // unpacking leaves the entry's text unchanged.
    EXPECT_EQ(execProgram(keys["Exec"]), std::optional<std::string>("/usr/games/quillmoor")) << keys["Exec"];
    EXPECT_EQ(keys["Icon"], appId);

    for (const ToolRun& check : validateMetainfo(unpacked.path("usr/share/metainfo/" + appId + ".metainfo.xml")))
        EXPECT_EQ(check.status, 0) << check.output();
}

// Unpacked anywhere, the game in games/ finds the data the package put beside it by the
// same relative rule as any install, answers without opening a window, and plays.
TEST_F(PackageTest, UnpackedGameFindsItsDataAndReachesTheTitle)
{
    const UnpackedPackage unpacked(package);
    ASSERT_TRUE(unpacked.unpacked()) << unpacked.problem();
    const std::string game = unpacked.path("usr/games/quillmoor");
    EXPECT_EQ(readFile(unpacked.path(resources + "/DejaVuSans.ttf")), readFile(systemFont))
        << "the font link does not lead to the installed font";

    TempFolder elsewhere;
    TempFolder home;
    // Used for two questions: --help without a display here, then --version with one below. The
    // working folder stays the empty one for both.
    ChildProcess::Options ask;
    ask.arguments = {game, "--help"};
    ask.workingDirectory = elsewhere.path();
    ask.environment = {{"DISPLAY", std::nullopt}, {"XDG_DATA_HOME", home.path()}};
    const ToolRun help = runTool(ask, 20s);
    ASSERT_EQ(help.status, 0) << help.output();
    // Symbolic links in the temporary folder's own path are followed here, so the help is expected
    // to name the resolved location.
    const std::string data = std::filesystem::weakly_canonical(unpacked.path(resources)).string();
    EXPECT_NE(help.out.find("here: " + data + "\n"), std::string::npos) << help.out;

    // Objects are destroyed in reverse order, so the X server declared here outlasts both the
    // connection to it and the game process.
    const VirtualDisplay screen;
    ASSERT_TRUE(screen.started()) << "no X server for the test";
    X11Display display(screen.name());
    ASSERT_TRUE(display.open());

    // With a display at hand, the game itself would open its window and keep running.
    ask.arguments = {game, "--version"};
    ask.environment = {{"DISPLAY", screen.name()}, {"XDG_DATA_HOME", home.path()}};
    const ToolRun versionRun = runTool(ask, 20s);
    EXPECT_EQ(versionRun.status, 0) << versionRun.output();
    EXPECT_EQ(versionRun.out, "Quillmoor " + version + "\n");

    // Kept in home and not in elsewhere, which has to be empty at the end.
    const std::string errors = home.file("stderr.txt");
    ChildProcess process(gameOptions(screen.name(), game, elsewhere.path(), home.path(), errors));
    ASSERT_TRUE(process.started());
    const unsigned long window = display.waitForWindow(gameWindowTitle, 30s);
    ASSERT_NE(window, 0u) << "the game window never appeared: " << readFile(errors);
    ASSERT_TRUE(waitForTitle(display, window, home.file("title.png"), 30s))
        << "the title was not drawn: " << readFile(errors);
    // A game that drew its title and then died would otherwise show up only as a puzzling result
    // of the close request.
    ASSERT_TRUE(process.running()) << readFile(errors);

    display.requestClose(window);
    const auto status = process.waitFor(20s);
    ASSERT_TRUE(status.has_value()) << "the close button did not end the game";
    EXPECT_EQ(*status, 0);
    // Read after the process has ended, so nothing it might still write on the way out is missed.
    EXPECT_EQ(readFile(errors), "") << "a clean start has nothing to complain about";
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path())) << "the game wrote into the folder it was started from";
}

} // namespace
