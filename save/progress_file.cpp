#include "save/progress_file.h"

#include "platform/file_stream.h"
#include "platform/paths.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <system_error>

namespace {

const char* const folderName = "Quillmoor";
const char* const fileName = "gameData";

// Files already saved rely on these exact bytes: CR CR LF after each of the first four
// values, CR LF after the last.
const char* const valueSeparator = "\r\r\n";
const char* const fileEnd = "\r\n";

const std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
const std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();

// The lives of a fresh game, given instead of a count the game could never run down.
const std::int32_t freshLives = 9;
// Far beyond any game played, and low enough that counting up can never overflow.
const std::int32_t largestCount = 1000000;

// Takes characters from a stream, never more than progressReadLimit of them. It goes
// through the stream rather than its buffer, because the stream turns a failed read into
// its bad state, where the buffer would throw.
class BoundedReader {
public:
    static constexpr int endOfFile = -1;
    // The limit was reached or the file could not be read further: what was being read
    // may go on, so it cannot be trusted.
    static constexpr int cutOff = -2;

    explicit BoundedReader(std::istream& source) : in(source) {}

    // The next character, left in place. At the limit it still looks one character on,
    // so that a value ending exactly there with the file counts as finished.
    int peek()
    {
        const int c = in.peek();
        if (std::istream::traits_type::eq_int_type(c, std::istream::traits_type::eof()))
            return in.bad() ? cutOff : endOfFile;
        return taken < progressReadLimit ? c : cutOff;
    }

    void take()
    {
        in.ignore();
        ++taken;
    }

private:
    std::istream& in;
    std::size_t taken = 0;
};

bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

// One value as formatted reading takes it: whitespace, an optional sign, then digits up to
// the first character that cannot continue the number, which is left for the next value.
// False when there is no number, or it lies outside [low, high]; a failed value ends the
// reading, so what it took from the stream does not matter.
bool readValue(BoundedReader& reader, std::int64_t low, std::int64_t high, std::int64_t& value)
{
    while (isSpace(reader.peek()))
        reader.take();
    bool negative = false;
    if (reader.peek() == '+' || reader.peek() == '-') {
        negative = reader.peek() == '-';
        reader.take();
    }
    if (!isDigit(reader.peek()))
        return false;

    // Giving up as soon as the number is too large also bounds the work on a wall of digits.
    const std::int64_t largest = negative ? -low : high;
    std::int64_t magnitude = 0;
    while (isDigit(reader.peek())) {
        magnitude = magnitude * 10 + (reader.peek() - '0');
        if (magnitude > largest)
            return false;
        reader.take();
    }
    if (reader.peek() == BoundedReader::cutOff)
        return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// A damaged or hand-edited file must never crash or hang the game, nor give it endless
// lives. Only values that came from the file are looked at, and each one the game cannot
// use is replaced:
// - lives below 1 would never count down to exactly 0, so the game could not be lost:
//   they become a fresh game's lives;
// - a level below 1 has no cave: it becomes 1;
// - lives and level above largestCount are lowered to it, so that +1 never overflows;
// - runStartLevel below 1 becomes 1 (the level display subtracts 1 from it), and above
//   level becomes level, since a run never starts after the level it has reached.
// The music setting and the spare value can hold whatever the file gives.
void keepPlayable(ProgressValues& values, int valuesRead)
{
    if (valuesRead >= 1) {
        if (values.lives < 1)
            values.lives = freshLives;
        else if (values.lives > largestCount)
            values.lives = largestCount;
    }
    if (valuesRead >= 2) {
        if (values.level < 1)
            values.level = 1;
        else if (values.level > largestCount)
            values.level = largestCount;
    }
    if (valuesRead >= 3) {
        if (values.runStartLevel < 1)
            values.runStartLevel = 1;
        else if (values.runStartLevel > values.level)
            values.runStartLevel = values.level;
    }
}

} // namespace

std::string progressFolder()
{
    if (const auto dataFolder = userDataFolder())
        return *dataFolder + "/" + folderName;
    return ".";
}

std::string progressFilePath()
{
    return progressFolder() + "/" + fileName;
}

std::string formatProgress(const ProgressValues& values)
{
    std::string text;
    for (const std::int32_t count : {values.lives, values.level, values.runStartLevel})
        text += std::to_string(count) + valueSeparator;
    text += values.musicOn ? "1" : "0";
    text += valueSeparator;
    text += std::to_string(values.spareSetting) + fileEnd;
    return text;
}

int parseProgress(std::istream& in, ProgressValues& values)
{
    BoundedReader reader(in);
    std::int64_t value = 0;
    int valuesRead = 0;
    for (std::int32_t* count : {&values.lives, &values.level, &values.runStartLevel}) {
        if (!readValue(reader, int32Min, int32Max, value))
            return valuesRead;
        *count = static_cast<std::int32_t>(value);
        ++valuesRead;
    }
    if (!readValue(reader, 0, 1, value))
        return valuesRead;
    values.musicOn = value == 1;
    ++valuesRead;
    if (!readValue(reader, int32Min, int32Max, value))
        return valuesRead;
    values.spareSetting = static_cast<std::int32_t>(value);
    return valuesRead + 1;
}

bool saveProgressFile(const ProgressValues& values, std::string& failure)
{
    const std::string folder = progressFolder();
    const std::string path = folder + "/" + fileName;
    const std::string contents = formatProgress(values);
    std::string firstFailure;
    if (replaceFileAtomically(path, contents, &firstFailure))
        return true;
    // On the first save the folder does not exist yet.
    std::error_code ignored;
    if (std::filesystem::is_directory(filesystemPath(folder), ignored)) {
        failure = firstFailure;
        return false;
    }
    if (!createFolders(folder, &failure))
        return false;
    return replaceFileAtomically(path, contents, &failure);
}

void loadProgressFile(ProgressValues& values)
{
    const std::string path = progressFilePath();
    // Only a plain file is read: a folder in its place has nothing to give, and a pipe or
    // a device could block the start or never end.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(filesystemPath(path), ignored))
        return;
    std::ifstream in(filesystemPath(path), std::ios::binary);
    if (!in)
        return;
    keepPlayable(values, parseProgress(in, values));
}
