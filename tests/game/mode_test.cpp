/*
 * Checks the phase of the game, a mode, a course and a set of open signs, as plain values without
 * a running game. One table drives nextPhase: every row gives a phase, an event and the phase that
 * must follow, and becomes a test of its own. Two further tests build phases by hand and check the
 * yes/no questions asked of them, such as levelCompleted and quitSignOpen. The name overloads turn
 * the three parts into words, for the stream operator and for the trace lines of failures.
 */
#include "game/mode.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// The enumerator's value is the index, so the words must stand in the enum's order and the values
// must run from 0 without gaps. A mode added without its word here would read past the end of the
// array.
const char* name(Mode mode)
{
    static const char* const names[] = {"startUp", "title", "quitting", "play", "leaving"};
    return names[static_cast<int>(mode)];
}

const char* name(Course course)
{
    static const char* const names[] = {"playing", "levelComplete", "nextCave", "startNext"};
    return names[static_cast<int>(course)];
}

const char* name(Signs signs)
{
    static const char* const names[] = {"none", "quit", "newContinue", "quitOverNewContinue"};
    return names[static_cast<int>(signs)];
}

} // namespace

// Stands outside the unnamed namespace because GoogleTest finds a printer by argument-dependent
// lookup, which would not see it in there. With it a failed comparison shows both phases as text,
// such as title/playing/newContinue, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Phase& phase)
{
    return out << name(phase.mode) << "/" << name(phase.course) << "/" << name(phase.signs);
}

namespace {

// Both phases are given whole, so a row also states what its event must leave alone. In the row
// "yes over the new game sign", quitConfirmed turns title into quitting and quitOverNewContinue
// into newContinue, while the course stays playing.
struct Transition {
    const char* name;
    Phase from;
    PhaseEvent event;
    Phase to;
};

using M = Mode;
using C = Course;
using S = Signs;
using E = PhaseEvent;

// The machine as its header tables it, row by row, with the cases where a row leaves the
// other parts of the phase alone.
const Transition transitions[] = {
    {"the title's first pass", {M::startUp, C::playing, S::none}, E::started, {M::title, C::playing, S::none}},
    {"escape raises the quit sign", {M::play, C::playing, S::none}, E::escape, {M::play, C::playing, S::quit}},
    {"escape over the new game sign", {M::title, C::playing, S::newContinue}, E::escape,
        {M::title, C::playing, S::quitOverNewContinue}},
    {"escape with the quit sign up", {M::title, C::playing, S::quit}, E::escape, {M::title, C::playing, S::quit}},
    {"the quit item", {M::title, C::playing, S::none}, E::quitChosen, {M::title, C::playing, S::quit}},
    {"play after a lost game", {M::title, C::playing, S::none}, E::continueOffered,
        {M::title, C::playing, S::newContinue}},
    {"a click beside yes", {M::play, C::startNext, S::quit}, E::signClicked, {M::play, C::startNext, S::none}},
    {"a click on the quit sign over the new game sign", {M::title, C::playing, S::quitOverNewContinue}, E::signClicked,
        {M::title, C::playing, S::newContinue}},
    {"a click on the new game sign", {M::title, C::playing, S::newContinue}, E::signClicked,
        {M::title, C::playing, S::none}},
    {"yes on the title", {M::title, C::playing, S::quit}, E::quitConfirmed, {M::quitting, C::playing, S::none}},
    {"yes in play keeps the course", {M::play, C::nextCave, S::quit}, E::quitConfirmed,
        {M::leaving, C::nextCave, S::none}},
    {"yes while leaving", {M::leaving, C::playing, S::quit}, E::quitConfirmed, {M::leaving, C::playing, S::none}},
    {"yes over the new game sign", {M::title, C::playing, S::quitOverNewContinue}, E::quitConfirmed,
        {M::quitting, C::playing, S::newContinue}},
    {"play from the title, after a completed level", {M::title, C::levelComplete, S::none}, E::playChosen,
        {M::play, C::playing, S::none}},
    {"play in the pass of the yes", {M::quitting, C::playing, S::none}, E::playChosen, {M::play, C::playing, S::none}},
    {"the exit reached", {M::play, C::playing, S::none}, E::exitReached, {M::play, C::levelComplete, S::none}},
    {"the exit again, already complete", {M::play, C::levelComplete, S::none}, E::exitReached,
        {M::play, C::levelComplete, S::none}},
    {"the exit while leaving", {M::leaving, C::playing, S::none}, E::exitReached, {M::leaving, C::playing, S::none}},
    {"the completed cave slid out", {M::play, C::levelComplete, S::none}, E::slidOut, {M::play, C::nextCave, S::none}},
    {"the next cave slid in", {M::play, C::nextCave, S::quit}, E::slidIn, {M::play, C::startNext, S::quit}},
    {"a slide in while playing", {M::play, C::playing, S::none}, E::slidIn, {M::play, C::playing, S::none}},
    {"the start-next sign dismissed", {M::play, C::startNext, S::none}, E::startClicked,
        {M::play, C::playing, S::none}},
    {"the start-next sign dismissed while leaving", {M::leaving, C::startNext, S::none}, E::startClicked,
        {M::leaving, C::playing, S::none}},
    {"the last life", {M::play, C::startNext, S::quit}, E::livesOut, {M::leaving, C::startNext, S::quit}},
    {"the last life while leaving", {M::leaving, C::playing, S::none}, E::livesOut, {M::leaving, C::playing, S::none}},
    {"the leaving slide ends, the course kept", {M::leaving, C::levelComplete, S::none}, E::slidOut,
        {M::title, C::levelComplete, S::none}},
};

class PhaseTransitions : public ::testing::TestWithParam<Transition> {};

// Each row starts from its own from, not from the result of the row before, so rows can be added,
// moved or removed freely.
TEST_P(PhaseTransitions, FollowTheTable)
{
    const Transition& t = GetParam();
    EXPECT_EQ(nextPhase(t.from, t.event), t.to);
}

INSTANTIATE_TEST_SUITE_P(
    Machine, PhaseTransitions, ::testing::ValuesIn(transitions), [](const ::testing::TestParamInfo<Transition>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, and each
        // name must be unique in the suite. "the title's first pass" becomes
        // the_title_s_first_pass, so two rows whose names differ only in punctuation would clash.
        std::string label = info.param.name;
        for (char& c : label)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        // The cast in the loop above matters where char is signed: isalnum is undefined for
        // negative values other than EOF.
        return label;
    });

// The old flags, one per meaning, still read off the phase as they were written: the trace
// prints them.
TEST(PhaseReadings, EveryCourseReadsAsItsTwoFlags)
{
    struct Case {
        Course course;
        bool completed;
        bool pending;
    };
    // The four courses give the four different pairs of answers, so the two readings together tell
    // every course apart.
    const Case cases[] = {
        {Course::playing, false, false},
        {Course::levelComplete, true, false},
        {Course::nextCave, true, true},
        {Course::startNext, false, true},
    };
    for (const Case& c : cases) {
        // The checks compare plain bools, so without this trace a failure would not say which
        // course it came from.
        SCOPED_TRACE(name(c.course));
        const Phase phase{Mode::title, c.course, Signs::none};
        EXPECT_EQ(levelCompleted(phase), c.completed);
        EXPECT_EQ(nextLevelPending(phase), c.pending);
    }
}

TEST(PhaseReadings, ModesAndSignsReadAsTheirFlags)
{
    struct Case {
        Mode mode;
        bool title;
        bool leaving;
    };
    // Quitting answers yes to both questions: the title is still up while leaving is under way.
    // StartUp and play both answer no twice, so these two readings alone cannot tell them apart.
    const Case modes[] = {
        {Mode::startUp, false, false},
        {Mode::title, true, false},
        {Mode::quitting, true, true},
        {Mode::play, false, false},
        {Mode::leaving, false, true},
    };
    for (const Case& c : modes) {
        SCOPED_TRACE(name(c.mode));
        // Course and signs are held fixed, so a differing answer can come only from the mode.
        const Phase phase{c.mode, Course::playing, Signs::none};
        EXPECT_EQ(onTitle(phase), c.title);
        EXPECT_EQ(leavingRequested(phase), c.leaving);
    }
    // With both signs up, each reading must answer yes, though the quit sign lies over the other.
    // With one sign up, the reading for the other must answer no, so neither may simply test for
    // signs being other than none.
    EXPECT_FALSE(quitSignOpen({Mode::play, Course::playing, Signs::newContinue}));
    EXPECT_TRUE(quitSignOpen({Mode::play, Course::playing, Signs::quitOverNewContinue}));
    EXPECT_TRUE(newContinueSignOpen({Mode::play, Course::playing, Signs::quitOverNewContinue}));
    EXPECT_FALSE(newContinueSignOpen({Mode::play, Course::playing, Signs::quit}));
}

} // namespace
