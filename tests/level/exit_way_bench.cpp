// How long the way to the exit takes: measured over each real cave's decoded map as the
// loading's worker would measure it, and the needle's aim asked from open places of the
// cave, as a pass would ask it. Medians over repetitions:
//   exit_way_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "game/cues.h"
#include "level/cave.h"
#include "level/exit_way.h"
#include "level/image_decoder.h"
#include "level/map_parser.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int caves = 7;
constexpr int aimPlaces = 1024;

struct MeasuredCave {
    DecodedImage map;
    Cave objects;
    ExitWay way;
    std::vector<LevelPoint> places;
};

std::vector<MeasuredCave> loaded(caves);

// The cave's map as the loading holds it: decoded, its markers erased by the parse.
bool load(int number, MeasuredCave& cave)
{
    const std::string path = std::string(QUILLMOOR_BUILD_DIR) + "/Resources/cave" + std::to_string(number) + "c.png";
    if (!decodePngFile(path, 16384, cave.map))
        return false;
    parseLevelMap(cave.map.pixels.data(), cave.map.width, cave.map.height, cave.objects);
    cave.way = ExitWay::find(cave.map, cave.objects.exit, cues::wayRules);
    // Places the way reaches, anywhere in the cave.
    std::mt19937 random(static_cast<std::uint32_t>(number));
    std::uniform_real_distribution<float> coordinate(-0.125f, 0.875f);
    while (cave.places.size() < aimPlaces) {
        const LevelPoint place{coordinate(random), coordinate(random)};
        if (cave.way.distanceAt(place) >= 0)
            cave.places.push_back(place);
    }
    return true;
}

void findWay(benchmark::State& state)
{
    const MeasuredCave& cave = loaded[static_cast<std::size_t>(state.range(0) - 1)];
    for (auto _ : state) {
        ExitWay way = ExitWay::find(cave.map, cave.objects.exit, cues::wayRules);
        benchmark::DoNotOptimize(way);
    }
    state.SetItemsProcessed(state.iterations() * cave.map.width * cave.map.height);
}

void aimNeedle(benchmark::State& state)
{
    const MeasuredCave& cave = loaded[static_cast<std::size_t>(state.range(0) - 1)];
    std::size_t next = 0;
    for (auto _ : state) {
        const NeedleAngle angle = cave.way.needleFrom(cave.places[next]);
        benchmark::DoNotOptimize(angle);
        next = (next + 1) % cave.places.size();
    }
}

} // namespace

BENCHMARK(findWay)->DenseRange(1, caves)->Unit(benchmark::kMillisecond);
BENCHMARK(aimNeedle)->DenseRange(1, caves)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (int number = 1; number <= caves; ++number) {
        if (!load(number, loaded[static_cast<std::size_t>(number - 1)])) {
            std::fprintf(stderr, "exit_way_bench: cave %d cannot be read from the build's Resources\n", number);
            return 1;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
