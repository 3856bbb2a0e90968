// The window's screen on a 6000 x 4000 photo: the working copy made once when the picture opens, and what
// each change of a setting costs until the new screen is ready to show (the goal is 50 ms; the search dither,
// drawn off the interface thread and stopped by the next change, is measured for comparison).
#include <benchmark/benchmark.h>

#include <QImage>
#include <string>

#include "app/mikrosha_screen.h"
#include "app/screen_preview_worker.h"
#include "picture/qimage_picture.h"
#include "preparation/halftone.h"
#include "tape/display_programs.h"

namespace {

using namespace mikropic;

// Smooth shades with fine detail, as a photo has.
QImage photo() {
    QImage image(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = qRgb(x * 255 / image.width(), y * 255 / image.height(), (x ^ y) & 0xFF);
        }
    }
    return image;
}

void BM_WorkingCopyOnOpening(benchmark::State& state) {
    const QImage picture = photo();
    for (auto _ : state) {
        benchmark::DoNotOptimize(WorkingCopyOf(picture));
    }
}
BENCHMARK(BM_WorkingCopyOnOpening)->Unit(benchmark::kMillisecond);

// The method as scripts/bench reports it: the command line's name for it.
std::string methodName(const PreparationOptions& preparation) {
    return preparation.dither ? std::string(DitherMethodName(*preparation.dither)) : "threshold";
}

// One change: the copy prepared (fit to the standard screen, the method of the row), saved in memory by the
// job, drawn as the Mikrosha shows it and made an image for the window.
void BM_ScreenAfterAChange(benchmark::State& state) {
    const MemoryPicture copy = WorkingCopyOf(photo());
    const DisplayPrograms programs = DisplayProgramsFor(TapeSignal::Standard);
    SaveOptions options;
    options.StandardScreen = true;
    const auto method = static_cast<MethodChoice>(state.range(0));
    const PreparationChoice choice{SizeChoice::FitScreen, method, 128, false};
    state.SetLabel(methodName(PreparationFor(choice, options)));
    for (auto _ : state) {
        const PreparationOptions preparation = PreparationFor(choice, options);
        benchmark::DoNotOptimize(ImageFrom(MikroshaScreen(copy, preparation, options, programs, 1)));
    }
}
BENCHMARK(BM_ScreenAfterAChange)
    ->Arg(static_cast<int>(MethodChoice::Threshold))
    ->Arg(static_cast<int>(MethodChoice::Atkinson))
    ->Arg(static_cast<int>(MethodChoice::FloydSteinberg))
    ->Arg(static_cast<int>(MethodChoice::Ordered))
    ->Arg(static_cast<int>(MethodChoice::Search))
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
