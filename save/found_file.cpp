/*
 * Turns the set of found caves into a short text and back, and reads and writes that text as a
 * file. Loading goes through parseFound, which accepts just the format and otherwise leaves
 * nothing found. Saving goes through formatFound and an atomic replacement. Loading also tells the
 * caller whether the file may be overwritten, which a caller should heed before saving.
 */
#include "save/found_file.h"

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/printable_text.h"
#include "save/progress_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

const char* const formatLine = "quillmoor-found 1";

} // namespace

// A number out of range and a cave already marked both give false; cave 7 is stored at index 6.
bool FoundCaves::add(std::int32_t number)
{
    if (number < 1 || number > foundCaveCount || cave[number - 1])
        return false;
    cave[number - 1] = true;
    return true;
}

bool operator==(const FoundCaves& a, const FoundCaves& b)
{
    for (std::int32_t i = 0; i < foundCaveCount; ++i) {
        if (a.cave[i] != b.cave[i])
            return false;
    }
    return true;
}

std::string foundFilePath()
{
    return progressFolder() + "/found";
}

std::string formatFound(const FoundCaves& found)
{
    std::string text = std::string(formatLine) + "\ncaves";
    // Going upwards gives the increasing order parseFound insists on.
    for (std::int32_t number = 1; number <= foundCaveCount; ++number) {
        if (found.has(number))
            text += " " + std::to_string(number);
    }
    return text + "\n";
}

bool parseFound(const std::string& text, FoundCaves& found, std::string& problem)
{
    // Cleared first, so each failure below leaves nothing found; the caves are gathered in read
    // and handed over only once the whole line has passed.
    found = {};
    std::string body = text;
    // An editor's carriage returns are no damage.
    body.erase(std::remove(body.begin(), body.end(), '\r'), body.end());
    std::istringstream lines(body);
    std::string first, second, extra;
    if (!std::getline(lines, first) || first != formatLine) {
        problem = "its first line is not \"" + std::string(formatLine) + "\"";
        return false;
    }
    if (!std::getline(lines, second)) {
        problem = "it has no line of caves";
        return false;
    }
    // Blank lines at the end are accepted, but a line holding even one space is refused.
    while (std::getline(lines, extra)) {
        if (!extra.empty()) {
            problem = "there is more after its line of caves";
            return false;
        }
    }
    std::istringstream words(second);
    std::string word;
    if (!(words >> word) || word != "caves") {
        problem = "its second line does not begin with \"caves\"";
        return false;
    }
    FoundCaves read;
    std::int32_t last = 0;
    while (words >> word) {
        // Takes a single digit from 1 to foundCaveCount, so "10" and "07" fail. The test works
        // only while the count is at most 9.
        const bool digit = word.size() == 1 && word[0] >= '1' && word[0] <= '0' + foundCaveCount;
        const std::int32_t number = digit ? word[0] - '0' : 0;
        // Each number must exceed the last, which refuses both "2 2" and "5 1".
        if (!digit || number <= last) {
            problem = "\"" + printableText(word) + "\" is not a cave from 1 to 7 after the ones before it";
            return false;
        }
        read.add(number);
        last = number;
    }
    found = read;
    return true;
}

bool loadFoundFile(const std::string& path, FoundCaves& found, std::string& problem, bool* mayReplace)
{
    found = {};
    // Stands in when the caller passes no pointer, so the code below can write through mayReplace
    // without testing it.
    bool replaceable = true;
    if (!mayReplace)
        mayReplace = &replaceable;
    *mayReplace = true;
    std::int64_t size = 0;
    std::string damage;
    std::FILE* file = openPlainFile(path, foundReadLimit, size, damage);
    if (!file) {
        // No damage text means there is no file, which is no error: nothing is found yet.
        if (damage.empty())
            return true;
        problem = printableText(path) + ": " + damage;
        *mayReplace = false;
        return false;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    const std::size_t got = size > 0 ? std::fread(text.data(), 1, text.size(), file) : 0;
    const bool failed = std::ferror(file) != 0 || got != text.size();
    // Taken before fclose, which may change errno.
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        problem = "cannot read " + printableText(path) + ": " + std::strerror(readError);
        *mayReplace = false;
        return false;
    }
    // The file was read here, so *mayReplace stays true; an empty file ends up here too, for want
    // of a first line.
    if (!parseFound(text, found, problem)) {
        problem = printableText(path) + " is damaged: " + problem;
        return false;
    }
    return true;
}

bool saveFoundFile(const std::string& path, const FoundCaves& found, std::string& failure)
{
    const std::size_t slash = path.find_last_of('/');
    // A bare file name, or one directly under the root, has no folder to make.
    if (slash != std::string::npos && slash > 0 && !createFolders(path.substr(0, slash), &failure))
        return false;
    return replaceFileAtomically(path, formatFound(found), &failure);
}
