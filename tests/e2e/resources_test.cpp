// Bad resources: the real game started with one file of its Resources missing, empty,
// truncated, not what its name says, far too large or not square. Each time it must say
// what it could not load, go on through the title into play, and end normally.
#include "game_run.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Each failure names its file, in the Resources folder the game found.
std::string imageFailure(const std::string& file)
{
    return "quillmoor: Img load failure: Failed to load file / Resources/" + file;
}
const std::string audioFailure = "quillmoor: Error on install: Could not find audio / Resources/quil.ogg";
const std::string soundFailure = "quillmoor: Error on install: Could not load the sounds ";

// Play is clicked while the title is still falling, so that every run reaches play at
// once: the last 25 passes are play frames, the scene sliding in.
const std::string enterPlayEarly = "2 move 300 210\n3 click 300 210\n";
constexpr long framesToRun = 30;

enum class Damage { missing, empty, truncated, notAnImage };
const Damage allDamages[] = {Damage::missing, Damage::empty, Damage::truncated, Damage::notAnImage};

const char* damageName(Damage damage)
{
    switch (damage) {
    case Damage::missing:
        return "missing";
    case Damage::empty:
        return "empty";
    case Damage::truncated:
        return "truncated";
    case Damage::notAnImage:
        return "not_an_image";
    }
    return "";
}

enum class Kind { image, music, sound, font, icon };

// Every file the game reads, and when: at start-up, or with a cave entered from the title
// (caveLevel: the level a progress file puts the player at, so that Play loads it).
struct ResourceFile {
    const char* name;
    Kind kind;
    int caveLevel;
    // A file whose every kind of damage is tried: a cave map (decoded and parsed), a
    // sprite's pair of images, the music and the font. The others get one kind each, in
    // turn.
    bool everyDamage;
};

const ResourceFile resourceFiles[] = {
    {"empty.png", Kind::image, 1, false},
    {"cave1c.png", Kind::image, 1, true},
    {"cave1bt.png", Kind::image, 1, false},
    {"cave1.png", Kind::image, 1, false},
    {"ship6t.png", Kind::image, 1, true},
    {"ship6_bmp.png", Kind::image, 1, false},
    {"exit.png", Kind::image, 1, false},
    {"ship5t.png", Kind::image, 1, false},
    {"ship5_bmp.png", Kind::image, 1, false},
    {"ship2t.png", Kind::image, 1, false},
    {"ship2_bmp.png", Kind::image, 1, false},
    {"ship3at.png", Kind::image, 1, false},
    {"ship3a_bmp.png", Kind::image, 1, false},
    {"ship4t.png", Kind::image, 1, false},
    {"ship4_bmp.png", Kind::image, 1, false},
    {"levelcomplete.png", Kind::image, 1, false},
    {"startnext.png", Kind::image, 1, false},
    {"gameover.png", Kind::image, 1, false},
    {"quillmoorTitle.png", Kind::image, 1, false},
    {"quillmoorBorder.png", Kind::image, 1, false},
    {"playFaded.png", Kind::image, 1, false},
    {"soundFaded.png", Kind::image, 1, false},
    {"quitFaded.png", Kind::image, 1, false},
    {"soundDisabled.png", Kind::image, 1, false},
    {"quitSign.png", Kind::image, 1, false},
    {"newcontinue.png", Kind::image, 1, false},
    {"newgame.png", Kind::image, 1, false},
    {"continue.png", Kind::image, 1, false},
    {"oneup.png", Kind::image, 1, false},
    {"explosion1.png", Kind::image, 1, false},
    {"paused.png", Kind::image, 1, false},
    {"oneupEffect.png", Kind::image, 1, false},
    {"livesFigures.png", Kind::image, 1, false},
    {"clockFigures.png", Kind::image, 1, false},
    {"optionsPanel.png", Kind::image, 1, false},
    {"optionsLit.png", Kind::image, 1, false},
    {"optionsLine.png", Kind::image, 1, false},
    {"optionsKnob.png", Kind::image, 1, false},
    {"optionsFigures.png", Kind::image, 1, false},
    {"optionsGear.png", Kind::image, 1, false},
    {"cave2c.png", Kind::image, 2, false},
    {"cave2bt.png", Kind::image, 2, false},
    {"cave2.png", Kind::image, 2, false},
    {"cave3c.png", Kind::image, 3, false},
    {"cave3bt.png", Kind::image, 3, false},
    {"cave3.png", Kind::image, 3, false},
    {"cave4c.png", Kind::image, 4, false},
    {"cave4bt.png", Kind::image, 4, false},
    {"cave4.png", Kind::image, 4, false},
    {"cave5c.png", Kind::image, 5, false},
    {"cave5bt.png", Kind::image, 5, false},
    {"cave5.png", Kind::image, 5, false},
    {"cave6c.png", Kind::image, 6, false},
    {"cave6bt.png", Kind::image, 6, false},
    {"cave6.png", Kind::image, 6, false},
    {"cave7c.png", Kind::image, 7, false},
    {"cave7bt.png", Kind::image, 7, false},
    {"cave7.png", Kind::image, 7, false},
    {"quil.ogg", Kind::music, 1, true},
    // A sound that cannot be read stays silent; the others play on.
    {"crash.wav", Kind::sound, 1, true},
    {"launch.wav", Kind::sound, 1, false},
    {"anchor.wav", Kind::sound, 1, false},
    {"release.wav", Kind::sound, 1, false},
    {"block.wav", Kind::sound, 1, false},
    {"pickup.wav", Kind::sound, 1, false},
    {"exit.wav", Kind::sound, 1, false},
    {"complete.wav", Kind::sound, 1, false},
    {"start.wav", Kind::sound, 1, false},
    {"gameover.wav", Kind::sound, 1, false},
    {"hover.wav", Kind::sound, 1, false},
    {"click.wav", Kind::sound, 1, false},
    {"quitsign.wav", Kind::sound, 1, false},
    // The status lines fall back on the system's copy of the font.
    {"DejaVuSans.ttf", Kind::font, 1, true},
    // The window's icons: what a bad one costs is the window's business, but never a crash.
    {"icon48.png", Kind::icon, 1, false},
    {"icon256.png", Kind::icon, 1, false},
};

struct DamageCase {
    ResourceFile file;
    Damage damage;
};

std::vector<DamageCase> damageCases()
{
    std::vector<DamageCase> cases;
    int turn = 0;
    for (const ResourceFile& file : resourceFiles) {
        if (file.everyDamage) {
            for (const Damage damage : allDamages)
                cases.push_back({file, damage});
        } else {
            cases.push_back({file, allDamages[turn++ % 4]});
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<DamageCase>& info)
{
    std::string name = std::string(info.param.file.name) + "_" + damageName(info.param.damage);
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

void writeProgressLevel(const TempFolder& folder, int level)
{
    writeProgress(folder, "9\r\r\n" + std::to_string(level) + "\r\r\n1\r\r\n0\r\r\n0\r\n");
}

void damageFile(const TempFolder& folder, const std::string& name, Damage damage)
{
    const std::string original = readFile(buildDir + "/Resources/" + name);
    const std::string path = replaceResource(folder, name);
    switch (damage) {
    case Damage::missing:
        break;
    case Damage::empty:
        writeFile(path, "");
        break;
    case Damage::truncated:
        writeFile(path, original.substr(0, original.size() / 2));
        break;
    case Damage::notAnImage:
        writeFile(path, "Nothing to see here: a text file under a resource's name.\n");
        break;
    }
}

// What standard error must hold: lines of the one expected message, or nothing.
std::string expectedMessage(const DamageCase& c)
{
    switch (c.file.kind) {
    case Kind::image:
        return imageFailure(c.file.name);
    case Kind::music:
        // Cut short, the track still opens: its headers are whole. It would end early.
        return c.damage == Damage::truncated ? "" : audioFailure;
    case Kind::sound:
        // A sound is read whole at start-up, so one cut short is found out too.
        return soundFailure + c.file.name;
    case Kind::font:
        // The letters are the system's copy's then; only a damaged file is news.
        return c.damage == Damage::missing ? ""
                                           : "quillmoor: the font Resources/" + std::string(c.file.name)
                + " is damaged; the system's /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf is used instead";
    case Kind::icon:
        return "";
    }
    return "";
}

// The replay tool run in folder, with the resources beside it, into play at once.
ReplayResult playEarly(const TempFolder& folder)
{
    ReplayRequest request;
    request.script = enterPlayEarly;
    request.frames = framesToRun;
    request.workingDirectory = folder.path();
    return runReplay(folder, request);
}

// The run went through the title into play and ended by its frame count.
void expectPlayedOn(const ReplayResult& run, int level)
{
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.trace.lastFrame(), framesToRun);
    if (run.trace.lastFrame() != framesToRun)
        return;
    EXPECT_EQ(run.trace.integer(framesToRun, "inMenu"), 0);
    EXPECT_EQ(run.trace.text(framesToRun, "menuSlide"), "2");
    EXPECT_EQ(run.trace.integer(framesToRun, "level"), level);
    EXPECT_GT(run.trace.number(framesToRun, "slideOffset"), -1.5) << "the scene is not sliding in";
}

// Every line the game wrote is the expected message (at least one when one is expected).
// Only a bad icon may draw a complaint from the window library itself.
void expectReported(const ReplayResult& run, const std::string& message, bool libraryLinesAllowed)
{
    const std::vector<std::string> said = linesOf(run.errors);
    long ours = 0;
    for (const std::string& line : said) {
        const bool fromGame = line.rfind("quillmoor:", 0) == 0;
        if (fromGame) {
            ++ours;
            EXPECT_EQ(line, message);
        } else {
            EXPECT_TRUE(libraryLinesAllowed) << "unexpected line: " << line;
        }
    }
    if (!message.empty()) {
        EXPECT_GT(ours, 0) << "nothing was reported";
    }
}

class BrokenResource : public ::testing::TestWithParam<DamageCase> {};

TEST_P(BrokenResource, IsReportedAndThePlayGoesOn)
{
    const DamageCase& c = GetParam();
    TempFolder folder;
    linkResources(folder);
    damageFile(folder, c.file.name, c.damage);
    if (c.file.caveLevel != 1)
        writeProgressLevel(folder, c.file.caveLevel);

    const ReplayResult run = playEarly(folder);
    expectPlayedOn(run, c.file.caveLevel);

    expectReported(run, expectedMessage(c), c.file.kind == Kind::icon);
}

INSTANTIATE_TEST_SUITE_P(Resources, BrokenResource, ::testing::ValuesIn(damageCases()), caseName);

// Every file the build puts in Resources is in the table above, so a new one is not
// forgotten here; but for the caves' runs, kept beside the maps for the tools and the tests,
// which the game never reads.
TEST(BrokenResourceTable, NamesEveryFileOfTheResources)
{
    std::set<std::string> inTable;
    for (const ResourceFile& file : resourceFiles)
        inTable.insert(file.name);
    std::set<std::string> runs;
    for (int cave = 1; cave <= 7; ++cave) {
        runs.insert("cave" + std::to_string(cave) + ".run");
        runs.insert("cave" + std::to_string(cave) + "-sign.run");
    }
    std::set<std::string> runsFound;
    for (const std::string& name : resourceNames()) {
        if (runs.count(name) == 1) {
            runsFound.insert(name);
            continue;
        }
        EXPECT_EQ(inTable.count(name), 1u) << name << " is not in the table of resources";
    }
    EXPECT_EQ(runsFound, runs);
}

// An image larger than the graphics driver's largest texture (16384 here) is refused like
// an unreadable one.
TEST(OversizedResource, IsReportedAndThePlayGoesOn)
{
    for (const char* name : {"cave1c.png", "quillmoorTitle.png"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        linkResources(folder);
        sf::Image huge;
        huge.create(20000, 16, sf::Color(90, 70, 50));
        ASSERT_TRUE(huge.saveToFile(replaceResource(folder, name)));

        const ReplayResult run = playEarly(folder);
        expectPlayedOn(run, 1);
        expectReported(run, imageFailure(name), false);
    }
}

// A kilobyte sound whose header claims far more than it holds: two gigabytes (which took
// 14 s to start), four (which ended the game for want of memory). It is named as damaged,
// and stays silent.
TEST(OverclaimingSound, IsReportedAndThePlayGoesOn)
{
    for (const std::uint32_t claimed : {0x80000000u, 0xffffffffu}) {
        SCOPED_TRACE(claimed);
        std::string file = "RIFF\xff\xff\xff\xffWAVEfmt ";
        // 16 bytes of format: PCM, mono, 44100 samples a second, 16 bits; then the data chunk.
        file += std::string("\x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0", 20);
        file += "data";
        for (int i = 0; i < 4; ++i)
            file += static_cast<char>((claimed >> (8 * i)) & 0xff);
        file += std::string(1024, '\x11');
        TempFolder folder;
        linkResources(folder);
        writeFile(replaceResource(folder, "hover.wav"), file);

        const ReplayResult run = playEarly(folder);
        expectPlayedOn(run, 1);
        expectReported(run, soundFailure + "hover.wav", false);
    }
}

// ---- Something else than a plain file in a resource's place ----------------------------

enum class Standing { folder, namedPipe, trailingZeros };

struct StandInCase {
    const char* name;
    const char* file;
    Standing standing;
    // For trailingZeros: how many bytes of zeros follow the whole file (a sparse file, so
    // that the disk holds none of them).
    std::int64_t zeros;
    // Limits the run is held to (the shell's ulimit), or none.
    const char* limits;
    // What the game must say, in order: the file named as damaged and why, then what a
    // missing file of its kind gives. Empty for a file that must be read as it is.
    std::vector<std::string> lines;
};

void PrintTo(const StandInCase& row, std::ostream* out)
{
    *out << row.name;
}

std::string damaged(const std::string& file, const std::string& why)
{
    return "quillmoor: Resources/" + file + " is damaged: " + why;
}

const std::string folderWhy = "a folder, not a file";
const std::string pipeWhy = "a named pipe, not a file";

std::string tooLargeWhy(const std::string& file, std::int64_t zeros, std::int64_t limit)
{
    const auto size = static_cast<std::int64_t>(fs::file_size(buildDir + "/Resources/" + file)) + zeros;
    return std::to_string(size) + " bytes, more than a file of its kind can hold (at most " + std::to_string(limit)
        + ")";
}

// The address space of a smaller machine, 8 GB. The sanitizers reserve far more than that
// for their own books, so there the file's refusal is seen without the limit.
#ifdef QUILLMOOR_E2E_SANITIZED
const char* const smallerMachine = nullptr;
#else
const char* const smallerMachine = "ulimit -v 8000000";
#endif

constexpr std::int64_t gib = std::int64_t(1) << 30;
constexpr std::int64_t mib = std::int64_t(1) << 20;

const StandInCase standInCases[] = {
    // The music decoder looped for ever on a folder's failing reads; a named pipe held the
    // open for ever, waiting for a writer.
    {"MusicFolder", "quil.ogg", Standing::folder, 0, nullptr, {damaged("quil.ogg", folderWhy), audioFailure}},
    {"MusicPipe", "quil.ogg", Standing::namedPipe, 0, nullptr, {damaged("quil.ogg", pipeWhy), audioFailure}},
    {"SoundPipe", "crash.wav", Standing::namedPipe, 0, nullptr,
        {damaged("crash.wav", pipeWhy), soundFailure + "crash.wav"}},
    {"ImagePipe", "quillmoorTitle.png", Standing::namedPipe, 0, nullptr,
        {damaged("quillmoorTitle.png", pipeWhy), imageFailure("quillmoorTitle.png")}},
    // A cave map is read twice, at the loading and when Play enters the cave.
    {"CaveMapFolder", "cave1c.png", Standing::folder, 0, nullptr,
        {damaged("cave1c.png", folderWhy), imageFailure("cave1c.png"), damaged("cave1c.png", folderWhy),
            imageFailure("cave1c.png")}},
    // Where a missing file is silent, one in the way is still named.
    {"FontPipe", "DejaVuSans.ttf", Standing::namedPipe, 0, nullptr, {damaged("DejaVuSans.ttf", pipeWhy)}},
    {"IconFolder", "icon48.png", Standing::folder, 0, nullptr, {damaged("icon48.png", folderWhy)}},
    // The music reader scanned gigabytes of zeros after the track (722 GB read in 133 s).
    {"MusicBeyondItsLimit", "quil.ogg", Standing::trailingZeros, 2 * gib, nullptr,
        {damaged("quil.ogg", tooLargeWhy("quil.ogg", 2 * gib, 256 * mib)), audioFailure}},
    // Within the limit, the zeros after the track's pages are never read, and it plays on.
    // Their scan grew with the square of their size: 9 s for 64 MiB, 80 s of a core for
    // these, where the whole run takes one.
    {"MusicWithZerosAfterIt", "quil.ogg", Standing::trailingZeros, 200 * mib, "ulimit -t 30", {}},
    // The image worker read the whole file into memory, and the game died for want of it.
    {"ImageBeyondItsLimit", "quillmoorTitle.png", Standing::trailingZeros, 6 * gib, smallerMachine,
        {damaged("quillmoorTitle.png", tooLargeWhy("quillmoorTitle.png", 6 * gib, 16384 * (1 + 16384 * 4) + 16 * mib)),
            imageFailure("quillmoorTitle.png")}},
};

class StandInResource : public ::testing::TestWithParam<StandInCase> {};

// The run goes on through the title into play as for a missing file, having named the one
// in the way, and ends by its frame count.
TEST_P(StandInResource, IsNamedAndThePlayGoesOn)
{
    const StandInCase& c = GetParam();
    TempFolder folder;
    linkResources(folder);
    const std::string path = replaceResource(folder, c.file);
    switch (c.standing) {
    case Standing::folder:
        ASSERT_TRUE(fs::create_directory(path));
        break;
    case Standing::namedPipe:
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
    case Standing::trailingZeros:
        fs::copy_file(buildDir + "/Resources/" + c.file, path);
        fs::resize_file(path, fs::file_size(path) + static_cast<std::uintmax_t>(c.zeros));
        break;
    }
    ReplayRequest request;
    request.script = enterPlayEarly;
    request.frames = framesToRun;
    request.workingDirectory = folder.path();
    if (c.limits) {
        request.program = folder.file("limited-replay");
        writeFile(request.program,
            "#!/bin/sh\n" + std::string(c.limits) + " && exec " + buildDir + "/quillmoor-replay \"$@\"\n");
        fs::permissions(request.program, fs::perms::owner_exec, fs::perm_options::add);
    }
    const ReplayResult run = runReplay(folder, request);
    expectPlayedOn(run, 1);
    EXPECT_EQ(linesOf(run.errors), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Resources, StandInResource, ::testing::ValuesIn(standInCases),
    [](const ::testing::TestParamInfo<StandInCase>& info) { return std::string(info.param.name); });

// A cave map that reads as an image but lacks its markers: all white, or cave 1 with the
// run of its start marker cut one pixel short. The cave keeps the start and exit it had (none
// yet, for the first), as the design has it, and the map and what it lacks are named, once
// for the loading and once more when Play reads the cave again; then play goes on.
TEST(UnmarkedCave, IsReportedAndThePlayGoesOn)
{
    sf::Image white;
    white.create(512, 512, sf::Color::White);
    sf::Image cutShort;
    ASSERT_TRUE(cutShort.loadFromFile(buildDir + "/Resources/cave1c.png"));
    bool cut = false;
    const unsigned side = cutShort.getSize().x;
    const sf::Color startGrey(136, 136, 136, 255);
    for (unsigned i = 0; i + 8 <= side * side && !cut; ++i) {
        bool run = true;
        for (unsigned j = 0; j < 8 && run; ++j)
            run = cutShort.getPixel((i + j) % side, (i + j) / side) == startGrey;
        if (run) {
            cutShort.setPixel((i + 7) % side, (i + 7) / side, sf::Color(90, 70, 50));
            cut = true;
        }
    }
    ASSERT_TRUE(cut) << "cave 1 marks no start";

    const struct {
        const char* name;
        const sf::Image& map;
        const char* lacking;
    } cases[] = {
        {"white", white, "No start and no exit marker"},
        {"start cut short", cutShort, "No start marker"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        linkResources(folder);
        ASSERT_TRUE(c.map.saveToFile(replaceResource(folder, "cave1c.png")));
        const ReplayResult run = playEarly(folder);
        expectPlayedOn(run, 1);
        const std::string line
            = "quillmoor: Img load failure: " + std::string(c.lacking) + " in the cave map / Resources/cave1c.png";
        EXPECT_EQ(linesOf(run.errors), std::vector<std::string>(2, line));
    }
}

// Cave 1 with its start marker moved where the ship would touch rock at once: into solid
// rock, or to the end of a row, the run wrapping into the next and the ship's square across
// the map's edge. Such a map is named whenever play enters the cave, as a map lacking a
// marker is, and play goes on.
TEST(StartInRock, IsReportedAndThePlayGoesOn)
{
    sf::Image original;
    ASSERT_TRUE(original.loadFromFile(buildDir + "/Resources/cave1c.png"));
    const unsigned side = original.getSize().x;
    ASSERT_EQ(original.getSize().y, side);
    const sf::Color startGrey(136, 136, 136, 255);
    bool erased = false;
    for (unsigned i = 0; i + 8 <= side * side && !erased; ++i) {
        bool run = true;
        for (unsigned j = 0; j < 8 && run; ++j)
            run = original.getPixel((i + j) % side, (i + j) / side) == startGrey;
        for (unsigned j = 0; j < 8 && run; ++j)
            original.setPixel((i + j) % side, (i + j) / side, sf::Color::Transparent);
        erased = run;
    }
    ASSERT_TRUE(erased) << "cave 1 marks no start";
    // A place deep in solid rock: a square of 129 opaque texels a side round it.
    const auto solidAround = [&original, side](unsigned x, unsigned y) {
        if (x < 64 || y < 64 || x + 64 >= side || y + 64 >= side)
            return false;
        for (unsigned row = y - 64; row <= y + 64; row += 4) {
            for (unsigned column = x - 64; column <= x + 64; column += 4) {
                if (original.getPixel(column, row).a != 255)
                    return false;
            }
        }
        return true;
    };
    unsigned rockX = 0;
    unsigned rockY = 0;
    for (unsigned y = 64; y < side && rockX == 0; y += 32) {
        for (unsigned x = 64; x < side && rockX == 0; x += 32) {
            if (solidAround(x, y)) {
                rockX = x;
                rockY = y;
            }
        }
    }
    ASSERT_NE(rockX, 0u) << "no solid rock in cave 1";
    ASSERT_EQ(original.getPixel(side - 1, side / 2).a, 255) << "cave 1's right edge is open";

    const struct {
        const char* name;
        unsigned index; // the marker run's first pixel
    } cases[] = {
        {"in rock", rockY * side + rockX},
        {"wrapped across the edge", (side / 2) * side + side - 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sf::Image map = original;
        for (unsigned j = 0; j < 8; ++j)
            map.setPixel((c.index + j) % side, (c.index + j) / side, startGrey);
        TempFolder folder;
        linkResources(folder);
        ASSERT_TRUE(map.saveToFile(replaceResource(folder, "cave1c.png")));
        const ReplayResult run = playEarly(folder);
        expectPlayedOn(run, 1);
        EXPECT_EQ(linesOf(run.errors),
            std::vector<std::string>{
                "quillmoor: Img load failure: Start marker in rock in the cave map / Resources/cave1c.png"});
    }
}

// Cave 1 cut to a strip 2048 by 1024 that holds its start and its exit: each axis is
// measured by its own size, so the ship starts where the map marks it and drifts into the
// same wall as in the whole cave.
TEST(NonSquareCave, PlaysWhereItsMapSays)
{
    TempFolder folder;
    linkResources(folder);
    sf::Image whole;
    ASSERT_TRUE(whole.loadFromFile(buildDir + "/Resources/cave1c.png"));
    ASSERT_EQ(whole.getSize().x, 2048u);
    CaveLayout wholeLayout;
    std::string wholeError;
    ASSERT_TRUE(readCaveLayout(buildDir + "/Resources/cave1c.png", wholeLayout, wholeError)) << wholeError;
    // Level y 0 lies 256 rows down a 2048-row map.
    const float startRow = wholeLayout.startY * 2048.0f + 256.0f;
    const float exitRow = wholeLayout.exitY * 2048.0f + 256.0f;
    const int top = std::clamp(int(std::min(startRow, exitRow)) - 128, 0, 1024);
    ASSERT_LT(std::max(startRow, exitRow), float(top + 1024)) << "no strip of 1024 rows holds start and exit";
    sf::Image half;
    half.create(2048, 1024);
    half.copy(whole, 0, 0, sf::IntRect(0, top, 2048, 1024));
    const std::string map = replaceResource(folder, "cave1c.png");
    ASSERT_TRUE(half.saveToFile(map));
    CaveLayout layout;
    std::string error;
    ASSERT_TRUE(readCaveLayout(map, layout, error)) << error;

    ReplayRequest request;
    request.script = "44 move 300 210\n45 click 300 210\n";
    request.frames = firstDriftCrashBefore;
    request.workingDirectory = folder.path();
    const ReplayResult run = runReplay(folder, request);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.trace.value(45, "hookX"), layout.startX);
    EXPECT_EQ(run.trace.value(45, "hookY"), layout.startY);
    const long crash = run.trace.firstFrameWhere("lives", "8");
    EXPECT_GT(crash, run.trace.firstFrameWhere("slideState", "0", 45)) << "no crash into the wall ahead";
}

// With no usable Resources in the working directory nor beside the program, one message
// says so and names every folder the game looked in; no file of them is reported on its
// own, and still nothing breaks.
struct UnusableFolder {
    const char* name;
    // Makes what stands in the working directory's place, if anything.
    void (*make)(const std::string& resources);
    // What the message says of it; the folders tried after it are all missing.
    const char* wrong;
    bool lookupStopsThere;
};

void PrintTo(const UnusableFolder& c, std::ostream* out)
{
    *out << c.name;
}

class NoResources : public ::testing::TestWithParam<UnusableFolder> {};

TEST_P(NoResources, AreReportedOnceWithEveryFolderTriedAndThePlayGoesOn)
{
    const UnusableFolder& c = GetParam();
    TempFolder folder;
    fs::create_directories(folder.file("bin"));
    fs::create_directories(folder.file("play"));
    c.make(folder.file("play/Resources"));
    // A copy, not a link: the game looks beside its own executable, links resolved.
    const std::string program = folder.file("bin/quillmoor-replay");
    fs::copy_file(buildDir + "/quillmoor-replay", program);
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);

    ReplayRequest request;
    request.script = enterPlayEarly;
    request.frames = framesToRun;
    request.workingDirectory = folder.file("play");
    request.program = program;
    const ReplayResult run = runReplay(folder, request);
    expectPlayedOn(run, 1);

    const std::vector<std::string> said = linesOf(run.errors);
    ASSERT_EQ(said.size(), 1u) << run.errors;
    std::string expected = "quillmoor: Error on install: The game's Resources folder is missing or cannot be used. "
                           "It looked in: / "
        + folder.file("play/Resources") + " (" + c.wrong + ")";
    if (!c.lookupStopsThere)
        expected += " / " + folder.file("bin/Resources") + " (missing) / "
            + folder.file("share/games/quillmoor/Resources") + " (missing) / ";
    EXPECT_EQ(said[0].substr(0, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Folders, NoResources,
    ::testing::Values(UnusableFolder{"Missing", [](const std::string&) {}, "missing", false},
        UnusableFolder{"Empty", [](const std::string& resources) { fs::create_directory(resources); }, "empty", true},
        UnusableFolder{"Looping",
            [](const std::string& resources) { fs::create_directory_symlink("Resources", resources); },
            "Too many levels of symbolic links", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
