// How long reading a cave takes: parsing a 2048 by 2048 map against decoding its PNG, the
// step that precedes every parse. Medians over repetitions:
//   map_parser_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "level/cave.h"
#include "level/map_parser.h"

#include <SFML/Graphics/Image.hpp>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times parseLevelMap on two generated maps and the decoding of a PNG made from the first. The
// benchmark functions receive only a State, so they take their input from the file-level
// variables, which main fills before it runs them. Parsing changes its buffer, so parse works on a
// copy renewed outside the timed part.
constexpr int caveSize = 2048;

std::vector<std::uint8_t> caveMap;
std::vector<std::uint8_t> blockMap;
std::string cavePngPath;

// Unsigned overflow wraps, so the result is well defined and depends on x and y alone: every run
// paints the same grain.
std::uint32_t hash(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

void setPixel(std::vector<std::uint8_t>& pixels, int column, int row, std::uint8_t r, std::uint8_t g, std::uint8_t b,
    std::uint8_t a)
{
    // Widened before multiplying; column 1 of row 1 starts at byte (2048 + 1) * 4 = 8196. Nothing
    // checks the range.
    const std::size_t at = (static_cast<std::size_t>(row) * caveSize + static_cast<std::size_t>(column)) * 4;
    pixels[at] = r;
    pixels[at + 1] = g;
    pixels[at + 2] = b;
    pixels[at + 3] = a;
}

// A cave as an artist would paint one: rounded rock with grainy colour, transparent open
// space, a start, an exit, 40 pickups and 16 blocks marked in the open.
std::vector<std::uint8_t> makeCave()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(caveSize) * caveSize * 4, 0);
    for (int row = 0; row < caveSize; ++row) {
        for (int column = 0; column < caveSize; ++column) {
            const double x = column;
            const double y = row;
            // The amplitudes add up to 1.75, so the field lies within -1.75 to 1.75, and values
            // below 0.35 become open space.
            const double field = std::sin(x * 0.004) * std::cos(y * 0.005) + 0.5 * std::sin((x + y) * 0.011)
                + 0.25 * std::sin(x * 0.031 - y * 0.027);
            const bool border = column < 64 || row < 64 || column >= caveSize - 64 || row >= caveSize - 64;
            if (!border && field < 0.35)
                continue;
            // Each channel adds 0 to 31: red is 100 to 131, green 78 to 109, blue 55 to 86. Blue
            // stays below red, so no rock pixel is a grey that could pass for a marker.
            const std::uint32_t grain = hash(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
            setPixel(pixels, column, row, static_cast<std::uint8_t>(100 + (grain & 31)),
                static_cast<std::uint8_t>(78 + ((grain >> 5) & 31)),
                static_cast<std::uint8_t>(55 + ((grain >> 10) & 31)), 255);
        }
    }
    auto mark = [&pixels](int column, int row, std::uint8_t code) {
        for (int i = 0; i < markerRunLength; ++i)
            setPixel(pixels, column + i, row, code, code, code, 255);
    };
    mark(300, 300, markerStart);
    mark(1700, 1700, markerExit);
    for (int i = 0; i < 40; ++i)
        mark(100 + (i % 8) * 230, 150 + (i / 8) * 340, markerPickup);
    // Counts on the four block codes being consecutive from markerVerticalDown on.
    for (int i = 0; i < 16; ++i)
        mark(180 + (i % 4) * 450, 260 + (i / 4) * 420, static_cast<std::uint8_t>(markerVerticalDown + i % 4));
    return pixels;
}

// The worst a map can do: every pixel a block marker, every scan across open space.
std::vector<std::uint8_t> makeBlockMap()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(caveSize) * caveSize * 4, markerHorizontalRight);
    // The fill also put the grey into alpha, but only opaque pixels count as markers.
    for (std::size_t at = 3; at < pixels.size(); at += 4)
        pixels[at] = 255;
    return pixels;
}

void parse(benchmark::State& state, const std::vector<std::uint8_t>& source)
{
    std::vector<std::uint8_t> pixels;
    Cave cave;
    for (auto _ : state) {
        // The previous iteration erased the markers, so a reused buffer would time a map without
        // any.
        state.PauseTiming();
        pixels = source;
        state.ResumeTiming();
        parseLevelMap(pixels.data(), caveSize, caveSize, cave);
        benchmark::DoNotOptimize(cave.blockCount);
        benchmark::ClobberMemory();
    }
    // Items are pixels, so the reported rate is pixels per second.
    state.SetItemsProcessed(state.iterations() * caveSize * caveSize);
}

void parseCaveMap(benchmark::State& state)
{
    parse(state, caveMap);
}

void parseMapFullOfBlocks(benchmark::State& state)
{
    parse(state, blockMap);
}

// Each iteration opens the file again, so the time includes reading it as well as decoding.
void decodeCavePng(benchmark::State& state)
{
    for (auto _ : state) {
        sf::Image image;
        if (!image.loadFromFile(cavePngPath)) {
            state.SkipWithError("the cave image cannot be decoded");
            break;
        }
        benchmark::DoNotOptimize(image.getPixelsPtr());
    }
}

} // namespace

BENCHMARK(parseCaveMap)->Unit(benchmark::kMillisecond);
BENCHMARK(parseMapFullOfBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(decodeCavePng)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Initialize takes the benchmark flags out of argv; whatever remains is reported and ends the
    // run before the maps are built.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    caveMap = makeCave();
    blockMap = makeBlockMap();
    // The process id keeps runs at the same time from sharing, and removing, one file.
    cavePngPath
        = (std::filesystem::temp_directory_path() / ("quillmoor_bench_cave_" + std::to_string(getpid()) + ".png"))
              .string();
    sf::Image image;
    image.create(caveSize, caveSize, caveMap.data());
    if (!image.saveToFile(cavePngPath))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only now can the file go, since decodeCavePng reads it in every iteration.
    std::filesystem::remove(cavePngPath);
    return 0;
}
