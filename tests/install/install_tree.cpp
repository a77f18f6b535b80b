/*
 * Installs the built game into a temporary prefix and gives the tests helpers to inspect the
 * result. The InstallTree constructor does all the work: it makes the folder, runs cmake under a
 * ManifestGuard, and copies the output and manifest into members before the guard restores the old
 * manifest. The destructor deletes the prefix. The free functions stand apart from that object:
 * both validators go through runTool, while desktopEntryKeys and execProgram only take text apart.
 */
#include "install_tree.h"

#include "support/process.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const std::string buildDir = QUILLMOOR_BUILD_DIR;

// cmake writes the manifest of every install into the build folder, over the one a
// player may keep to uninstall with. Tests running side by side take turns, and each puts
// back what was there before it.
class ManifestGuard {
public:
    // The lock has a file of its own because the manifest is rewritten or removed while the lock
    // is held.
    ManifestGuard() : lock(open((buildDir + "/install_manifest.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (lock >= 0)
            flock(lock, LOCK_EX);
        hadManifest = fileExists(manifestPath);
        if (hadManifest)
            saved = readFile(manifestPath);
    }
    ~ManifestGuard()
    {
        std::error_code ignored;
        if (hadManifest)
            writeFile(manifestPath, saved);
        else
            std::filesystem::remove(manifestPath, ignored);
        // Closing the descriptor gives up the lock, so this comes after the manifest is back in
        // place; the next test then saves the right one.
        if (lock >= 0)
            close(lock);
    }
    ManifestGuard(const ManifestGuard&) = delete;
    ManifestGuard& operator=(const ManifestGuard&) = delete;

    const std::string manifestPath = buildDir + "/install_manifest.txt";

private:
    int lock;
    bool hadManifest = false;
    std::string saved;
};

std::string freshFolder()
{
    // A space in the prefix, as in many a home folder, tests that every path survives one.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/quillmoor install-XXXXXX";
    // mkdtemp replaces the six X characters in place, so pattern holds the real name afterwards.
    // An empty result makes the InstallTree constructor stop with status still -1.
    if (!mkdtemp(pattern.data()))
        return {};
    return pattern;
}

} // namespace

InstallTree::InstallTree() : root(freshFolder())
{
    if (root.empty())
        return;
    // Held to the end of the constructor, since the new manifest has to be read before the guard
    // puts the old one back.
    const ManifestGuard guard;
    ChildProcess::Options options;
    options.arguments = {QUILLMOOR_CMAKE_COMMAND, "--install", buildDir, "--prefix", root};
    // These files lie beside the prefix, not in it, or they would count as installed files that
    // the manifest does not list.
    options.stdoutPath = root + ".out";
    options.stderrPath = root + ".err";
    status = runToEnd(options, 120s);
    cmakeOutput = readFile(root + ".out") + readFile(root + ".err");
    std::error_code ignored;
    std::filesystem::remove(root + ".out", ignored);
    std::filesystem::remove(root + ".err", ignored);

    std::istringstream lines(readFile(guard.manifestPath));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty())
            manifestPaths.push_back(line);
    }
}

InstallTree::~InstallTree()
{
    std::error_code ignored;
    if (!root.empty())
        std::filesystem::remove_all(root, ignored);
}

std::string InstallTree::path(const std::string& relative) const
{
    return root + "/" + relative;
}

std::map<std::string, std::string> desktopEntryKeys(const std::string& path)
{
    std::map<std::string, std::string> keys;
    std::istringstream lines(readFile(path));
    bool inMainGroup = false;
    for (std::string line; std::getline(lines, line);) {
        // Any other group header, such as one for a desktop action, switches this off again, so
        // its Name or Exec cannot replace the main one.
        if (!line.empty() && line[0] == '[')
            inMainGroup = line == "[Desktop Entry]";
        else if (const auto equals = line.find('='); inMainGroup && equals != std::string::npos)
            keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return keys;
}

std::optional<std::string> execProgram(const std::string& exec)
{
    // First the escapes of any string value, then the quoting of the Exec line itself.
    std::string value;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        // A backslash that ends the text has nothing to escape and stays as it is.
        if (exec[i] != '\\' || i + 1 == exec.size()) {
            value += exec[i];
            continue;
        }
        const char next = exec[++i];
        value += next == 's' ? ' ' : next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    std::string program;
    if (value.empty() || value[0] != '"') {
        program = value.substr(0, value.find(' '));
    } else {
        // Starts behind the opening quote and stops at the closing one: "/tmp/a b/game" %f gives
        // /tmp/a b/game, and the arguments after it are dropped.
        std::size_t i = 1;
        for (; i < value.size() && value[i] != '"'; ++i) {
            if (value[i] == '\\' && i + 1 < value.size())
                ++i;
            program += value[i];
        }
        // The text ran out before a closing quote.
        if (i == value.size())
            return std::nullopt;
    }
    std::string unpercented;
    // A doubled percent sign stands for one: a%%b becomes a%b, while a single sign is kept.
    for (std::size_t i = 0; i < program.size(); ++i) {
        unpercented += program[i];
        if (program[i] == '%' && i + 1 < program.size() && program[i + 1] == '%')
            ++i;
    }
    return unpercented;
}

ToolRun runTool(ChildProcess::Options options, std::chrono::milliseconds timeout)
{
    const TempFolder temp;
    options.stdoutPath = temp.file("out");
    options.stderrPath = temp.file("err");
    ToolRun run;
    run.status = runToEnd(options, timeout);
    run.out = readFile(temp.file("out"));
    run.err = readFile(temp.file("err"));
    return run;
}

ToolRun runTool(const std::vector<std::string>& arguments)
{
    ChildProcess::Options options;
    options.arguments = arguments;
    return runTool(options);
}

ToolRun validateDesktopEntry(const std::string& path)
{
    return runTool({"/usr/bin/desktop-file-validate", path});
}

std::vector<ToolRun> validateMetainfo(const std::string& path)
{
    // The braces run the two tools in the order written, which is the order of the results.
    return {runTool({"/usr/bin/appstreamcli", "validate", "--no-net", path}),
        runTool({"/usr/bin/appstream-util", "validate-relax", "--nonet", path})};
}
