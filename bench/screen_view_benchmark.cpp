// The window's screen on a 6000 x 4000 JPEG photo: the JPEG read reduced for the fit to the screen, once while
// the reduction stays, and what each change of a setting costs until the new screen is ready to show (the goal is
// 50 ms; the search dither, drawn off the interface thread and stopped by the next change, is measured for
// comparison). The same change on the photo read whole, as a PNG is, is measured for comparison too.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QTemporaryDir>
#include <string>

#include "app/screen_view.h"
#include "conversion/variants.h"
#include "picture/picture_loader.h"
#include "picture/qimage_picture.h"
#include "preparation/halftone.h"
#include "settings/chosen_preparation.h"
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

SaveOptions standardScreen() {
    SaveOptions options;
    options.standardScreen = true;
    return options;
}

// The photo as a JPEG file, written once for all the benchmarks.
class PhotoFile {
  public:
    PhotoFile() {
        if (!m_folder.isValid() || !photo().save(path(), "JPG", 90)) {
            qFatal("cannot write the photo");
        }
    }
    QString path() const { return m_folder.filePath(QStringLiteral("photo.jpg")); }

  private:
    QTemporaryDir m_folder;
};

const PhotoFile& photoFile() {
    static const PhotoFile file;
    return file;
}

// The photo as the window reads it for the fit to the screen.
QImage reducedReading() {
    const PreparationOptions fit = PreparationFor({.size = SizeChoice::FitScreen}, standardScreen());
    return LoadAnyPicture(photoFile().path(), ReadingReductionFor(fit));
}

void BM_ReducedReading(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(reducedReading());
    }
}
BENCHMARK(BM_ReducedReading)->Unit(benchmark::kMillisecond);

// The method as scripts/measure/bench reports it: the command line's name for it.
std::string methodName(const PreparationOptions& preparation) {
    return preparation.dither ? std::string(DitherMethodName(*preparation.dither)) : "threshold";
}

// One change: the picture converted as Ok converts it (fit to the standard screen, the method of the row), drawn
// as the Mikrosha shows it and made an image for the window.
void screenAfterAChange(benchmark::State& state, const QImage& picture) {
    const SaveOptions options = standardScreen();
    const auto method = static_cast<MethodChoice>(state.range(0));
    const PreparationChoice choice{SizeChoice::FitScreen, method, 128, false};
    state.SetLabel(methodName(PreparationFor(choice, options)));
    for (auto _ : state) {
        const ConvertSettings settings{.options = options, .preparation = PreparationFor(choice, options)};
        QImagePicture converted(picture);
        benchmark::DoNotOptimize(ImageFrom(ScreenView(converted, settings, 1)));
    }
}

void BM_ScreenAfterAChange(benchmark::State& state) {
    screenAfterAChange(state, reducedReading());
}

void BM_ScreenAfterAChangeReadWhole(benchmark::State& state) {
    screenAfterAChange(state, photo());
}

BENCHMARK(BM_ScreenAfterAChange)
    ->Arg(static_cast<int>(MethodChoice::Threshold))
    ->Arg(static_cast<int>(MethodChoice::Atkinson))
    ->Arg(static_cast<int>(MethodChoice::FloydSteinberg))
    ->Arg(static_cast<int>(MethodChoice::Ordered))
    ->Arg(static_cast<int>(MethodChoice::Search))
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenAfterAChangeReadWhole)
    ->Arg(static_cast<int>(MethodChoice::Threshold))
    ->Arg(static_cast<int>(MethodChoice::Atkinson))
    ->Unit(benchmark::kMillisecond);

// The six variants of the photo for the standard screen, from the file to the six screens drawn: the JPEG read
// reduced for their fit once, then converted six times from one resize (the goal is 500 ms).
void BM_SixVariants(benchmark::State& state) {
    ConvertSettings user;
    user.options = standardScreen();
    const std::vector<Variant> variants = VariantsFor(user);
    // Made before the timing: the photo is written once, on first use.
    const auto& photo = photoFile();
    for (auto _ : state) {
        QImagePicture picture(LoadAnyPicture(photo.path(), ReadingReductionFor(variants.front().settings)));
        for (const VariantConversion& each : ConvertVariants(picture, variants)) {
            benchmark::DoNotOptimize(RenderScreenPreview(each.conversion.tapeImage, 1));
        }
    }
}
BENCHMARK(BM_SixVariants)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
