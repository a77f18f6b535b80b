// Where the game's files live on Windows: the resources in the working folder or beside
// the game, the progress file and the settings in the roaming application-data folder.
// Every path is UTF-8 here and UTF-16 towards the system.
#include "platform/paths.h"

#include "platform/windows_text.h"

#include <windows.h>

#include <shlobj.h>

#include <algorithm>

namespace {

bool isFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(wideFromUtf8(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isSeparator(char c)
{
    return c == '/' || c == '\\';
}

// The folder holding path; a drive's root ("C:\") is its own parent.
std::string parentOf(const std::string& path)
{
    std::size_t end = path.size();
    while (end > 0 && isSeparator(path[end - 1]))
        --end;
    while (end > 0 && !isSeparator(path[end - 1]))
        --end;
    if (end == 0)
        return ".";
    std::size_t parentEnd = end;
    while (parentEnd > 1 && isSeparator(path[parentEnd - 1]))
        --parentEnd;
    // "C:" alone names the drive's working folder, not its root.
    if (parentEnd == 2 && path[1] == ':')
        return path.substr(0, 3);
    return path.substr(0, parentEnd);
}

std::optional<std::string> roamingFolder()
{
    wchar_t folder[MAX_PATH];
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder) != S_OK || !folder[0])
        return std::nullopt;
    return utf8FromWide(folder);
}

bool fail(std::string* failure, const std::string& what, DWORD error)
{
    if (failure)
        *failure = what + ": " + systemErrorText(error);
    return false;
}

bool writeAll(HANDLE file, const std::string& contents)
{
    std::size_t written = 0;
    while (written < contents.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(contents.size() - written, 1 << 30));
        DWORD n = 0;
        if (!WriteFile(file, contents.data() + written, chunk, &n, nullptr))
            return false;
        if (n == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        written += n;
    }
    return true;
}

} // namespace

std::string resourcesFolder()
{
    return findResourcesFolder(executableFolder(), {});
}

std::vector<std::string> resourcesFolderCandidates()
{
    return resourcesFolderCandidates(executableFolder(), {});
}

std::vector<std::string> resourcesFolderCandidates(
    const std::string& executableFolder, const std::string& installedFolder)
{
    std::vector<std::string> candidates{"Resources"};
    if (!executableFolder.empty())
        candidates.push_back(executableFolder + "/Resources");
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
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return {};
        // A path that filled the buffer may have been cut short.
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    return parentOf(utf8FromWide(buffer));
}

std::optional<std::string> userDataFolder()
{
    return roamingFolder();
}

// The settings lie beside the progress file: Windows has one folder for both.
std::optional<std::string> userConfigFolder()
{
    return roamingFolder();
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
    if (CreateDirectoryW(wideFromUtf8(folder).c_str(), nullptr) || isFolder(folder))
        return true;
    return fail(failure, "cannot create the folder " + folder, GetLastError());
}

bool replaceFileAtomically(const std::string& path, const std::string& contents, std::string* failure)
{
    // A name of its own per process and moment, made anew should one be left over.
    std::string temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64()) + "-"
            + std::to_string(attempt) + ".tmp";
        file = CreateFileW(
            wideFromUtf8(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE)
        return fail(failure, "cannot create a file in " + parentOf(path), GetLastError());

    bool written = writeAll(file, contents) && FlushFileBuffers(file);
    // The error of the first failure, before closing and deleting may change it.
    DWORD writeError = written ? 0 : GetLastError();
    if (!CloseHandle(file) && written) {
        written = false;
        writeError = GetLastError();
    }
    const std::wstring wideTemporary = wideFromUtf8(temporary);
    if (!written) {
        DeleteFileW(wideTemporary.c_str());
        return fail(failure, "cannot write " + temporary, writeError);
    }
    // The rename replaces the old file in one step; write-through makes it durable
    // before the call returns.
    if (!MoveFileExW(
            wideTemporary.c_str(), wideFromUtf8(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD renameError = GetLastError();
        DeleteFileW(wideTemporary.c_str());
        return fail(failure, "cannot put " + temporary + " in place of " + path, renameError);
    }
    return true;
}
