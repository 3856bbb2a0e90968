// The preparation steps a front end redoes on every move of a control, on the standard screen's 128 × 50
// picture: goals of under 2 ms for tone, sharpening and error diffusion together, and under 50 ms for the
// search dither.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "core/memory_picture.h"
#include "preparation/picture_preparation.h"

namespace {

// A photograph-like resized picture: smooth shading, an edge and fine texture.
mikropic::MemoryPicture Resized() {
    mikropic::MemoryPicture picture(128, 50);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 128; ++x) {
            const double shade = 0.5 + 0.35 * std::sin(x / 9.0) * std::cos(y / 7.0) + (x > 80 ? 0.1 : -0.1);
            const auto level = static_cast<mikropic::Colour>(std::lround(std::clamp(shade, 0.0, 1.0) * 255));
            picture.setPixel(x, y, level << 16 | (level * 3 / 4) << 8 | level / 2);
        }
    }
    return picture;
}

void Prepare(benchmark::State& state, mikropic::DitherMethod method, bool tone) {
    const mikropic::MemoryPicture resized = Resized();
    mikropic::PreparationOptions options;
    options.resize = mikropic::ResizeMode::StandardScreen;
    options.dither = method;
    if (tone) {
        options.autoLevels = true;
        options.brightness = 10;
        options.contrast = 20;
        options.gamma = 1.2;
        options.sharpen = 1.0;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(mikropic::PrepareResized(resized, options));
    }
}

void ToneSharpenAndAtkinson(benchmark::State& state) {
    Prepare(state, mikropic::DitherMethod::Atkinson, true);
}
void ToneSharpenAndFloydSteinberg(benchmark::State& state) {
    Prepare(state, mikropic::DitherMethod::FloydSteinberg, true);
}
void SearchDither(benchmark::State& state) {
    Prepare(state, mikropic::DitherMethod::Search, false);
}

BENCHMARK(ToneSharpenAndAtkinson)->Unit(benchmark::kMillisecond);
BENCHMARK(ToneSharpenAndFloydSteinberg)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchDither)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
