/*
 * Chooses how far a picture may be shrunk while it is read, by comparing the source area a resize
 * covers with the size it makes. ReadingReductionFor wraps that choice for loaders, which learn
 * the picture's size only later.
 */
#include "preparation/reading_reduction.h"

#include "preparation/area_resize.h"
#include "preparation/standard_area.h"

namespace mikropic {

int ReadingReduction(PictureSize picture, const PreparationOptions& options) {
    PictureSize covered = picture;
    PictureSize made;
    if (options.crop) {
        return 1;
    }
    switch (options.resize) {
        case ResizeMode::None:
            return 1;
        case ResizeMode::FitInside:
            made = FitInside(picture, options.bounds, options.upscale);
            break;
        case ResizeMode::StandardScreen:
            made = StandardFitSize(picture, options);
            break;
        case ResizeMode::StandardScreenFill: {
            const PictureRectangle kept =
                StandardScreenFillRectangle(picture, options.pictureArea, options.compressedLines);
            // Only the kept part is spread over the canvas, so the part cut off must not count as
            // spare detail.
            covered = {kept.width, kept.height};
            made = StandardCanvas(options);
            break;
        }
    }
    // The largest reduction that passes wins. For 1000 x 800 made into 100 x 80, 8 leaves 125
    // columns where 200 are needed, and 4 leaves 250 x 200, so the result is 4.
    for (const int reduction : {8, 4, 2}) {
        if (covered.width / reduction >= kReducedReadingMargin * made.width &&
            covered.height / reduction >= kReducedReadingMargin * made.height) {
            return reduction;
        }
    }
    return 1;
}

ReadingReductionChooser ReadingReductionFor(const PreparationOptions& options) {
    // The options are captured by copy, so the chooser may outlive the caller's object.
    return [options](int width, int height) { return ReadingReduction({width, height}, options); };
}

}  // namespace mikropic
