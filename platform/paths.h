#pragma once

#include <optional>
#include <string>
#include <vector>

// Where the game's files live on this system. Every lookup reads the environment afresh,
// so a change of working directory or environment is seen at the next call.

// The resources folder: "Resources" in the working directory when it exists there, else
// the one beside the executable (a build tree), else <executable folder>/../share/games/
// quillmoor/Resources (any install: bin/ or the package's games/, under whatever prefix it
// was moved to), else the installed one under the prefix compiled in. When none exists,
// the working directory's "Resources" is named, so that the file that is missing gets
// reported under the name a player expects.
std::string resourcesFolder();

// The same lookup with the executable's folder and the compiled-in installed folder
// given; an empty executableFolder skips the two places that rest on it.
std::string findResourcesFolder(const std::string& executableFolder, const std::string& installedFolder);

// The folders that lookup tries, in its order.
std::vector<std::string> resourcesFolderCandidates();
std::vector<std::string> resourcesFolderCandidates(
    const std::string& executableFolder, const std::string& installedFolder);

// Empty when the resources folder the lookup finds can be used; otherwise one message that
// says it is missing or unusable (none of the candidates a folder, or the one found empty
// or unreadable) and names every folder tried, each as an absolute path with what was wrong
// with it, one to a line.
std::string resourcesFolderProblem(const std::vector<std::string>& candidates);

// A file of the resources folder, by its name with extension.
std::string resourcePath(const std::string& fileName);

// The folder of the running executable, from /proc/self/exe; empty when unknown.
std::string executableFolder();

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else
// <home>/.local/share, the home taken from HOME or else the password database. Empty when
// no home can be found.
std::optional<std::string> userDataFolder();

// The per-user settings folder: $XDG_CONFIG_HOME when it is an absolute path, else
// <home>/.config, the home found as for userDataFolder. Empty when no home can be found.
std::optional<std::string> userConfigFolder();

// Creates folder and its missing parents with mode 0700. True when it exists afterwards;
// otherwise *failure, when given, names the folder that could not be made and why.
bool createFolders(const std::string& folder, std::string* failure = nullptr);

// Writes contents to path so that a crash or a full disk never leaves a partial file: a
// temporary file in the same folder is written, flushed to disk and renamed over path. A
// path that is a symbolic link stays one: the file it leads to is replaced, in its own
// folder. On failure the temporary file is removed, path is left as it was, and false is
// returned with what failed, where and why in *failure when it is given.
bool replaceFileAtomically(const std::string& path, const std::string& contents, std::string* failure = nullptr);
