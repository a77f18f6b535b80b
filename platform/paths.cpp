#include "platform/paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef QUILLMOOR_INSTALLED_RESOURCES
#define QUILLMOOR_INSTALLED_RESOURCES "/usr/local/share/games/quillmoor/Resources"
#endif
#ifndef QUILLMOOR_RELATIVE_RESOURCES
#define QUILLMOOR_RELATIVE_RESOURCES "../share/games/quillmoor/Resources"
#endif

namespace {

// stat follows symbolic links, so a link to a folder counts as one.
bool isFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".". Both "/" and "." are their own
// parent, which is what ends the recursion in createFolders.
std::string parentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// folder joined with a relative path, each leading "../" taken off as a parent folder.
std::string joinRelative(std::string folder, std::string relative)
{
    // "/opt/q/bin" with "../share/x" becomes "/opt/q" with "share/x", hence "/opt/q/share/x".
    while (relative.rfind("../", 0) == 0 && folder != "/") {
        folder = parentOf(folder);
        relative.erase(0, 3);
    }
    return folder == "/" ? "/" + relative : folder + "/" + relative;
}

std::optional<std::string> homeFolder()
{
    // An empty HOME counts as unset.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home);
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return std::string(entry->pw_dir);
    return std::nullopt;
}

// Where writing to path lands: the file itself, or the end of the chain of symbolic links
// it starts, which may not exist yet. False, with errno set, for a chain that loops or
// cannot be read.
bool followLinks(std::string& path)
{
    // As many links as the system itself follows before it gives up.
    const int mostLinks = 40;
    for (int followed = 0; followed <= mostLinks; ++followed) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(info.st_mode))
            return true;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096), '\0');
        const ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return false;
        target.resize(static_cast<std::size_t>(n));
        path = target.rfind('/', 0) == 0 ? target : parentOf(path) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

// write may take only part of the data, so each round goes on from what has been written. On
// false, errno holds the reason.
bool writeAll(int fd, const std::string& contents)
{
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of nothing sets no errno, so one is supplied for the caller's message.
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string resourcesFolder()
{
    return findResourcesFolder(executableFolder(), QUILLMOOR_INSTALLED_RESOURCES);
}

std::vector<std::string> resourcesFolderCandidates()
{
    return resourcesFolderCandidates(executableFolder(), QUILLMOOR_INSTALLED_RESOURCES);
}

std::vector<std::string> resourcesFolderCandidates(
    const std::string& executableFolder, const std::string& installedFolder)
{
    std::vector<std::string> candidates{"Resources"};
    if (!executableFolder.empty()) {
        candidates.push_back(executableFolder + "/Resources");
        // The prefix given at install time may differ from the one compiled in, but the
        // layout under it is the same.
        candidates.push_back(joinRelative(executableFolder, QUILLMOOR_RELATIVE_RESOURCES));
    }
    if (!installedFolder.empty())
        candidates.push_back(installedFolder);
    return candidates;
}

std::string findResourcesFolder(const std::string& executableFolder, const std::string& installedFolder)
{
    const std::vector<std::string> candidates = resourcesFolderCandidates(executableFolder, installedFolder);
    for (const std::string& candidate : candidates) {
        if (isFolder(candidate))
            return candidate;
    }
    return candidates.front();
}

std::string resourcePath(const std::string& fileName)
{
    return resourcesFolder() + "/" + fileName;
}

std::string executableFolder()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink adds no terminating zero, so the string is built from the returned length.
    if (n <= 0)
        return {};
    return parentOf(std::string(buffer, static_cast<std::size_t>(n)));
}

std::optional<std::string> userDataFolder()
{
    // A relative or empty value is ignored, as if the variable were unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg);
    if (const auto home = homeFolder())
        return *home + "/.local/share";
    return std::nullopt;
}

std::optional<std::string> userConfigFolder()
{
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg);
    if (const auto home = homeFolder())
        return *home + "/.config";
    return std::nullopt;
}

bool createFolders(const std::string& folder, std::string* failure)
{
    if (folder.empty())
        return false;
    if (isFolder(folder))
        return true;
    const std::string parent = parentOf(folder);
    if (parent != folder && !isFolder(parent) && !createFolders(parent, failure))
        return false;
    if (mkdir(folder.c_str(), 0700) == 0)
        return true;
    // Looking whether another program made it meanwhile must not hide why this one could
    // not: a folder it may not write in would read as a missing one.
    const int mkdirError = errno;
    if (isFolder(folder))
        return true;
    if (failure)
        *failure = "cannot create the folder " + folder + ": " + std::strerror(mkdirError);
    return false;
}

bool replaceFileAtomically(const std::string& given, const std::string& contents, std::string* failure)
{
    const auto fail = [failure](const std::string& what) {
        if (failure)
            *failure = what + ": " + std::strerror(errno);
        return false;
    };
    // A link the player made (the file kept elsewhere, in a synchronised folder, say) stays
    // a link: the file is replaced where it leads, atomically there.
    std::string path = given;
    if (!followLinks(path))
        return fail("cannot follow the link " + given);
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return fail("cannot create a file in " + parentOf(path));
    bool written = writeAll(fd, contents) && fsync(fd) == 0;
    // errno of the first failure, before close and unlink may change it.
    int writeError = errno;
    if (close(fd) != 0 && written) {
        written = false;
        writeError = errno;
    }
    if (!written) {
        unlink(temporary.c_str());
        errno = writeError;
        return fail("cannot write " + temporary);
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        unlink(temporary.c_str());
        errno = renameError;
        return fail("cannot put " + temporary + " in place of " + path);
    }
    // Make the rename itself durable.
    const int folderFd = open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}
