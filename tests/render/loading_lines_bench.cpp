#include "app/game_window.h"
#include "render/status_text.h"

#include <GL/glew.h>
#include <SFML/Graphics/RenderWindow.hpp>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

// What the loading sequence's 23 progress lines cost on their own, in the game's own
// window: each is shown with a presentation, which the 45 frames per second limit would
// pace (which is why the game paces its frames only after the start-up).

namespace {

void paintProgressLines(benchmark::State& state, bool limitFrameRate)
{
    const std::unique_ptr<sf::RenderWindow> window = openGameWindow(probeDriver(), gameWindowWidth, gameWindowHeight);
    if (limitFrameRate)
        window->setFramerateLimit(45);
    for (auto _ : state) {
        for (int step = 1; step <= 23; ++step)
            paintTextLine(*window, "Loading game data " + std::to_string(step) + "(23)", TextPlacement::centre);
        glFinish();
    }
}

void twentyThreeLinesAt45Fps(benchmark::State& state)
{
    paintProgressLines(state, true);
}

void twentyThreeLinesUnlimited(benchmark::State& state)
{
    paintProgressLines(state, false);
}

} // namespace

BENCHMARK(twentyThreeLinesAt45Fps)->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(5)->UseRealTime();
BENCHMARK(twentyThreeLinesUnlimited)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(5)->UseRealTime();

BENCHMARK_MAIN();
