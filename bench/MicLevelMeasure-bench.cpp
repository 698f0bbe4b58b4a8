#include "widgets/audio/MicLevelMeter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// One block of the input tap measured: the work done on the audio thread for every block.
void BM_MicLevelMeasure(benchmark::State& state) {
    std::vector<float> block(platform::AudioInputTap::blockFrames);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = 0.1f * std::sin(float(i) * 0.0627f);
    for (auto _ : state)
        benchmark::DoNotOptimize(quayline::MicLevelMeter::measure(block.data(), block.size()));
}
BENCHMARK(BM_MicLevelMeasure);

} // namespace

BENCHMARK_MAIN();
