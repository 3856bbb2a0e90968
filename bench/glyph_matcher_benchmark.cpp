// The glyph matcher over the standard screen's picture area (64 × 25 cells, 384 × 250 dots in the normal
// display, 384 × 200 in the compressed one), and the glyph search that refines its choice. The goals: the
// matcher under 10 ms a screen, the matcher and the search together under 200 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "core/memory_picture.h"
#include "glyphs/glyph_matcher.h"
#include "glyphs/glyph_search.h"
#include "preparation/picture_preparation.h"

namespace {

using namespace mikropic;

// A font with the block characters at their codes and 112 other glyphs of random dots: every code a distinct
// glyph, the most candidates a font can give the matcher.
const MikroshaFont& RandomFont() {
    static const MikroshaFont font = [] {
        std::mt19937 random(2026);
        Bytes file;
        for (int code = 0; code < 2 * kGlyphCodes; ++code) {
            const GlyphLines block = BlockGlyph(static_cast<std::uint8_t>(code));
            for (int line = 0; line < kGlyphLines; ++line) {
                const bool isBlock = code < kGlyphCodes && IsBlockCode(static_cast<std::uint8_t>(code));
                const auto dots = isBlock ? block[static_cast<std::size_t>(line)] : random() & 0x3F;
                file += static_cast<char>(0xC0 | (~dots & 0x3F));
            }
        }
        return MikroshaFont::fromFile(file);
    }();
    return font;
}

// A photograph's stand-in: a smooth gradient in colour with fine noise over it.
MemoryPicture PhotoLike(PictureSize size) {
    MemoryPicture picture(size.width, size.height);
    std::mt19937 random(12);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const auto noise = static_cast<int>(random() % 48);
            const auto red = static_cast<Colour>((x * 200 / size.width + noise) & 0xFF);
            const auto green = static_cast<Colour>((y * 220 / size.height + noise) & 0xFF);
            const auto blue = static_cast<Colour>(((x + y) / 3 + noise) & 0xFF);
            picture.setPixel(x, y, red << 16 | green << 8 | blue);
        }
    }
    return picture;
}

void MatchStandardScreen(benchmark::State& state, ScreenMode mode) {
    const GlyphMatcher matcher(RandomFont(), mode);
    const MemoryPicture picture =
        PhotoLike(StandardDotArea(mode, mikropic::Machine(mikropic::kDefaultMachine).pictureArea()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(matcher.match(picture));
    }
}

void BM_MatchNormalScreen(benchmark::State& state) {
    MatchStandardScreen(state, kNormalScreenMode);
}
BENCHMARK(BM_MatchNormalScreen)->Unit(benchmark::kMillisecond);

void BM_MatchCompressedScreen(benchmark::State& state) {
    MatchStandardScreen(state, kCompressedScreenMode);
}
BENCHMARK(BM_MatchCompressedScreen)->Unit(benchmark::kMillisecond);

void SearchStandardScreen(benchmark::State& state, ScreenMode mode) {
    const GlyphMatcher matcher(RandomFont(), mode);
    const GlyphSearch search(RandomFont(), mode);
    const MemoryPicture picture =
        PhotoLike(StandardDotArea(mode, mikropic::Machine(mikropic::kDefaultMachine).pictureArea()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.refine(picture, matcher.match(picture)));
    }
}

void BM_SearchNormalScreen(benchmark::State& state) {
    SearchStandardScreen(state, kNormalScreenMode);
}
BENCHMARK(BM_SearchNormalScreen)->Unit(benchmark::kMillisecond);

void BM_SearchCompressedScreen(benchmark::State& state) {
    SearchStandardScreen(state, kCompressedScreenMode);
}
BENCHMARK(BM_SearchCompressedScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
