#pragma once

#include "support/process.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The game installed from the build tree into a fresh prefix with `cmake --install`,
// removed again with everything in it when the object goes.
class InstallTree {
public:
    InstallTree();
    ~InstallTree();
    InstallTree(const InstallTree&) = delete;
    InstallTree& operator=(const InstallTree&) = delete;

    // False when the install failed; output holds what cmake said.
    bool installed() const { return status == 0; }
    const std::string& output() const { return cmakeOutput; }

    const std::string& prefix() const { return root; }
    // prefix() + "/" + relative
    std::string path(const std::string& relative) const;

    // The paths the install wrote into its manifest, one per installed file, as written.
    const std::vector<std::string>& manifest() const { return manifestPaths; }

private:
    std::string root;
    std::string cmakeOutput;
    std::vector<std::string> manifestPaths;
    int status = -1;
};

// The "Key=value" lines of a desktop entry's [Desktop Entry] group, values as written.
std::map<std::string, std::string> desktopEntryKeys(const std::string& path);

// The program an Exec value starts, its quoting and escapes undone as a launcher undoes
// them; nullopt when the quoting is broken.
std::optional<std::string> execProgram(const std::string& exec);

// A program run to its end with its two output streams kept apart.
struct ToolRun {
    int status = -1; // -1 when it did not end in time
    std::string out;
    std::string err;
    std::string output() const { return out + err; }
};

// Runs options.arguments as options say; its standard output and error are captured
// (options' own paths for them are ignored).
ToolRun runTool(ChildProcess::Options options, std::chrono::milliseconds timeout = std::chrono::seconds(60));
ToolRun runTool(const std::vector<std::string>& arguments);

// desktop-file-validate on a desktop entry. A valid entry gives status 0 and, without a
// hint or warning either, no output.
ToolRun validateDesktopEntry(const std::string& path);

// appstreamcli and appstream-util on an AppStream description, in that order; each gives
// status 0 when it finds the file valid.
std::vector<ToolRun> validateMetainfo(const std::string& path);
