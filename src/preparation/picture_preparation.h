#pragma once

#include "core/compositing.h"
#include "core/grey_picture.h"
#include "core/memory_picture.h"
#include "core/picture.h"
#include "core/picture_size.h"
#include "core/stop_token.h"
#include "preparation/area_resize.h"
#include "preparation/preparation_options.h"
#include "preparation/reading_reduction.h"
#include "preparation/standard_area.h"

namespace mikropic {

// Steps that turn any picture into one the conversion reads well: only pure black is dark to it, and its
// block pixels are not square. Each step returns a new picture and leaves its input unchanged. Everything but
// the resize of a picture without tone or black-and-white step works on luminance; averaging, dithering and
// the threshold's luminance are in linear light (see linear_light.h), the tone controls on the sRGB codes.

// Whether every pixel is pure black or pure white already, the only colours the conversion keeps as they are;
// stops at the first that is not. A template so that a final picture type's pixel reads are inlined.
template <typename PictureType>
bool IsBlackAndWhite(const PictureType& picture, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour colour = picture.pixel(x, y);
            if (colour != kBlack && colour != kWhite) {
                return false;
            }
        }
    }
    return true;
}

// Every colour replaced by its complement: pure black and white swap.
MemoryPicture Invert(const MemoryPicture& picture);

// The whole preparation of a picture with set-up options: ResizeForPreparation, then PrepareResized. Throws
// Error for a resize to more than kLargestPicturePixels. A stop requested through `stop` ends the search
// dither early (see Dither): the picture returned then is unfinished, for the caller to throw away.
MemoryPicture PreparePicture(const MemoryPicture& picture, const PreparationOptions& options, StopToken stop = {});

// PreparePicture for such options on a picture read in place, in one byte a pixel. Besides the result it holds
// the resized picture, if a resize is asked, and a few rows of floats (the whole picture's for the search dither,
// which RequireSearchable keeps small); throws Error as PreparePicture and RequireSearchable do.
GreyPicture PrepareGreyPicture(PixelRows picture, const PreparationOptions& options, StopToken stop = {});

// The first step alone, the one that reads the whole picture: the resize the options ask for (the picture as
// it is when none). A front end that redoes the preparation as the user moves a control keeps its result and
// calls PrepareResized each time.
MemoryPicture ResizeForPreparation(const MemoryPicture& picture, const PreparationOptions& options);
MemoryPicture ResizeForPreparation(PixelRows picture, const PreparationOptions& options);

// The resize the options ask for, as data (the picture as it is when none).
ResizeStep ResizeStepFor(PictureSize picture, const PreparationOptions& options);

// The picture's sRGB-coded luminance (0..1) after the tone controls and the sharpening the options ask for.
GreyPlane TonedLuminance(const MemoryPicture& resized, const PreparationOptions& options);

// The size of the picture PreparePicture makes of a picture of the given size, known before any of its work.
PictureSize PreparedSize(PictureSize picture, const PreparationOptions& options);

// Every step after the resize, on a picture that ResizeForPreparation made with the same resize options; `stop`
// as for PreparePicture.
MemoryPicture PrepareResized(const MemoryPicture& resized, const PreparationOptions& options, StopToken stop = {});

}  // namespace mikropic
