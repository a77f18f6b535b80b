/*
 * Explains why no resources folder can be used, or returns an empty string when one can.
 * Candidates are examined in order, each failure adding a line, until the first existing folder
 * decides the result.
 */
#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/printable_text.h"

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The candidate as the player would find it: relative ones under the working directory.
std::string absoluteName(const std::string& candidate)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(filesystemPath(candidate), error);
    // Folder names may hold control characters too, so they are escaped before entering the
    // message.
    return printableText(error ? candidate : utf8Path(absolute.lexically_normal()));
}

} // namespace

std::string resourcesFolderProblem(const std::vector<std::string>& candidates)
{
    std::string tried;
    for (const std::string& candidate : candidates) {
        const fs::path path = filesystemPath(candidate);
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        std::string wrong;
        // A missing path may set error as well, so that one code is worded as "missing" and others
        // keep the system's text.
        if (!fs::exists(status))
            wrong = error && error != std::errc::no_such_file_or_directory ? error.message() : "missing";
        else if (!fs::is_directory(status))
            wrong = "not a folder";
        if (!wrong.empty()) {
            tried += "\n" + absoluteName(candidate) + " (" + wrong + ")";
            continue;
        }
        // The lookup stops at the first folder: the game takes its files from this one.
        const fs::directory_iterator entries(path, error);
        // Tested before the comparison below: an iterator that failed to open equals the end
        // iterator, and an unreadable folder would be called empty.
        if (error)
            wrong = error.message();
        else if (entries == fs::directory_iterator())
            wrong = "empty";
        else
            return {};
        tried += "\n" + absoluteName(candidate) + " (" + wrong + ")";
        break;
    }
    return "The game's Resources folder is missing or cannot be used. It looked in:" + tried;
}
