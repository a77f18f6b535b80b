/*
 * Checks the script text that replays are driven by, its delivery frame by frame, its turning into
 * game input, and the trace that records the game's state. Script text goes through
 * parseReplayScript into a ReplayScript, from which ScriptCursor hands out one frame's events at a
 * time; scriptLine goes the other way, so writer and parser are held to each other. The last two
 * tests leave the script aside: addPlayerInputs turns window events into what runPass takes, and
 * writeTraceRow must line up with writeTraceHeader.
 */
#include "replay_script.h"
#include "trace.h"

#include "app/game_loop.h"
#include "game/game_state.h"
#include "support/game_states.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

struct ScriptCase {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    const char* text;
    bool valid;
    const char* errorStart; // for invalid scripts
};

const ScriptCase scriptCases[] = {
    {"empty", "", true, ""},
    {"comments_and_blanks", "# a comment\n\n   \n  # indented comment\n", true, ""},
    {"all_kinds", "1 move 10 20\n1 click 10.5 20\n1 release 10.5 20\n2 escape\n2 key o\n3 key left\n9 close\n", true,
        ""},
    {"unknown_key", "1 key q\n", false, "line 1: key takes one of o, up, down, left and right"},
    {"key_without_name", "1 key\n", false, "line 1: key takes one of"},
    {"release_without_place", "1 release 4\n", false, "line 1: release takes two numbers"},
    {"crlf_lines", "1 move 1 2\r\n", true, ""},
    {"unknown_event", "1 jump 1 2\n", false, "line 1: unknown event"},
    {"missing_coordinate", "\n2 move 5\n", false, "line 2: move takes two numbers"},
    {"extra_word", "3 escape now\n", false, "line 1: escape takes nothing"},
    {"frame_zero", "0 move 1 2\n", false, "line 1: expected a frame number"},
    {"negative_frame", "-4 click 1 2\n", false, "line 1: expected a frame number"},
    {"not_a_number", "1 move x 2\n", false, "line 1: move takes two numbers"},
    {"frames_backwards", "5 move 1 1\n4 move 1 1\n", false, "line 2: frame 4 comes after frame 5"},
    // A place no float holds, or far beyond any window, is named; the last in reach is taken.
    {"beyond_a_float", "1 click 1e39 -1e39\n", false, "line 1: click's X 1e39 is out of range"},
    {"far_beyond_the_window", "1 move 5 -1000001\n", false, "line 1: move's Y -1000001 is out of range"},
    {"infinite", "1 release inf 0\n", false, "line 1: release's X inf is out of range"},
    {"too_small_for_a_double", "1 move 1e-400 0\n", false, "line 1: move's X 1e-400 is out of range"},
    {"at_the_farthest", "1 move 1000000 -1000000\n", true, ""},
    {"frame_beyond_a_long", "99999999999999999999 move 1 2\n", false, "line 1: expected a frame number"},
    {"control_characters_quoted", "1 \x1b]0;x\x07\n", false, "line 1: unknown event \"\\x1b]0;x\\x07\""},
};

class ReplayScriptCase : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ReplayScriptCase, AcceptsWellFormedLinesAndNamesTheFirstBadOne)
{
    const ScriptCase& c = GetParam();
    std::istringstream in(c.text);
    ReplayScript script;
    std::string error;
    // The message is streamed so that a good script refused by mistake shows the parser's reason.
    EXPECT_EQ(parseReplayScript(in, script, error), c.valid) << error;
    if (!c.valid) {
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayScriptCase, ::testing::ValuesIn(scriptCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayScript, HandsOutEachFramesEventsInFileOrder)
{
    std::istringstream in("1 move 10 20\n1 click 30 40\n3 escape\n3 move 1 2\n7 close\n");
    ReplayScript script;
    std::string error;
    ASSERT_TRUE(parseReplayScript(in, script, error)) << error;

    ScriptCursor cursor(script);
    std::vector<InputEvent> inputs;
    cursor.inputsFor(1, inputs);
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].kind, InputKind::move);
    EXPECT_EQ(inputs[0].x, 10);
    EXPECT_EQ(inputs[0].y, 20);
    EXPECT_EQ(inputs[1].kind, InputKind::click);

    inputs.clear();
    // No line names frame 2, so the list stays empty and frame 3 can be read into it without
    // another clear.
    cursor.inputsFor(2, inputs);
    EXPECT_TRUE(inputs.empty());
    cursor.inputsFor(3, inputs);
    ASSERT_EQ(inputs.size(), 2u);
    // Escape stands before the move in the file, so it must come out first; the order decides what
    // the game sees first within a pass.
    EXPECT_EQ(inputs[0].kind, InputKind::escape);
    EXPECT_EQ(inputs[1].kind, InputKind::move);

    inputs.clear();
    // Frames 4 to 6 are never asked for: the cursor must get from frame 3 to frame 7 in one call.
    cursor.inputsFor(7, inputs);
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].kind, InputKind::close);
}

// A recorded session replays as it was played: every kind of input written as a line reads
// back as the same input.
TEST(ReplayScript, RecordedLinesReadBackAsTheSameInputs)
{
    // One third has no finite binary or decimal form, so it comes back equal only if scriptLine
    // writes enough digits, nine significant ones for a float. 10.25 is exact in both.
    const InputEvent played[] = {{InputKind::move, 10.25f, 599}, {InputKind::click, 702, 581},
        {InputKind::release, 1.0f / 3.0f, 0}, {InputKind::escape}, {InputKind::close}, {InputKind::blur},
        {InputKind::focus}, {InputKind::key, 0, 0, InputKey::options}, {InputKind::key, 0, 0, InputKey::up},
        {InputKind::key, 0, 0, InputKey::down}, {InputKind::key, 0, 0, InputKey::left},
        {InputKind::key, 0, 0, InputKey::right}};
    // All lines share frame 4, since the parser refuses a frame lower than the one before it.
    std::string text;
    for (const InputEvent& event : played)
        text += scriptLine(4, event);
    std::istringstream in(text);
    ReplayScript script;
    std::string error;
    ASSERT_TRUE(parseReplayScript(in, script, error)) << error << "\n" << text;
    // Stops the test here on a lost or added line, since the loop below indexes both lists
    // together.
    ASSERT_EQ(script.inputs.size(), std::size(played));
    for (std::size_t i = 0; i < std::size(played); ++i) {
        SCOPED_TRACE(scriptLine(4, played[i]));
        const InputEvent& read = script.inputs[i].event;
        EXPECT_EQ(script.inputs[i].pass, 4);
        EXPECT_EQ(read.kind, played[i].kind);
        // Compared exactly, with no tolerance: a replay fed slightly different coordinates could
        // drift from the recorded session.
        EXPECT_EQ(read.x, played[i].x);
        EXPECT_EQ(read.y, played[i].y);
        // Only a key line carries a key in its text, so for other kinds there is nothing to
        // compare.
        if (read.kind == InputKind::key) {
            EXPECT_EQ(read.key, played[i].key);
        }
    }
}

// No question reaches it on the title.
class NoContacts : public ContactProbe {
public:
    // runPass takes a probe whatever the phase, so one has to be given; these answers report no
    // contact at all.
    void maskWalls(const ContactView&) override {}
    bool hookTouches(const ContactView&, LevelPoint) override { return false; }
    bool shipTouches(const ContactView&) override { return false; }
    void maskBlock(const ContactView&, LevelPoint, bool) override {}
    void maskShip(const ContactView&) override {}
    bool pickupTouches(const ContactView&, LevelPoint) override { return false; }
    bool exitTouches(const ContactView&, LevelPoint) override { return false; }
};

// The loop turns a pointer's y downwards into the game's y upwards from the bottom edge,
// and keeps the window's own business (close, blur, focus) and the options panel's
// (releases, keys) from the game.
TEST(ReplayInput, FlipsThePointerLikeTheRealLoop)
{
    std::vector<PlayerInput> inputs;
    // y 390 from the bottom: on Play.
    addPlayerInputs({{InputKind::move, 300, 210}, {InputKind::blur}, {InputKind::escape}, {InputKind::focus},
                        {InputKind::release, 300, 210}, {InputKind::key, 0, 0, InputKey::down}},
        inputs);
    // Six events go in and two come out, the move and the escape. The move's y becomes 600 - 210 =
    // 390.
    ASSERT_EQ(inputs.size(), 2u);

    GameState game = states::onTitle();
    NoContacts probe;
    FixtureCaves caves;
    // Both inputs go into a single pass, so the hover and the quit sign must both show after it.
    runPass(game, inputs, probe, caves);
    EXPECT_EQ(game.hoveredMenuItem, 1);
    EXPECT_TRUE(game.escapeRequested);
    EXPECT_TRUE(quitSignOpen(game.phase));
}

TEST(ReplayTrace, WritesOneRowInHeaderOrderWithExactFloats)
{
    GameState game = states::onTitle();
    // The nearest float to 0.1 is slightly above it, and at nine significant digits it prints as
    // 0.100000001. A row written with fewer digits would fail below.
    game.menuSlide = 0.1f;
    game.lives = -3;
    game.shipX = 1.0f / 3.0f;
    game.hookActive = true;

    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream allocates the buffer and sets buffer and size when it is flushed or closed. So
    // fclose must come before they are read, and the buffer is then this test's to free.
    std::FILE* out = open_memstream(&buffer, &size);
    writeTraceHeader(out);
    writeTraceRow(out, 17, game);
    std::fputc('\n', out);
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);

    const auto newline = text.find('\n');
    const std::string header = text.substr(0, newline);
    const std::string row = text.substr(newline + 1);
    // Splitting with getline yields no cell for an empty end: "a,b," gives two cells, not three.
    // An empty last value would therefore show up as a count that differs from the header's.
    const auto columns = [](const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream in(line);
        for (std::string cell; std::getline(in, cell, ',');)
            cells.push_back(cell);
        return cells;
    };
    const auto names = columns(header);
    // The last character is the newline put after the row above; left on, it would become part of
    // the last cell.
    auto values = columns(row.substr(0, row.size() - 1));
    // Pins the number of columns, so a column added to or taken from the trace has to be changed
    // here too.
    ASSERT_EQ(names.size(), 38u);
    // The lookup below finds a position in names and uses it in values, so the two must be equally
    // long.
    ASSERT_EQ(values.size(), names.size());
    // Looks a cell up by its column's name, so these checks don't depend on where a column stands.
    // An unknown name gives "<missing>", which fails a comparison readably, though std::stof would
    // throw on it.
    const auto value = [&](const std::string& name) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name)
                return values[i];
        }
        return std::string("<missing>");
    };
    EXPECT_EQ(value("frame"), "17");
    EXPECT_EQ(value("inMenu"), "1");
    EXPECT_EQ(value("menuSlide"), "0.100000001");
    EXPECT_EQ(value("lives"), "-3");
    // Read back as a float, the cell must give exactly the value that was set.
    EXPECT_EQ(std::stof(value("shipX")), 1.0f / 3.0f);
    EXPECT_EQ(value("hookActive"), "1");
    EXPECT_EQ(value("pickupsLeft"), "0");
}

} // namespace
