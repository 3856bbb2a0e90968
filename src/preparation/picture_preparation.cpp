#include "preparation/picture_preparation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/grey_picture.h"
#include "preparation/linear_light.h"
#include "preparation/tone.h"

namespace mikropic {

namespace {

// Where the picture lands on the cells: centred on the standard screen, from the first cell otherwise.
ScreenPlacement placementOf(PictureSize picture, const PreparationOptions& options) {
    ScreenPlacement placement;
    placement.mode = ScreenModeOf(options);
    if (IsOnStandardScreen(options)) {
        placement.startsInRightHalf = FloorHalf(options.pictureArea.width - picture.width) % 2 != 0;
        placement.startsInBottomHalf = FloorHalf(options.pictureArea.height - picture.height) % 2 != 0;
    }
    return placement;
}

// Each pixel's luminance as an sRGB code on the scale 0..1.
RowSource codedLuminanceRows(PixelRows picture) {
    return [picture, y = 0](float* row) mutable {
        const std::uint32_t* pixels = picture.row(y++);
        for (int x = 0; x < picture.width; ++x) {
            row[x] = CodedFromLinear(LinearLuminance(pixels[x] & kWhite));
        }
    };
}

// The coded luminance after the tone controls and the sharpening, row by row; auto levels reads the picture
// (and evens out its light) twice more before the first row.
RowSource tonedRows(PixelRows picture, const PreparationOptions& options) {
    const int width = picture.width;
    const int height = picture.height;
    const auto evened = [picture, &options, width, height] {
        RowSource rows = codedLuminanceRows(picture);
        return options.evenLight ? EvenedOutRows(width, height, std::move(rows)) : rows;
    };
    RowSource rows = evened();
    std::optional<LevelsRange> levels;
    if (options.autoLevels) {
        levels = AutoLevelsRange(width, height, evened);
    }
    const ToneCurve curve(levels, options.brightness, options.contrast, options.gamma);
    if (!curve.changesNothing()) {
        rows = [rows = std::move(rows), curve, width](float* row) {
            rows(row);
            std::transform(row, row + width, row, curve);
        };
    }
    if (options.sharpen != 0.0) {
        rows = SharpenedRows(width, height, std::move(rows), options.sharpen);
    }
    return rows;
}

constexpr std::uint8_t kLitCode = kLargestCode;
constexpr std::uint8_t kDarkCode = 0;

// The picture's tone step, threshold or dither, and the rest of the steps after the resize, for options that ask
// for its luminance.
GreyPicture greyFromResized(PixelRows resized, const PreparationOptions& options, StopToken stop) {
    const int width = resized.width;
    const int height = resized.height;
    RowSource coded = tonedRows(resized, options);
    GreyPicture prepared(width, height);
    std::vector<std::uint8_t>& codes = prepared.codes();
    if (options.dither && !SearchesGlyphs(options)) {
        const RowSource linear = [&coded, width](float* row) {
            coded(row);
            std::transform(row, row + width, row, LinearFromCoded);
        };
        const std::vector<bool> lit = DitheredBits(width, height, linear, *options.dither,
                                                   placementOf({width, height}, options), std::move(stop));
        std::transform(lit.begin(), lit.end(), codes.begin(), [](bool on) { return on ? kLitCode : kDarkCode; });
    } else {
        std::vector<float> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            coded(row.data());
            auto* line = codes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (const float value : row) {
                *line++ = options.threshold ? (IsLitByThreshold(value, *options.threshold) ? kLitCode : kDarkCode)
                                            : static_cast<std::uint8_t>(std::lround(value * kLargestCode));
            }
        }
    }
    if (options.invert) {
        for (std::uint8_t& code : codes) {
            code = static_cast<std::uint8_t>(kLargestCode - code);
        }
    }
    if (IsOnStandardScreen(options)) {
        const PictureSize canvas = StandardCanvas(options);
        GreyPicture centred(canvas.width, canvas.height, static_cast<std::uint8_t>(options.border & 0xFF));
        PaintCentred(prepared, centred);
        return centred;
    }
    return prepared;
}

MemoryPicture colourPicture(const GreyPicture& grey) {
    std::vector<Colour> colours(grey.codes().size());
    std::transform(grey.codes().begin(), grey.codes().end(), colours.begin(),
                   [](std::uint8_t code) { return Colour{code} * 0x010101; });
    return MemoryPicture(grey.width(), grey.height(), std::move(colours));
}

}  // namespace

MemoryPicture Invert(const MemoryPicture& picture) {
    MemoryPicture result(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            result.setPixel(x, y, ~picture.pixel(x, y) & kWhite);
        }
    }
    return result;
}

MemoryPicture ResizeForPreparation(const MemoryPicture& picture, const PreparationOptions& options) {
    if (options.resize == ResizeMode::None && !options.crop) {
        return picture;
    }
    return ResizeForPreparation(picture.rows(), options);
}

namespace {

// The resize of the part used, in that part's own pixels.
ResizeStep uncroppedResizeStep(PictureSize picture, const PreparationOptions& options) {
    const PictureRectangle whole{0, 0, picture.width, picture.height};
    switch (options.resize) {
        case ResizeMode::FitInside:
            return {whole, FitInside(picture, options.bounds, options.upscale), true};
        case ResizeMode::StandardScreen:
            return {whole, StandardFitSize(picture, options), true};
        case ResizeMode::StandardScreenFill:
            return {StandardScreenFillRectangle(picture, options.pictureArea, options.compressedLines),
                    StandardCanvas(options), true};
        case ResizeMode::None:
            break;
    }
    return {whole, picture, false};
}

}  // namespace

ResizeStep ResizeStepFor(PictureSize picture, const PreparationOptions& options) {
    const PictureRectangle part = CroppedPart(picture, options);
    ResizeStep step = uncroppedResizeStep({part.width, part.height}, options);
    step.region.left += part.left;
    step.region.top += part.top;
    return step;
}

MemoryPicture ResizeForPreparation(PixelRows picture, const PreparationOptions& options) {
    return Resized(picture, ResizeStepFor({picture.width, picture.height}, options));
}

GreyPlane TonedLuminance(const MemoryPicture& resized, const PreparationOptions& options) {
    return PlaneOf(resized.width(), resized.height(), tonedRows(resized.rows(), options));
}

PictureSize PreparedSize(PictureSize whole, const PreparationOptions& options) {
    const PictureRectangle part = CroppedPart(whole, options);
    const PictureSize picture{part.width, part.height};
    switch (options.resize) {
        case ResizeMode::FitInside:
            return FitInside(picture, options.bounds, options.upscale);
        case ResizeMode::StandardScreen:
        case ResizeMode::StandardScreenFill:
            return StandardCanvas(options);
        case ResizeMode::None:
            break;
    }
    return picture;
}

GreyPicture PrepareGreyPicture(PixelRows picture, const PreparationOptions& options, StopToken stop) {
    RequireSearchable(PreparedSize({picture.width, picture.height}, options), options);
    if (options.resize == ResizeMode::None && !options.crop) {
        return greyFromResized(picture, options, std::move(stop));
    }
    const MemoryPicture resized = ResizeForPreparation(picture, options);
    return greyFromResized(resized.rows(), options, std::move(stop));
}

MemoryPicture PrepareResized(const MemoryPicture& resized, const PreparationOptions& options, StopToken stop) {
    RequireSearchable({resized.width(), resized.height()}, options);
    if (PreparesGrey(options)) {
        return colourPicture(greyFromResized(resized.rows(), options, std::move(stop)));
    }
    MemoryPicture prepared = resized;
    if (options.invert) {
        prepared = Invert(prepared);
    }
    if (IsOnStandardScreen(options)) {
        prepared = CentreOnCanvas(prepared, StandardCanvas(options), options.border);
    }
    return prepared;
}

MemoryPicture PreparePicture(const MemoryPicture& picture, const PreparationOptions& options, StopToken stop) {
    return PrepareResized(ResizeForPreparation(picture, options), options, std::move(stop));
}

}  // namespace mikropic
