/*
 * Gives tests temporary changes to the file system and the process, and small helpers to read,
 * write and list files. Each of the three guards makes its change in the constructor and undoes it
 * in the destructor. The working directory and environment belong to the whole process, so nested
 * guards must end in reverse order, as local objects do.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmoor-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern then holds the name of the folder it
    // made.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    folder = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Folders a test made unreadable or unwritable must still go.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, ignored)) {
        // Runs before the iterator steps into the entry, so a locked folder is open by the time
        // its contents are wanted.
        std::filesystem::permissions(
            entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(folder, ignored);
}

std::string TempFolder::file(const std::string& name) const
{
    return folder + "/" + name;
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& folder)
    : previous(std::filesystem::current_path().string())
{
    std::filesystem::current_path(folder);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory()
{
    // The earlier folder may be gone by now; the error code keeps the destructor from throwing.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
}

ScopedEnvironment::ScopedEnvironment(const std::string& variable, const std::optional<std::string>& value)
    : name(variable)
{
    // Copied before the variable changes, as getenv's pointer may not outlast that. An unset
    // variable leaves previous empty, which differs from one set to an empty string.
    if (const char* old = std::getenv(name.c_str()))
        previous = old;
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (previous)
        setenv(name.c_str(), previous->c_str(), 1);
    else
        unsetenv(name.c_str());
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    // A file that cannot be opened gives an empty string, just as an empty file does.
    contents << in.rdbuf();
    return contents.str();
}

void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

bool fileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    // Throws when the folder cannot be opened. The order of entries is unspecified, hence the
    // sort.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

unsigned modeOf(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return 0;
    // Drops the file type: 0100644 for a regular file becomes 0644.
    return info.st_mode & 07777;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    // A closing line end adds no empty line: "a\nb\n" gives two lines, "a\n\nb" three.
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}
