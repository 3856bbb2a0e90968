// EncodeScreenBlock against the fastest plain loop that computes the same codes from a bare buffer, so that
// the cost of reading pixels through the picture interface shows as a ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/cell_encoder.h"
#include "core/memory_picture.h"

namespace {

// Times three ways to pack one 4096 x 4096 picture into a byte per 2 x 2 block: a plain loop over
// the colour buffer, and EncodeScreenBlock given the picture by its own type and then by a Picture
// reference. All three read the picture that Picture() keeps, and all report through
// SetPixelsProcessed, so their rows can be compared directly.
constexpr int kSide = 4096;

// Random black and white pixels, so that no branch predictor learns the picture.
const mikropic::MemoryPicture& Picture() {
    // Built on the first call and then shared; the benchmarks ask for it before their timing
    // loops, so filling it is not timed.
    static const mikropic::MemoryPicture picture = [] {
        mikropic::MemoryPicture made(kSide, kSide);
        // The fixed seed gives the same pixels on every run.
        std::mt19937 random(2026);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                made.setPixel(x, y, (random() & 1) != 0 ? mikropic::kWhite : mikropic::kBlack);
            }
        }
        return made;
    }();
    return picture;
}

std::string PlainLoop(const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::string block;
    block.reserve(static_cast<std::size_t>(width / 2) * static_cast<std::size_t>(height / 2));
    // Width and height must be even: column x + 1 and the row below are read without a bounds
    // test.
    for (int y = 0; y < height; y += 2) {
        const std::uint32_t* top = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        const std::uint32_t* bottom = top + width;
        for (int x = 0; x < width; x += 2) {
            // The weights skip 0x08: a block lit only in its left column gives 0x01 + 0x10 = 0x11,
            // a full one 0x17.
            block += static_cast<char>((top[x] != 0 ? 0x01 : 0) | (top[x + 1] != 0 ? 0x02 : 0) |
                                       (bottom[x + 1] != 0 ? 0x04 : 0) | (bottom[x] != 0 ? 0x10 : 0));
        }
    }
    return block;
}

void SetPixelsProcessed(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSide) * kSide);
    // kIsRate divides the pixel total by the elapsed time and kInvert turns the quotient over,
    // which leaves time per pixel.
    state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSide * kSide,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void EncodeThroughConcretePicture(benchmark::State& state) {
    const mikropic::MemoryPicture& picture = Picture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mikropic::EncodeScreenBlock(picture, kSide, kSide, {}));
    }
    SetPixelsProcessed(state);
}

void EncodeThroughAbstractPicture(benchmark::State& state) {
    const mikropic::Picture& picture = Picture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mikropic::EncodeScreenBlock(picture, kSide, kSide, {}));
    }
    SetPixelsProcessed(state);
}

void PlainLoopOverBuffer(benchmark::State& state) {
    const std::vector<std::uint32_t>& pixels = Picture().colours();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlainLoop(pixels, kSide, kSide));
    }
    SetPixelsProcessed(state);
}

}  // namespace

BENCHMARK(PlainLoopOverBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeThroughConcretePicture)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeThroughAbstractPicture)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
