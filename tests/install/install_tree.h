#pragma once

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
