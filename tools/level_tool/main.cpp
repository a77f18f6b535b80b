// quillmoor-level [--check] MAP_IMAGE: reads a cave's map image (png or tga) with the
// game's own parser and prints what the game would find in it, one object a line:
//
//   map W H
//   start X Y
//   exit X Y
//   pickup X Y                                  one line per recorded pickup
//   block X Y VELX VELY ROOMNEG ROOMPOS         one line per recorded block
//
// Positions are level units; every number is the single-precision value the game holds,
// printed with "%.9g" so that it reads back exactly. A map without a start or an exit
// prints 0 0 for it, the values of a fresh render context. No window and no OpenGL.
//
// With --check it then judges whether the cave can be played at the game's scale (a way
// with room for the ship from start to exit, walls within hook range, block tracks) and
// prints the figures and every problem found; and for a map named caveNc.png, the runs kept
// beside it (caveN.run, caveN-sign.run), played again against the artwork beside it:
//
//   run caveN.run: entered title, P passes to the exit, C clicks, window narrowest W median M
//
// A run that is there but does not read, belongs to another map or no longer reaches the
// exit is a problem too.
//
// Exit status: 0 done (and playable), 1 the image cannot be read, 2 wrong usage, 3 the
// cave is not playable, 4 what it found could not be written out (a closed pipe, a full
// disk).
#include "cave_check.h"
#include "level/cave.h"
#include "level/map_parser.h"
#include "plan/planned_run_file.h"
#include "plan/planner.h"
#include "platform/file_stream.h"
#include "platform/printable_text.h"
#include "platform/quiet_errors.h"
#include "platform/stop_signals.h"

#include <SFML/Graphics/Image.hpp>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <regex>
#include <string>

namespace {

constexpr int statusUnreadable = 1;
constexpr int statusUsage = 2;
constexpr int statusUnplayable = 3;
constexpr int statusUnwritten = 4;

// Only a plain file no larger than an image can be is read: a named pipe would hold the
// tool for ever. damage says what else stands at path.
bool decodeImage(const std::string& path, sf::Image& image, std::string& damage)
{
    // The image library's own complaint would come in several lines; ours is one.
    const QuietLibraryErrors quiet;
    FileStream file;
    const bool opened = file.open(path, fileLimits::image);
    damage = file.damage();
    return opened && image.loadFromStream(file);
}

// Parses the map in place into cave: the parser erases the markers where they are, in the
// image's own pixels.
void parseImage(sf::Image& image, Cave& cave)
{
    const sf::Vector2u size = image.getSize();
    auto* pixels = size.x > 0 && size.y > 0 ? const_cast<std::uint8_t*>(image.getPixelsPtr()) : nullptr;
    parseLevelMap(pixels, static_cast<int>(size.x), static_cast<int>(size.y), cave);
}

void printNumbers(std::FILE* out, const char* label, std::initializer_list<float> numbers)
{
    std::fputs(label, out);
    for (float number : numbers)
        std::fprintf(out, " %.9g", static_cast<double>(number));
    std::fputc('\n', out);
}

void printLevel(std::FILE* out, int width, int height, const Cave& cave)
{
    printNumbers(out, "map", {static_cast<float>(width), static_cast<float>(height)});
    printNumbers(out, "start", {cave.start.x, cave.start.y});
    printNumbers(out, "exit", {cave.exit.x, cave.exit.y});
    for (int i = 0; i < cave.pickupCount; ++i)
        printNumbers(out, "pickup", {cave.pickups[i].x, cave.pickups[i].y});
    for (int i = 0; i < cave.blockCount; ++i) {
        const MovingBlock& b = cave.blocks[i];
        printNumbers(out, "block", {b.x, b.y, b.velX, b.velY, b.roomNeg, b.roomPos});
    }
}

// The runs beside a map named caveNc.png; true when every one found is sound.
bool reportRuns(std::FILE* out, const std::string& mapPath)
{
    const std::filesystem::path map(mapPath);
    std::smatch match;
    const std::string name = map.filename().string();
    static const std::regex caveMap("cave([1-7])c\\.png");
    if (!std::regex_match(name, match, caveMap))
        return true;
    const int number = std::stoi(match[1].str());
    const std::string folder = map.parent_path().empty() ? "." : map.parent_path().string();
    bool sound = true;
    PlanScene scene;
    bool sceneRead = false;
    std::string error;
    for (const PlanEntry entry : {PlanEntry::title, PlanEntry::sign}) {
        const std::string file = runFileName(number, entry);
        const std::string path = folder + "/" + file;
        if (!std::filesystem::exists(path)) {
            std::fprintf(out, "run %s: none\n", file.c_str());
            continue;
        }
        RunRecord record;
        if (!readRunFile(path, record, error)) {
            std::fprintf(out, "problem: run %s: %s\n", file.c_str(), error.c_str());
            sound = false;
            continue;
        }
        if (record.cave != number || record.mapSha256 != fileSha256(mapPath)) {
            std::fprintf(out, "problem: run %s: made for another map\n", file.c_str());
            sound = false;
            continue;
        }
        if (!sceneRead && !loadPlanScene(folder, number, scene, error)) {
            std::fprintf(out, "problem: run %s: %s\n", file.c_str(), error.c_str());
            return false;
        }
        sceneRead = true;
        PlannedRun run = plannedRunOf(record);
        const std::vector<PlannedPlace> kept = run.places;
        if (!replayRun(scene, run, error)) {
            std::fprintf(out, "problem: run %s: %s\n", file.c_str(), error.c_str());
            sound = false;
            continue;
        }
        std::size_t differs = 0;
        while (differs < kept.size() && differs < run.places.size()
            && std::memcmp(&kept[differs], &run.places[differs], sizeof(PlannedPlace)) == 0)
            ++differs;
        if (differs < kept.size() || kept.size() != run.places.size()) {
            std::fprintf(
                out, "problem: run %s: the ship is not where the run says after pass %zu\n", file.c_str(), differs);
            sound = false;
            continue;
        }
        measureWindows(scene, run);
        std::fprintf(out, "run %s: entered %s, %d passes to the exit, %zu clicks, window narrowest %d median %d\n",
            file.c_str(), entry == PlanEntry::title ? "title" : "sign", run.passes, run.clicks.size(),
            narrowestWindow(run), medianWindow(run));
    }
    return sound;
}

} // namespace

// Whether what was printed reached standard output.
bool printed()
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    std::fprintf(stderr, "quillmoor-level: cannot write what the map holds%s%s\n", errno ? ": " : "",
        errno ? std::strerror(errno) : "");
    return false;
}

int main(int argc, char** argv)
{
    // A reader that has gone fails the write, which is reported, instead of ending the tool.
    ignoreWriteSignals();
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 + (check ? 1 : 0) || std::string(argv[argc - 1]).rfind("--", 0) == 0) {
        std::fprintf(stderr, "usage: quillmoor-level [--check] MAP_IMAGE\n");
        return statusUsage;
    }
    const std::string path = argv[argc - 1];

    sf::Image image;
    std::string damage;
    if (!decodeImage(path, image, damage)) {
        std::fprintf(stderr, "quillmoor-level: cannot read the image %s%s\n", printableText(path).c_str(),
            damage.empty() ? "" : (": " + damage).c_str());
        return statusUnreadable;
    }
    const sf::Vector2u size = image.getSize();
    const int width = static_cast<int>(size.x);
    const int height = static_cast<int>(size.y);

    // The check reads the markers too, so it looks at the pixels before the parser erases them.
    CaveReport report;
    if (check)
        report = checkCaveMap(width > 0 && height > 0 ? image.getPixelsPtr() : nullptr, width, height);

    Cave cave;
    parseImage(image, cave);
    printLevel(stdout, width, height, cave);
    if (check) {
        printCaveReport(stdout, report);
        const bool runsSound = reportRuns(stdout, path);
        if (!printed())
            return statusUnwritten;
        return isPlayable(report) && runsSound ? 0 : statusUnplayable;
    }
    return printed() ? 0 : statusUnwritten;
}
