// How long the release guide takes in cave 1, with the game's own artwork: the future a click
// on the rope would make (played whole every pass while the rope holds; with the swing held
// on and a first share of the release stretch judged afresh each time, the most a pass on
// the rope costs), the drift kept from pass to pass, a swing held on pass after pass, and
// one pass of the rules on the CPU's answers. Medians over
// repetitions:
//   guide_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "game/contact_probe_cpu.h"
#include "game/guide.h"
#include "game/numbers.h"
#include "level/cave.h"
#include "level/image_decoder.h"
#include "level/map_parser.h"
#include "support/game_states.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

SolidMask maskOf(const std::string& name, Cave* objects = nullptr)
{
    DecodedImage image;
    if (!decodePngFile(std::string(QUILLMOOR_BUILD_DIR) + "/Resources/" + name + ".png", 16384, image))
        std::fprintf(stderr, "guide_bench: cannot read %s\n", name.c_str());
    if (objects)
        parseLevelMap(image.pixels.data(), image.width, image.height, *objects);
    return SolidMask(image.pixels.data(), image.width, image.height, rules::solidAlpha);
}

struct Scene {
    ContactArtwork artwork;
    SolidMask rock;
    Cave cave;
};

Scene& scene()
{
    static Scene loaded = [] {
        Scene s;
        s.artwork.ship = maskOf("ship6t");
        s.artwork.hook = maskOf("ship5t");
        s.artwork.blockHorizontal = maskOf("ship2t");
        s.artwork.blockVertical = maskOf("ship3at");
        s.artwork.pickup = maskOf("oneup");
        s.artwork.exit = maskOf("exit");
        s.rock = maskOf("cave1c", &s.cave);
        return s;
    }();
    return loaded;
}

// The ship at cave 1's start, drifting right along its runway, on a rope to the ceiling.
GameState onTheRunway()
{
    const Scene& s = scene();
    GameState state = states::onRope(s.cave.start, {s.cave.start.x, s.cave.start.y - 0.02f});
    state.cave = s.cave;
    state.shipVelX = 0.0008f;
    return state;
}

void clickOnTheRope(benchmark::State& bench)
{
    const Scene& s = scene();
    const GameState state = onTheRunway();
    ReleaseGuide guide;
    for (auto _ : bench) {
        ArtworkContactProbe probe(s.artwork, s.rock);
        const GuideFuture& future = guide.foresee(state, PointerPlace{400, 400}, probe);
        benchmark::DoNotOptimize(future.count);
    }
}
BENCHMARK(clickOnTheRope)->Unit(benchmark::kMicrosecond);

// The drift along the runway, a hundred passes of it, the guide looking ahead after each:
// the time per pass, the pass of the rules included.
void driftAlongTheRunway(benchmark::State& bench)
{
    const Scene& s = scene();
    GameState start = onTheRunway();
    start.hookActive = false;
    start.ropeLength = 0;
    FixtureCaves caves;
    constexpr int passes = 100;
    for (auto _ : bench) {
        GameState state = start;
        ReleaseGuide guide;
        for (int pass = 0; pass < passes; ++pass) {
            ArtworkContactProbe probe(s.artwork, s.rock);
            runPass(state, {}, probe, caves);
            const GuideFuture& future = guide.foresee(state, std::nullopt, probe);
            benchmark::DoNotOptimize(future.count);
        }
    }
    bench.SetItemsProcessed(bench.iterations() * passes);
}
BENCHMARK(driftAlongTheRunway)->Unit(benchmark::kMicrosecond);

// A swing held on with the pointer still, a hundred passes of it, the guide looking ahead
// after each as the game does: the click's future, the swing kept from pass to pass, and the
// release stretch judged a few candidates a pass. The time per pass, the rules included.
void swingHeldOnTheRope(benchmark::State& bench)
{
    const Scene& s = scene();
    const GameState start = onTheRunway();
    FixtureCaves caves;
    constexpr int passes = 100;
    for (auto _ : bench) {
        GameState state = start;
        ReleaseGuide guide;
        for (int pass = 0; pass < passes; ++pass) {
            ArtworkContactProbe probe(s.artwork, s.rock);
            runPass(state, {}, probe, caves);
            const GuideFuture& future = guide.foresee(state, PointerPlace{500, 300}, probe);
            benchmark::DoNotOptimize(future.count);
        }
    }
    bench.SetItemsProcessed(bench.iterations() * passes);
}
BENCHMARK(swingHeldOnTheRope)->Unit(benchmark::kMicrosecond);

void onePassOfTheRules(benchmark::State& bench)
{
    const Scene& s = scene();
    const GameState start = onTheRunway();
    FixtureCaves caves;
    for (auto _ : bench) {
        GameState state = start;
        ArtworkContactProbe probe(s.artwork, s.rock);
        const PassOutcome outcome = runPass(state, {}, probe, caves);
        benchmark::DoNotOptimize(outcome.contacts.touched);
    }
}
BENCHMARK(onePassOfTheRules)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
