/*
 * Copies text, turning control characters and bytes outside valid UTF-8 into visible \xNN escapes.
 * printableText walks from front to back: characterLength tells whether a whole character starts
 * at the position, and the piece is then appended unchanged or escaped byte by byte.
 */
#include "platform/printable_text.h"

#include <cstddef>

namespace {

// The length of the well-formed UTF-8 character starting at text[at] (RFC 3629: no
// overlong forms, no surrogates, nothing beyond U+10FFFF), or 0 when there is none.
std::size_t characterLength(const std::string& text, std::size_t at)
{
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // Only the second byte's range narrows: e0 80 would begin an overlong form, so e0 needs at
        // least a0, and ed a0 would begin a surrogate.
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    // Checked before the loop reads ahead, so a character cut off by the text's end counts as
    // none.
    if (at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xbf))
            return 0;
    }
    return length;
}

void escape(std::string& out, unsigned char byte)
{
    const char* const digits = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0f];
}

} // namespace

std::string printableText(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = characterLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        const bool control = length == 1
            ? lead < 0x20 || lead == 0x7f
            : length == 2 && lead == 0xc2 && static_cast<unsigned char>(text[at + 1]) < 0xa0;
        // c2 85 has length 2 and comes out as \xc2\x85, while c2 a9 stays. A length of 0 still
        // consumes one byte, so the loop always advances.
        if (length == 0 || control) {
            // A C1 control's two bytes, or the one byte that begins no character.
            const std::size_t bytes = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < bytes; ++i)
                escape(out, static_cast<unsigned char>(text[at + i]));
            at += bytes;
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}
