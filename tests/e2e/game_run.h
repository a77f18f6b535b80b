#pragma once

#include "support/temp_folder.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Playing the real game from a test: quillmoor-replay started as a child process with an
// input script, its trace read back, its screenshots compared, and Resources folders made
// of the build's own files with some replaced.

// Inline, so that both are set before any other namespace-scope value built from them.
inline const std::string buildDir = QUILLMOOR_BUILD_DIR;
inline const std::string sourceDir = QUILLMOOR_SOURCE_DIR;

// How long one run of a few hundred passes may take: a sanitizer build runs several
// times slower.
std::chrono::milliseconds runTimeout();

// Cave 1's first drift, left alone from a Play click on pass 45, ends on rock before this
// pass: the title rises and the scene slides in for 80 passes, and the cave gives the ship
// at least six seconds of free drift (ten as generated today) before its first rock.
constexpr long firstDriftCrashBefore = 720;

// The trace of one run: one row per loop pass, columns named as in the trace's header.
class Trace {
public:
    // False, with the reason in error, when the text is not a trace.
    bool parse(const std::string& text, std::string& error);

    std::size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }
    // The last pass that wrote a row.
    long lastFrame() const;

    // The value in column name of pass frame (from 1). Asking for a column or a pass the
    // trace does not have fails the test that asked and gives 0 or "".
    const std::string& text(long frame, const std::string& name) const;
    double number(long frame, const std::string& name) const;
    // Single precision, exactly as the game held it (the trace prints nine digits).
    float value(long frame, const std::string& name) const;
    long integer(long frame, const std::string& name) const;

    // The first pass from `from` on whose column name reads `wanted`; 0 when none does.
    long firstFrameWhere(const std::string& name, const std::string& wanted, long from = 1) const;

private:
    std::size_t column(const std::string& name) const;
    std::map<std::string, std::size_t> columns;
    std::vector<std::vector<std::string>> rows;
};

// One run of quillmoor-replay.
struct ReplayRequest {
    std::string script; // the input script's text
    // Run files to play with --run instead of the script, in order.
    std::vector<std::string> runs;
    long frames = 0; // 0: until the script or the game ends it
    std::vector<std::pair<long, std::string>> shots; // pass, file
    std::vector<std::string> extraArguments;
    // Further environment variables for the game.
    std::vector<std::pair<std::string, std::string>> environment;
    std::string workingDirectory = buildDir;
    std::string program = buildDir + "/quillmoor-replay";
    std::chrono::milliseconds timeout = runTimeout();
};

struct ReplayResult {
    int status = -1; // -1: did not end in time
    std::string errors; // standard error
    std::string output; // standard output
    Trace trace;
};

// Runs the game in folder's care: the script, trace and standard error are kept there, and
// XDG_DATA_HOME points at folder/data, so the progress file is folder/data/Quillmoor/gameData,
// and XDG_CONFIG_HOME at folder/config, where the settings file is read from.
// Runs paced by nothing (--no-limit): a pass's state does not depend on time.
ReplayResult runReplay(const TempFolder& folder, const ReplayRequest& request);

std::string progressFileIn(const TempFolder& folder);
// Writes the progress file the game will read in folder, its folders made as needed.
void writeProgress(const TempFolder& folder, const std::string& bytes);
// Writes the settings file the game will read in folder (its config folder).
void writeSettings(const TempFolder& folder, const std::string& text);

// What quillmoor-level reports for a map: start and exit (level units), and how many
// pickups and blocks it holds.
struct CaveLayout {
    float startX = 0, startY = 0;
    float exitX = 0, exitY = 0;
    long pickups = 0;
    long blocks = 0;
};
bool readCaveLayout(const std::string& mapPath, CaveLayout& layout, std::string& error);

// folder/Resources, each file a link to the build's own; returns its path. Replace a file
// only through replaceResource, which removes the link first, so that nothing is ever
// written into the build's Resources.
std::string linkResources(const TempFolder& folder);
// Removes folder/Resources/name (link or file) and returns its path, free to be written.
std::string replaceResource(const TempFolder& folder, const std::string& name);
// The names of the build's resource files, sorted (dot files left out).
std::vector<std::string> resourceNames();

// A small cave map in the game's marker language, written as a PNG: open (transparent)
// except where wall rectangles are painted, with start and exit markers.
struct FixtureCave {
    int size = 512;
    struct Rect {
        int left, top, right, bottom; // pixels, right and bottom exclusive
    };
    std::vector<Rect> walls;
    int startColumn = 0, startRow = 0;
    int exitColumn = 0, exitRow = 0;
    // Further markers, such as pickups and blocks: a code of level/map_parser.h at the
    // first pixel of its run.
    struct Marker {
        int column, row;
        std::uint8_t code;
    };
    std::vector<Marker> markers;
};
bool writeFixtureCave(const std::string& path, const FixtureCave& cave);
// A level position as the map parser gives it for a pixel of a square map of side size.
float levelCoordinate(int pixel, int size);

// An image read back, 4 bytes a pixel, rows from the top.
struct Picture {
    unsigned width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};
bool readPicture(const std::string& path, Picture& picture);
// How many pixels of the box (window pixels, right and bottom exclusive) differ between
// two pictures of the same size.
long differingPixels(const Picture& a, const Picture& b, int left, int top, int right, int bottom);
