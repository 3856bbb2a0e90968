#pragma once

#include "core/compositing.h"
#include "core/grey_picture.h"
#include "core/memory_picture.h"
#include "core/picture_size.h"
#include "preparation/exact_scale.h"
#include "preparation/linear_light.h"

namespace mikropic {

// Resizing a picture by area averaging in linear light, and the sizes and canvases around it.

// The largest size that keeps the picture's aspect within bounds, each side rounded half up from the exact
// scale and never below 1. Without upscale the picture never grows; an empty picture stays empty.
PictureSize FitInside(PictureSize picture, PictureSize bounds, bool upscale);

// The picture, or its region, scaled to the size by area averaging in linear light: each new pixel is the
// mean light of the source area it covers, weighted by the covered fraction of each source pixel, per channel,
// as the nearest sRGB code. An empty source, region or size, or a region not inside the picture, gives an empty
// picture.
MemoryPicture Resize(const MemoryPicture& picture, PictureSize size);
MemoryPicture ResizeRegion(const MemoryPicture& picture, PictureRectangle region, PictureSize size);
MemoryPicture ResizeRegion(PixelRows picture, PictureRectangle region, PictureSize size);

// A canvas of the given size in one colour with the picture at its centre, offsets rounded down (an odd
// spare pixel goes right and below); parts beyond the canvas are cut off.
MemoryPicture CentreOnCanvas(const MemoryPicture& picture, PictureSize canvas, Colour colour);

// A resize as data: the part of the picture it reads and the size it makes of it, and whether that size is
// refused beyond the picture bounds (a resize asked for) or not (the picture as it is). Its result depends on
// these and the picture alone, so that a front end may keep it while they stay the same.
struct ResizeStep {
    PictureRectangle region;
    PictureSize size;
    bool bounded = false;
    bool operator==(const ResizeStep&) const = default;
};
// The step's resize; a bounded one to more than kLargestPicturePixels throws Error.
MemoryPicture Resized(PixelRows picture, const ResizeStep& step);
// How much of each pixel of that resize the picture covers (0..1): the mean alpha of the source area the pixel
// covers, each source pixel weighted as Resized weighs it, but averaged as it is, since alpha is a share of the
// area and not a light. An empty plane for a step that does not lie inside the alpha's plane.
GreyPlane ResizedCover(const AlphaPlane& alpha, const ResizeStep& step);

// The picture painted at the canvas's centre, offsets rounded down (an odd spare pixel goes right and below);
// parts beyond the canvas are cut off.
template <class PictureType>
void PaintCentred(const PictureType& picture, PictureType& canvas) {
    const int left = FloorHalf(canvas.width() - picture.width());
    const int top = FloorHalf(canvas.height() - picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            canvas.setPixel(left + x, top + y, picture.pixel(x, y));
        }
    }
}

}  // namespace mikropic
