/*
 * Runs the game as a child process on an X server of the run's own and turns what it leaves
 * behind, a CSV trace, pictures and its output text, into values a test can check. A test first
 * fills a temporary folder with linked resources, a drawn cave, settings or progress, then calls
 * runReplay, which builds the command line, waits for the end and parses the trace. linkResources
 * has to come before replaceResource, which takes one link away and hands back the path to write.
 * Many failures are recorded as gtest failures while the function still returns, so the caller
 * carries on after them.
 */
#include "game_run.h"

#include "support/process.h"
#include "support/virtual_display.h"
#include "support/x11_window.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

#ifdef QUILLMOOR_E2E_SANITIZED
// The ceiling for one run in runTimeout, five times the ordinary one.
constexpr std::chrono::minutes oneRun{15};
#else
constexpr std::chrono::minutes oneRun{3};
#endif

// ctest ends a test after its time limit, five minutes unless it says otherwise, and tells
// it the limit (tests/CMakeLists.txt). A run still going when the test's time is nearly up
// is stopped here instead, so that the test fails with what the game was doing rather than
// being cut off without a word; the margin leaves time for that.
std::chrono::seconds testLimit()
{
    const char* given = std::getenv("QUILLMOOR_TEST_TIMEOUT");
    // strtol gives 0 for text without a number, so an unset, unreadable, zero or negative limit
    // all end up as 300 seconds.
    const long seconds = given ? std::strtol(given, nullptr, 10) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 300);
}
constexpr std::chrono::seconds reportMargin{45};
constexpr std::chrono::seconds shortestRun{10};
// Taken when the program's statics are set up, not at each test case, so cases run in one process
// draw on the same time.
const auto testStart = std::chrono::steady_clock::now();

std::vector<std::string> splitCsvLine(const std::string& line)
{
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, ','))
        cells.push_back(cell);
    // getline yields nothing after a final comma, so the empty last cell is added by hand: "a,b,"
    // has three cells, and without this the row would fail the count check in Trace::parse.
    if (!line.empty() && line.back() == ',')
        cells.emplace_back();
    return cells;
}

// Trace::text returns a reference, so the string it gives for a pass out of range has to outlive
// the call.
const std::string nothing;

} // namespace

std::chrono::milliseconds runTimeout()
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        testLimit() - reportMargin - (std::chrono::steady_clock::now() - testStart));
    // With a limit of 300 s and 100 s gone, 300 - 45 - 100 leaves 155 s. At the start 255 s would
    // be left, cut to oneRun in the ordinary build; after 250 s only 5 s are left, raised to
    // shortestRun.
    return std::clamp<std::chrono::milliseconds>(left, shortestRun, oneRun);
}

// Accepts only rows numbered 1, 2, 3 and so on without a gap, so that pass n is always rows[n -
// 1]; the lookups below index by that. After a failure the rows read before the bad one stay in
// place.
bool Trace::parse(const std::string& text, std::string& error)
{
    columns.clear();
    rows.clear();
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line.rfind("frame,", 0) != 0) {
        error = "no trace header";
        return false;
    }
    const std::vector<std::string> names = splitCsvLine(line);
    for (std::size_t i = 0; i < names.size(); ++i)
        columns[names[i]] = i;
    for (long expected = 1; std::getline(in, line); ++expected) {
        std::vector<std::string> cells = splitCsvLine(line);
        // Equal cell counts keep every index stored in columns within each row, so the lookups
        // need no check of their own.
        if (cells.size() != names.size()) {
            error = "row " + std::to_string(expected) + " has " + std::to_string(cells.size()) + " cells";
            return false;
        }
        if (cells[0] != std::to_string(expected)) {
            error = "row " + std::to_string(expected) + " is for pass " + cells[0];
            return false;
        }
        rows.push_back(std::move(cells));
    }
    return true;
}

long Trace::lastFrame() const
{
    return static_cast<long>(rows.size());
}

std::size_t Trace::column(const std::string& name) const
{
    const auto found = columns.find(name);
    if (found == columns.end()) {
        ADD_FAILURE() << "the trace has no column " << name;
        // Column 0 holds the pass number, so after an unknown name the lookup stays in range and
        // the test goes on, already marked as failed.
        return 0;
    }
    return found->second;
}

const std::string& Trace::text(long frame, const std::string& name) const
{
    if (frame < 1 || frame > lastFrame()) {
        ADD_FAILURE() << "the trace has no pass " << frame << " (it ends at " << lastFrame() << ")";
        return nothing;
    }
    return rows[static_cast<std::size_t>(frame - 1)][column(name)];
}

// Text that does not begin with a number reads as 0, so a 0 from here can also mean a failed
// lookup.
double Trace::number(long frame, const std::string& name) const
{
    return std::strtod(text(frame, name).c_str(), nullptr);
}

// Parsed straight to float rather than through double, which avoids rounding twice.
float Trace::value(long frame, const std::string& name) const
{
    return std::strtof(text(frame, name).c_str(), nullptr);
}

long Trace::integer(long frame, const std::string& name) const
{
    return std::strtol(text(frame, name).c_str(), nullptr, 10);
}

// Cells are compared as text, so "0" does not match "0.0". The pass given as from is itself looked
// at, and 0, which is no pass's number, means that none matched.
long Trace::firstFrameWhere(const std::string& name, const std::string& wanted, long from) const
{
    const std::size_t at = column(name);
    for (long frame = std::max(from, 1L); frame <= lastFrame(); ++frame) {
        if (rows[static_cast<std::size_t>(frame - 1)][at] == wanted)
            return frame;
    }
    return 0;
}

ReplayResult runReplay(const TempFolder& folder, const ReplayRequest& request)
{
    const std::string scriptPath = folder.file("input.txt");
    const std::string tracePath = folder.file("trace.csv");
    const std::string errorsPath = folder.file("stderr.txt");
    const std::string outputPath = folder.file("stdout.txt");
    writeFile(scriptPath, request.script);
    // A folder may serve several runs. Without this, a game that ended before writing its trace
    // would be judged by the trace of the run before.
    fs::remove(tracePath);

    ChildProcess::Options options;
    options.arguments = {request.program, "--trace", tracePath, "--no-limit"};
    // The script file is written either way, but is passed on only when the request names no runs.
    if (request.runs.empty())
        options.arguments.insert(options.arguments.end(), {"--script", scriptPath});
    for (const std::string& run : request.runs)
        options.arguments.insert(options.arguments.end(), {"--run", run});
    if (request.frames > 0)
        options.arguments.insert(options.arguments.end(), {"--frames", std::to_string(request.frames)});
    for (const auto& [frame, path] : request.shots)
        options.arguments.insert(options.arguments.end(), {"--shot", std::to_string(frame) + ":" + path});
    options.arguments.insert(options.arguments.end(), request.extraArguments.begin(), request.extraArguments.end());
    options.workingDirectory = request.workingDirectory;
    // An X server of the run's own. On a display shared with the other tests, a window
    // opened at the same place just before the game's maps over it, and the window library
    // waits, its thread spinning, until its own window shows: as long as the other stays.
    const VirtualDisplay server;
    if (!server.started())
        ADD_FAILURE() << "no X server for the run";
    // The tester's own settings (a slower speed, no guide) must not reach the run.
    options.environment = {
        {"DISPLAY", server.name()}, {"XDG_DATA_HOME", folder.file("data")}, {"XDG_CONFIG_HOME", folder.file("config")}};
    options.environment.insert(options.environment.end(), request.environment.begin(), request.environment.end());
    options.stderrPath = errorsPath;
    options.stdoutPath = outputPath;

    // A bare X server resets itself whenever its last client leaves, and refuses
    // connections meanwhile; the game's display probe is such a client. Staying connected
    // keeps the display from resetting under the game.
    const X11Display display(server.name());
    ReplayResult result;
    {
        ChildProcess game(options);
        if (const std::optional<int> status = game.waitFor(request.timeout)) {
            result.status = *status;
        } else {
            // The threads are listed while game is still in scope, before its destructor runs. The
            // result's status keeps its initial value here.
            ADD_FAILURE() << "the game had not ended after " << request.timeout.count() << " ms; its threads:\n"
                          << threadsOf(game.processId());
        }
    }
    // Read after the inner scope has closed, and after a timeout too, so that the failure below
    // can show what the game wrote.
    result.errors = readFile(errorsPath);
    result.output = readFile(outputPath);
    std::string problem;
    if (!result.trace.parse(readFile(tracePath), problem))
        ADD_FAILURE() << "unreadable trace: " << problem << "\nstandard error:\n" << result.errors;
    return result;
}

// The data folder here is the one runReplay passes as XDG_DATA_HOME; the two have to change
// together.
std::string progressFileIn(const TempFolder& folder)
{
    return folder.file("data/Quillmoor/gameData");
}

void writeProgress(const TempFolder& folder, const std::string& bytes)
{
    fs::create_directories(folder.file("data/Quillmoor"));
    writeFile(progressFileIn(folder), bytes);
}

// Written under the folder that runReplay passes as XDG_CONFIG_HOME, so it has to be called before
// the run.
void writeSettings(const TempFolder& folder, const std::string& text)
{
    fs::create_directories(folder.file("config/Quillmoor"));
    writeFile(folder.file("config/Quillmoor/settings"), text);
}

bool readCaveLayout(const std::string& mapPath, CaveLayout& layout, std::string& error)
{
    TempFolder scratch;
    ChildProcess::Options options;
    options.arguments = {buildDir + "/quillmoor-level", mapPath};
    options.stdoutPath = scratch.file("out.txt");
    options.stderrPath = scratch.file("err.txt");
    const int status = runToEnd(options, std::chrono::seconds(60));
    if (status != 0) {
        error = "quillmoor-level ended with " + std::to_string(status) + ": " + readFile(scratch.file("err.txt"));
        return false;
    }
    std::istringstream in(readFile(scratch.file("out.txt")));
    bool start = false, exit = false;
    for (std::string word; in >> word;) {
        if (word == "start")
            start = static_cast<bool>(in >> layout.startX >> layout.startY);
        else if (word == "exit")
            exit = static_cast<bool>(in >> layout.exitX >> layout.exitY);
        else if (word == "pickup")
            ++layout.pickups;
        else if (word == "block")
            ++layout.blocks;
    }
    if (!start || !exit)
        error = "quillmoor-level gave no start or no exit for " + mapPath;
    return start && exit;
}

std::vector<std::string> resourceNames()
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(buildDir + "/Resources")) {
        // Dot files are the build's own bookkeeping.
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            names.push_back(entry.path().filename().string());
    }
    // The directory iterator gives no fixed order; sorting makes the list the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string linkResources(const TempFolder& folder)
{
    const std::string resources = folder.file("Resources");
    fs::create_directories(resources);
    // create_symlink throws when the name is already there, so this can be called once per folder.
    for (const std::string& name : resourceNames())
        fs::create_symlink(buildDir + "/Resources/" + name, resources + "/" + name);
    return resources;
}

std::string replaceResource(const TempFolder& folder, const std::string& name)
{
    const std::string path = folder.file("Resources/" + name);
    // Removes the link, not the file it points to. Writing without this would go through the link
    // and change the build's own resource for the other tests.
    fs::remove(path);
    return path;
}

float levelCoordinate(int pixel, int size)
{
    // The parser measures from an eighth of the map in, as the view is drawn.
    const int margin = size * 256 / 2048;
    // For a map of 512 the margin is 64, so pixel 256 lies at (256 - 64) / 512 = 0.375. Pixels
    // inside the margin come out negative.
    return static_cast<float>(pixel - margin) / static_cast<float>(size);
}

// Walls exclude their right and bottom edges. setPixel does not check its bounds, so walls must
// lie within the map and a marker's column must be at most size - 8.
bool writeFixtureCave(const std::string& path, const FixtureCave& cave)
{
    const auto side = static_cast<unsigned>(cave.size);
    sf::Image image;
    image.create(side, side, sf::Color::Transparent);
    const sf::Color rock(90, 70, 50, 255);
    for (const FixtureCave::Rect& wall : cave.walls) {
        for (int y = wall.top; y < wall.bottom; ++y) {
            for (int x = wall.left; x < wall.right; ++x)
                image.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), rock);
        }
    }
    // A marker is eight opaque grey pixels in a row, all three channels holding the code. Markers
    // are drawn after the walls, so they show even where a wall covers the spot.
    const auto marker = [&image](int column, int row, sf::Uint8 code) {
        for (int i = 0; i < 8; ++i)
            image.setPixel(static_cast<unsigned>(column + i), static_cast<unsigned>(row), sf::Color(code, code, code));
    };
    marker(cave.startColumn, cave.startRow, 136);
    marker(cave.exitColumn, cave.exitRow, 135);
    for (const FixtureCave::Marker& extra : cave.markers)
        marker(extra.column, extra.row, extra.code);
    return image.saveToFile(path);
}

bool readPicture(const std::string& path, Picture& picture)
{
    sf::Image image;
    if (!image.loadFromFile(path))
        return false;
    picture.width = image.getSize().x;
    picture.height = image.getSize().y;
    const std::uint8_t* pixels = image.getPixelsPtr();
    // Four bytes a pixel, red, green, blue and alpha, row by row from the top; the copy is needed
    // because the image's own memory goes when this returns.
    picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 4);
    return true;
}

// Counts a pixel once however many of its channels differ, alpha included. The right and bottom
// edges are excluded, and the rectangle must lie within the pictures, as it is not clipped. Sizes
// that differ give -1, which no real count can be.
long differingPixels(const Picture& a, const Picture& b, int left, int top, int right, int bottom)
{
    if (a.width != b.width || a.height != b.height) {
        ADD_FAILURE() << "pictures of different sizes";
        return -1;
    }
    long count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * a.width + static_cast<std::size_t>(x)) * 4;
            if (!std::equal(&a.pixels[at], &a.pixels[at] + 4, &b.pixels[at]))
                ++count;
        }
    }
    return count;
}
