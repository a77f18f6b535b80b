/*
 * Runs a table of byte strings through printableText and compares each result with the text
 * expected. ASCII control bytes and bytes that do not form valid UTF-8 come out as \x and two hex
 * digits, while well-formed letters pass unchanged, except the C1 controls.
 */
#include "platform/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableText, ControlCharactersAndBrokenLettersAreWrittenOut)
{
    struct Case {
        const char* name;
        std::string text;
        std::string printed;
    };
    // Where "2J" follows \x9b the literal is split, since a hex escape would take the 2 as a
    // further digit. The zero byte needs an explicit length of 3.
    const Case cases[] = {
        {"plain text stays", "width=1000", "width=1000"},
        {"letters beyond ASCII stay", "\xc5\x81ucja \xc3\x85ngstr\xc3\xb6m \xe2\x82\xac \xf0\x9f\x9a\x80",
            "\xc5\x81ucja \xc3\x85ngstr\xc3\xb6m \xe2\x82\xac \xf0\x9f\x9a\x80"},
        {"a colour sequence", "\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"a title that rings the bell", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"tab, carriage return, line feed", "a\tb\rc\nd", "a\\x09b\\x0dc\\x0ad"},
        {"a zero byte", std::string("a\0b", 3), "a\\x00b"},
        {"delete", "a\x7f", "a\\x7f"},
        {"a C1 control sequence introducer, as UTF-8",
            "\xc2\x9b"
            "2J",
            "\\xc2\\x9b2J"},
        {"the first letter after the C1 controls stays", "\xc2\xa0", "\xc2\xa0"},
        {"a lone C1 byte",
            "\x9b"
            "2J",
            "\\x9b2J"},
        {"a letter cut short at the end", "ab\xc3", "ab\\xc3"},
        {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(printableText(c.text), c.printed);
    }
}

} // namespace
