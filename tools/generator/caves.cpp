#include "caves.h"

#include "cave_layout.h"
#include "cave_paint.h"
#include "game/numbers.h"
#include "plan/planned_run_file.h"
#include "plan/planner.h"

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace gen {

namespace {

struct CaveRecipe {
    CaveShapeParams shape;
    RockStyle style;
};

// From a gentle first cave with wide, forgiving passages to a tight seventh full of blocks.
// Cave 1 is the lesson: a small cave whose start lies in a long runway, rock above and below
// within the hook's reach, and whose way to the exit passes a pickup.
// Columns: seed; grid; passage radius, its variation and the wall roughness (pixels);
// extra loops; share of caverns; formations; blocks; pickups; gate radius; the runway's
// chambers and radius (pixels); the free drift from the start (passes); a pickup on the way.
constexpr int lessonFreeDrift = 6 * rules::passesPerSecond;
constexpr int freeDrift = 3 * rules::passesPerSecond;
const CaveRecipe recipes[] = {
    {{0x51C0FFEEu, 3, 3, 112.0f, 0.12f, 22.0f, 1, 0.15f, 10, 1, 2, 112.0f, 3, 84.0f, lessonFreeDrift, true},
        RockStyle::sandstone},
    {{0x2B0A7A11u, 4, 5, 100.0f, 0.12f, 20.0f, 2, 0.15f, 18, 3, 3, 100.0f, 2, 84.0f, 0}, RockStyle::moss},
    {{0x3C1CE333u, 5, 5, 90.0f, 0.12f, 17.0f, 2, 0.12f, 20, 5, 3, 92.0f, 3, 80.0f, freeDrift}, RockStyle::ice},
    {{0x4BA5A1F0u, 5, 6, 82.0f, 0.12f, 15.0f, 2, 0.12f, 20, 6, 3, 86.0f, 3, 76.0f, freeDrift}, RockStyle::basalt},
    {{0x5C4F5A1Du, 6, 6, 76.0f, 0.10f, 14.0f, 3, 0.1f, 22, 8, 4, 82.0f, 3, 72.0f, freeDrift}, RockStyle::crystal},
    {{0x6F1A3E77u, 6, 7, 70.0f, 0.10f, 12.0f, 3, 0.1f, 22, 10, 4, 82.0f, 3, 68.0f, freeDrift}, RockStyle::lava},
    {{0x70B51D1Au, 7, 7, 66.0f, 0.10f, 11.0f, 3, 0.1f, 24, 13, 5, 82.0f, 3, 64.0f, freeDrift}, RockStyle::obsidian},
};
constexpr int recipeCount = int(sizeof(recipes) / sizeof(recipes[0]));

// The normal map and the background are stored at half the map's resolution: the game
// decodes them at every level load, and their detail does not need more.
constexpr int detailSize = caveMapSize / 2;

bool saveImage(const std::string& path, int size, const std::vector<std::uint8_t>& pixels)
{
    sf::Image image;
    image.create(unsigned(size), unsigned(size), pixels.data());
    // The image library does not look at how its writes went: the file is read back, so
    // that a full disk or a file size limit shows as an image that is not whole.
    sf::Image written;
    if (!image.saveToFile(path) || !written.loadFromFile(path) || written.getSize() != image.getSize()
        || !std::equal(pixels.begin(), pixels.end(), written.getPixelsPtr())) {
        std::fprintf(stderr, "quillmoor-gen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writeRecipe(const std::string& folder, int index, const CaveRecipe& recipe)
{
    const CaveLayout layout = buildCaveLayout(recipe.shape);
    if (layout.routeClearance < leastRouteClearance) {
        std::fprintf(stderr,
            "quillmoor-gen: cave %d: the way from start to exit narrows to %.1f pixels (%.1f needed)\n", index + 1,
            double(layout.routeClearance), double(leastRouteClearance));
        return false;
    }
    if (!layout.startSaved) {
        std::fprintf(stderr,
            "quillmoor-gen: cave %d: no start from which the ship drifts %d passes and one click then saves it\n",
            index + 1, recipe.shape.leastFreeDrift);
        return false;
    }
    const CaveImages images = paintCave(layout, recipe.style, std::uint32_t(recipe.shape.seed), detailSize);
    const std::string base = folder + "/cave" + std::to_string(index + 1);
    return saveImage(base + "c.png", images.mapSize, images.map)
        && saveImage(base + "bt.png", images.detailSize, images.bump)
        && saveImage(base + ".png", images.detailSize, images.background);
}

// The recipe's variation for a cave whose runs ask too much of a newcomer: another seed,
// the same passages and blocks, so the caves keep their order from gentle to crowded.
CaveRecipe varied(int index, int attempt)
{
    CaveRecipe recipe = recipes[index];
    recipe.shape.seed ^= std::uint64_t(attempt) * 0x9E3779B97F4A7C15u;
    return recipe;
}

// How many other seeds a cave may take before the generator gives up on it.
constexpr int attemptsPerCave = 6;

// Plans both runs of the cave just written and, when every click of both has its window,
// writes them beside the map; false otherwise.
bool writeRuns(const std::string& folder, int index, int threads)
{
    const int number = index + 1;
    PlanScene scene;
    std::string error;
    if (!loadPlanScene(folder, number, scene, error)) {
        std::fprintf(stderr, "quillmoor-gen: cave %d: %s\n", number, error.c_str());
        return false;
    }
    for (const PlanEntry entry : {PlanEntry::title, PlanEntry::sign}) {
        PlanOptions options;
        options.entry = entry;
        options.threads = threads;
        options.leastWindow = leastWindowOf(number);
        const PlannedRun run = planRun(scene, options);
        if (!run.found || narrowestWindow(run) < options.leastWindow)
            return false;
        RunRecord record;
        const std::string map = folder + "/cave" + std::to_string(number) + "c.png";
        if (!runRecordOf(run, map, record, error)
            || !writeRunFile(folder + "/" + runFileName(number, entry), record, error)) {
            std::fprintf(stderr, "quillmoor-gen: cave %d: %s\n", number, error.c_str());
            return false;
        }
    }
    return true;
}

// A cave and its runs: the recipe first, then other seeds until the runs can be followed.
bool writeCaveWithRuns(const std::string& folder, int index, int threads)
{
    for (int attempt = 0; attempt < attemptsPerCave; ++attempt) {
        const CaveRecipe recipe = varied(index, attempt);
        if (!writeRecipe(folder, index, recipe))
            continue;
        if (writeRuns(folder, index, threads)) {
            if (attempt > 0)
                std::fprintf(stderr, "quillmoor-gen: cave %d takes seed %#llx, its run%s windows held\n", index + 1,
                    static_cast<unsigned long long>(recipe.shape.seed), "s'");
            return true;
        }
    }
    std::fprintf(stderr, "quillmoor-gen: cave %d: no seed gave runs whose every click has a window of %d passes\n",
        index + 1, leastWindowOf(index + 1));
    return false;
}

} // namespace

int leastWindowOf(int caveNumber)
{
    return caveNumber == 1 ? 9 : caveNumber <= 3 ? 7 : 5;
}

bool writeCaves(const std::string& folder)
{
    // The runs are played against the artwork: without it no cave could be kept.
    PlanScene probe;
    std::string error;
    if (!loadPlanScene(folder, 1, probe, error) && error.find("cave1c.png") == std::string::npos) {
        std::fprintf(stderr, "quillmoor-gen: the caves' runs need the artwork first: %s\n", error.c_str());
        return false;
    }
    // Workers take the caves in turn; each cave depends only on its recipe and its own
    // search, so the files are the same whichever finishes first and however many run.
    const int workers = std::max(2, std::min(recipeCount, int(std::thread::hardware_concurrency())));
    bool results[recipeCount] = {};
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next++; i < recipeCount; i = next++) {
            results[i] = writeCaveWithRuns(folder, i, 1);
        }
    };
    std::vector<std::thread> others;
    for (int w = 1; w < workers; ++w) {
        others.emplace_back(work);
    }
    work();
    for (std::thread& other : others) {
        other.join();
    }
    for (const bool ok : results) {
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool writeCave(const std::string& folder, int number)
{
    if (number < 1 || number > recipeCount) {
        return false;
    }
    // One cave alone: its search has the machine's threads to itself.
    return writeCaveWithRuns(folder, number - 1, std::max(1, int(std::thread::hardware_concurrency())));
}

} // namespace gen
