// What the sound effects cost the game: starting one on a voice, which a pass does for each
// of its sounds, and reading every sound's file, which the start-up does once. On the
// audio library's null output, which mixes like a sound card. Medians over repetitions:
//   effect_voices_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include "game/sound_names.h"
#include "platform/effect_voices.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

const bool nullOutputChosen = setenv("ALSOFT_DRIVERS", "null", 1) == 0;
const std::string resources = std::string(QUILLMOOR_BUILD_DIR) + "/Resources/";

void loadAll(EffectVoices& voices)
{
    for (int sound = 0; sound < soundCount; ++sound)
        voices.load(sound, resources + soundNames[sound] + ".wav");
}

// Every voice kept busy, so that most starts take a voice from a sound still playing: the
// dearer case.
void startASound(benchmark::State& state)
{
    EffectVoices voices(soundCount);
    loadAll(voices);
    if (!nullOutputChosen || !voices.hasDevice() || !voices.isLoaded(0)) {
        state.SkipWithError("no audio output");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        voices.play(i % soundCount, static_cast<float>(i % 21 - 10) / 10, 1);
        ++i;
    }
}
BENCHMARK(startASound);

void loadEverySound(benchmark::State& state)
{
    for (auto _ : state) {
        EffectVoices voices(soundCount);
        loadAll(voices);
        benchmark::DoNotOptimize(voices.isLoaded(soundCount - 1));
    }
}
BENCHMARK(loadEverySound)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
