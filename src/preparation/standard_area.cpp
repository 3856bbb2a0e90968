/*
 * Fits pictures to the standard screen's area, whose block pixels are not square. Shapes are
 * compared in square dots and lines, and the results are turned back into block pixels or source
 * pixels. StandardFitSize and StandardCanvas both choose their unit by fontGlyphs, so a fitted
 * picture and its canvas agree.
 */
#include "preparation/standard_area.h"

#include "preparation/area_resize.h"
#include "preparation/exact_scale.h"

namespace mikropic {

namespace {

int blockPixelLines(bool compressedLines) {
    return compressedLines ? kCompressedBlockPixelLines : kBlockPixelLines;
}

}  // namespace

PictureSize StandardFitSize(PictureSize picture, const PreparationOptions& options) {
    if (options.fontGlyphs) {
        // Dots are square, so the plain fit keeps the aspect; true lets a small picture grow to
        // the area.
        return FitInside(picture, StandardCanvas(options), true);
    }
    return StandardScreenFitSize(picture, options.pictureArea, options.compressedLines);
}

PictureSize StandardCanvas(const PreparationOptions& options) {
    if (options.fontGlyphs) {
        return StandardDotArea(ScreenModeOf(options), options.pictureArea);
    }
    return options.pictureArea;
}

PictureSize StandardDotArea(ScreenMode mode, PictureSize pictureArea) {
    // The picture cells: each cell holds 2 × 2 block pixels.
    return {pictureArea.width / 2 * kCellDots, pictureArea.height / 2 * mode.linesPerRow};
}

PictureSize StandardScreenFitSize(PictureSize picture, PictureSize pictureArea, bool compressLines) {
    // An empty picture returns early, before its sides become the denominators below.
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    const int lines = blockPixelLines(compressLines);
    // The scale in dots (and lines) per source pixel; a block pixel is kBlockPixelDots wide and lines high.
    const Ratio scale =
        Smaller({pictureArea.width * kBlockPixelDots, picture.width}, {pictureArea.height * lines, picture.height});
    // For 640 x 480 on 128 x 50 normal block pixels, the smaller scale is 250/480, which gives 111
    // x 50.
    return {ScaledSide(picture.width, scale, kBlockPixelDots), ScaledSide(picture.height, scale, lines)};
}

PictureRectangle StandardScreenFillRectangle(PictureSize picture, PictureSize pictureArea, bool compressLines) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    const std::int64_t areaDots = std::int64_t{pictureArea.width} * kBlockPixelDots;
    const std::int64_t areaLines = std::int64_t{pictureArea.height} * blockPixelLines(compressLines);
    // Cross-multiplying in 64 bits compares the aspects exactly. For 640 x 480 against 384 x 250,
    // 160000 is not above 184320, so the full width stays and the height becomes 417, starting at
    // row 31. The kept side never exceeds the picture's, so the offset is never negative.
    if (picture.width * areaLines > picture.height * areaDots) {
        const int width = ScaledSide(picture.height, {areaDots, areaLines}, 1);
        return {FloorHalf(picture.width - width), 0, width, picture.height};
    }
    const int height = ScaledSide(picture.width, {areaLines, areaDots}, 1);
    return {0, FloorHalf(picture.height - height), picture.width, height};
}

}  // namespace mikropic
