#include "save/progress_file.h"

#include "platform/file_stream.h"
#include "platform/paths.h"
#include "platform/printable_text.h"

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

// How many damaged files are kept beside the progress file before saving gives up.
const int damagedCopies = 1000;

// The lives of a fresh game, given instead of a count the game could never run down.
const std::int32_t freshLives = 9;
// Far beyond any game played, and low enough that counting up can never overflow.
const std::int32_t largestCount = 1000000;

// What stands for a UTF-16 unit beyond ASCII: a byte that is no digit, sign or space.
const char beyondAscii = '\x80';

// Takes characters from a stream, after any byte-order mark, never more than
// progressReadLimit of them. It goes through the stream rather than its buffer, because
// the stream turns a failed read into its bad state, where the buffer would throw.
class BoundedReader {
public:
    static constexpr int endOfFile = -1;
    // The limit was reached or the file could not be read further: what was being read
    // may go on, so it cannot be trusted.
    static constexpr int cutOff = -2;

    explicit BoundedReader(std::istream& source) : in(source) { skipMark(); }

    // The next character, left in place. At the limit it still looks one character on,
    // so that a value ending exactly there with the file counts as finished.
    int peek()
    {
        if (!hasNext)
            fetch();
        if (next < 0)
            return next;
        return taken < progressReadLimit ? next : cutOff;
    }

    void take()
    {
        if (!hasNext)
            fetch();
        // Plain text stays in the stream until it is taken, so that the caller gets the
        // character after the last value.
        if (!utf16 && pending.empty())
            in.ignore();
        else if (!pending.empty())
            pending.erase(0, 1);
        hasNext = false;
        ++taken;
    }

private:
    using Traits = std::istream::traits_type;

    int endHere() const { return in.bad() ? cutOff : endOfFile; }

    // The bytes taken while looking for a mark that was none are the text's first.
    void skipMark()
    {
        const auto nextIs = [this](unsigned char byte) { return in.peek() == byte; };
        if (nextIs(0xEF)) {
            in.ignore();
            pending = "\xEF";
            if (nextIs(0xBB)) {
                in.ignore();
                pending += "\xBB";
                if (nextIs(0xBF)) {
                    in.ignore();
                    pending.clear();
                }
            }
        } else if (nextIs(0xFF) || nextIs(0xFE)) {
            const bool first = nextIs(0xFF);
            in.ignore();
            if (nextIs(first ? 0xFE : 0xFF)) {
                in.ignore();
                utf16 = true;
                littleEndian = first;
            } else {
                pending = first ? "\xFF" : "\xFE";
            }
        }
    }

    void fetch()
    {
        hasNext = true;
        if (!pending.empty()) {
            next = static_cast<unsigned char>(pending[0]);
            return;
        }
        if (!utf16) {
            const int c = in.peek();
            next = Traits::eq_int_type(c, Traits::eof()) ? endHere() : c;
            return;
        }
        const int first = in.get();
        if (Traits::eq_int_type(first, Traits::eof())) {
            next = endHere();
            return;
        }
        const int second = in.get();
        if (Traits::eq_int_type(second, Traits::eof())) {
            next = in.bad() ? cutOff : static_cast<unsigned char>(beyondAscii); // half a unit
            return;
        }
        const int unit = littleEndian ? first | second << 8 : first << 8 | second;
        // Kept until taken, as plain text is.
        pending = std::string(1, unit < 0x80 ? static_cast<char>(unit) : beyondAscii);
        next = static_cast<unsigned char>(pending[0]);
    }

    std::istream& in;
    std::size_t taken = 0;
    bool utf16 = false;
    bool littleEndian = false;
    // Characters already taken from the stream: bytes of what looked like a mark, or the
    // UTF-16 unit being looked at.
    std::string pending;
    bool hasNext = false;
    int next = 0;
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

ProgressReading loadProgressFile(ProgressValues& values)
{
    const std::string path = progressFilePath();
    // Only a plain file is read: a folder in its place has nothing to give, and a pipe or
    // a device could block the start or never end.
    std::error_code error;
    if (!std::filesystem::is_regular_file(filesystemPath(path), error))
        return {};
    std::ifstream in(filesystemPath(path), std::ios::binary);
    if (!in)
        return {ProgressReading::Found::unreadable, 0};
    ProgressReading reading;
    reading.valuesRead = parseProgress(in, values);
    keepPlayable(values, reading.valuesRead);
    if (in.bad())
        reading.found = ProgressReading::Found::unreadable;
    else if (reading.valuesRead == 5)
        reading.found = ProgressReading::Found::whole;
    // An empty file, as an interrupted save of old could leave, holds nothing to lose.
    else if (std::filesystem::file_size(filesystemPath(path), error) == 0 && !error)
        reading.found = ProgressReading::Found::nothing;
    else
        reading.found = ProgressReading::Found::damaged;
    return reading;
}

bool keepDamagedProgress(ProgressReading& reading, std::string& kept, std::string& failure)
{
    kept.clear();
    const std::string path = progressFilePath();
    if (reading.found == ProgressReading::Found::unreadable) {
        failure = printableText(path) + " could not be read when the game started, so it is left as it was";
        return false;
    }
    if (reading.found != ProgressReading::Found::damaged)
        return true;
    std::error_code error;
    // Gone since, or replaced by something that is no file: nothing of it is written over.
    if (!std::filesystem::is_regular_file(filesystemPath(path), error)) {
        reading.found = ProgressReading::Found::nothing;
        return true;
    }
    // Never over an earlier keep: each may hold a different game.
    for (int copy = 0; copy < damagedCopies; ++copy) {
        const std::string keep = path + ".damaged" + (copy == 0 ? "" : "." + std::to_string(copy));
        if (std::filesystem::exists(std::filesystem::symlink_status(filesystemPath(keep), error)))
            continue;
        // Copied, not moved: a gameData that is a link stays one, and its file is what the
        // save replaces.
        if (!std::filesystem::copy_file(filesystemPath(path), filesystemPath(keep), error)) {
            if (error == std::errc::file_exists)
                continue;
            std::error_code ignored;
            std::filesystem::remove(filesystemPath(keep), ignored);
            failure = "cannot keep the damaged " + printableText(path) + " as " + printableText(keep) + ": "
                + error.message();
            return false;
        }
        kept = printableText(path) + " could not be read whole (" + std::to_string(reading.valuesRead)
            + " of its five values); its bytes are kept as " + printableText(keep);
        reading.found = ProgressReading::Found::whole;
        return true;
    }
    failure = "cannot keep the damaged " + printableText(path) + ": " + std::to_string(damagedCopies)
        + " earlier copies lie beside it";
    return false;
}
