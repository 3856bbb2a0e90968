// The screen editor's costs on the standard screen: one typed letter until the screen is drawn again (the goal is
// 16 ms, a frame), and undoing 100 steps (the goal is 50 ms). The screen is drawn as the window's view draws it, two
// pixels a dot, the letters as outlines; a font's glyphs cost the same.
#include <benchmark/benchmark.h>

#include "editing/edited_screen.h"
#include "tape/screen_preview.h"

namespace {

using namespace mikropic;

constexpr int kColumns = 78;
constexpr int kRows = 30;

// A screen of varied block codes, as a converted photo has.
EditedScreen convertedScreen() {
    Bytes codes;
    for (int i = 0; i < kColumns * kRows; ++i) {
        codes += static_cast<char>((i * 7 + i / kColumns) % 8 | ((i % 3) == 0 ? 0x10 : 0));
    }
    return EditedScreen(kColumns, kRows, codes);
}

void BM_TypedLetter(benchmark::State& state) {
    EditedScreen screen = convertedScreen();
    int letter = 0;
    for (auto _ : state) {
        const CellPosition cell{letter % kColumns, letter / kColumns % kRows};
        screen.typeText(cell, "Ж");
        const MemoryPicture drawn = RenderScreen(screen.codes(), kColumns, kRows, kNormalScreenMode, 2);
        benchmark::DoNotOptimize(drawn.pixel(0, 0));
        ++letter;
    }
}
BENCHMARK(BM_TypedLetter)->Unit(benchmark::kMillisecond);

// A hundred steps of every kind, then all of them undone and the screen drawn again.
void BM_UndoHundredSteps(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        EditedScreen screen = convertedScreen();
        for (int step = 0; step < 100; ++step) {
            switch (step % 4) {
                case 0:
                    screen.typeText({step % 60, step % kRows}, "МИКРОША");
                    break;
                case 1:
                    screen.invert({0, 0, kColumns, kRows});
                    break;
                case 2:
                    screen.move({step % 40, 2, 30, 20}, {step % 40 + 3, 5});
                    break;
                default:
                    screen.setBlockPixel(step, step % 50, true);
                    break;
            }
        }
        state.ResumeTiming();
        while (screen.undo()) {
        }
        const MemoryPicture drawn = RenderScreen(screen.codes(), kColumns, kRows, kNormalScreenMode, 2);
        benchmark::DoNotOptimize(drawn.pixel(0, 0));
    }
}
BENCHMARK(BM_UndoHundredSteps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
