#include "progress_input.h"

#include "save/progress_file.h"

#include <cstring>
#include <limits>
#include <sstream>

namespace {

// Values no file is likely to hold, so that a field that should be left alone shows it.
const ProgressValues untouched{-7777, 8888, -9999, true, 123456789};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The rules read literally, over the whole file at once: after optional whitespace, an
// optional sign and the longest run of digits make a value; it must lie in [low, high];
// it must end within the first progressReadLimit characters, or end the file exactly
// there; the next value starts right after its last digit.
bool referenceValue(const std::string& bytes, std::size_t& at, std::int64_t low, std::int64_t high, std::int64_t& value)
{
    std::size_t i = at;
    while (i < bytes.size() && isSpace(bytes[i]))
        ++i;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-'))
        negative = bytes[i++] == '-';
    const std::size_t digitsStart = i;
    while (i < bytes.size() && isDigit(bytes[i]))
        ++i;
    const std::size_t end = i;
    if (end == digitsStart)
        return false;
    if (!(end < progressReadLimit || (end == progressReadLimit && end == bytes.size())))
        return false;

    // Leading zeros aside, more than ten digits are out of range for 32 bits whatever
    // they are.
    std::size_t first = digitsStart;
    while (first + 1 < end && bytes[first] == '0')
        ++first;
    if (end - first > 10)
        return false;
    std::int64_t magnitude = 0;
    for (std::size_t d = first; d < end; ++d)
        magnitude = magnitude * 10 + (bytes[d] - '0');
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue < low || signedValue > high)
        return false;
    value = signedValue;
    at = end;
    return true;
}

// The characters the values are read from: the bytes after a UTF-8 byte-order mark; after
// a UTF-16 one, one character per two bytes (a lone last byte is one too), kept when it is
// ASCII and otherwise a character no value can hold; without a mark, the bytes.
std::string referenceText(const std::string& bytes)
{
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return bytes.substr(3);
    const bool little = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
    const bool big = bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF';
    if (!little && !big)
        return bytes;
    std::string text;
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
        unsigned unit = 0xFFFF;
        if (i + 1 < bytes.size()) {
            const unsigned first = static_cast<unsigned char>(bytes[i]);
            const unsigned second = static_cast<unsigned char>(bytes[i + 1]);
            unit = little ? first | second << 8 : first << 8 | second;
        }
        text += unit < 0x80 ? static_cast<char>(unit) : 'x';
    }
    return text;
}

int referenceParse(const std::string& file, ProgressValues& values)
{
    const std::string bytes = referenceText(file);
    const std::int64_t int32Low = std::numeric_limits<std::int32_t>::min();
    const std::int64_t int32High = std::numeric_limits<std::int32_t>::max();
    std::size_t at = 0;
    std::int64_t value = 0;
    if (!referenceValue(bytes, at, int32Low, int32High, value))
        return 0;
    values.lives = static_cast<std::int32_t>(value);
    if (!referenceValue(bytes, at, int32Low, int32High, value))
        return 1;
    values.level = static_cast<std::int32_t>(value);
    if (!referenceValue(bytes, at, int32Low, int32High, value))
        return 2;
    values.runStartLevel = static_cast<std::int32_t>(value);
    if (!referenceValue(bytes, at, 0, 1, value))
        return 3;
    values.musicOn = value == 1;
    if (!referenceValue(bytes, at, int32Low, int32High, value))
        return 4;
    values.spareSetting = static_cast<std::int32_t>(value);
    return 5;
}

std::string describe(const ProgressValues& v)
{
    return "{" + std::to_string(v.lives) + ", " + std::to_string(v.level) + ", " + std::to_string(v.runStartLevel)
        + ", " + (v.musicOn ? "on" : "off") + ", " + std::to_string(v.spareSetting) + "}";
}

bool same(const ProgressValues& a, const ProgressValues& b)
{
    return a.lives == b.lives && a.level == b.level && a.runStartLevel == b.runStartLevel && a.musicOn == b.musicOn
        && a.spareSetting == b.spareSetting;
}

} // namespace

std::string checkProgressReader(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    ProgressValues got = untouched;
    std::istringstream in(bytes);
    const int read = parseProgress(in, got);
    ProgressValues want = untouched;
    const int expected = referenceParse(bytes, want);
    if (read != expected)
        return "read " + std::to_string(read) + " values instead of " + std::to_string(expected);
    if (!same(got, want))
        return "read " + describe(got) + " instead of " + describe(want);

    // Whatever was read, saved and read again, comes back unchanged.
    const std::string saved = formatProgress(got);
    ProgressValues again{0, 0, 0, false, 0};
    std::istringstream savedIn(saved);
    const int readAgain = parseProgress(savedIn, again);
    if (readAgain != 5 || !same(again, got))
        return "saved as \"" + saved + "\", read back " + std::to_string(readAgain) + " values " + describe(again);
    return {};
}
