/*
 * Turns a colour picture and its preparation options into the picture the conversion reads.
 * SetUpPreparation checks the options and fills in the line height, border and picture area that
 * the canvas, fit and placement functions read, so it has to run before them. ResizeStepFor then
 * settles which source region becomes which size, and ResizeRegion averages that region in linear
 * light. Options that ask for luminance send the result through greyFromResized, which pulls rows
 * through a chain of tone steps into a threshold, a dither or plain greys; the others keep the
 * colours. PreparedSize and ReadingReduction predict sizes from dimensions alone with the same fit
 * functions, so a change to a fit reaches them too.
 */
#include "preparation/picture_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/grey_picture.h"
#include "preparation/linear_light.h"
#include "preparation/tone.h"
#include "screen/screen_fit.h"

namespace mikropic {

namespace {

// A scale as an exact fraction, so that the sizes it gives round the same on every machine.
struct Ratio {
    // Not reduced to lowest terms; the functions below only multiply and compare.
    std::int64_t numerator;
    // Has to be positive: isBelow keeps the order under cross-multiplication only then, and
    // scaledSide divides by it. The fits return early for empty pictures for this reason.
    std::int64_t denominator;
};

// Cross-multiplies so that no division rounds: 640/1000 against 400/500 compares 640 × 500 =
// 320000 with 400 × 1000 = 400000, so the first is below.
bool isBelow(Ratio a, Ratio b) {
    return a.numerator * b.denominator < b.numerator * a.denominator;
}

// The tighter of two limits, which is the scale at which both sides still fit.
Ratio smaller(Ratio a, Ratio b) {
    return isBelow(b, a) ? b : a;
}

// round(value × ratio / divisor), half up, at least 1.
int scaledSide(std::int64_t value, Ratio ratio, int divisor) {
    // With value 5, ratio 1/2 and divisor 1 the fraction is 5/2, and (2 × 5 + 2) / (2 × 2) = 3, so
    // 2.5 rounds up without any floating point. The lower bound of 1 keeps a very thin picture
    // from losing a side.
    const std::int64_t numerator = value * ratio.numerator;
    const std::int64_t denominator = ratio.denominator * divisor;
    return static_cast<int>(std::max<std::int64_t>(1, (2 * numerator + denominator) / (2 * denominator)));
}

// Both standard-screen fits take the block pixel's height from here, so they agree on its shape.
int blockPixelLines(bool compressedLines) {
    return compressedLines ? kCompressedBlockPixelLines : kBlockPixelLines;
}

// For one axis of an area-averaging resize: the source pixels each new pixel covers and by how much. In
// units of 1/newLength of a source pixel, source pixel i spans [i × newLength, (i + 1) × newLength) and new
// pixel j spans [j × oldLength, (j + 1) × oldLength), so every overlap is a whole number and each new pixel's
// weights add up to oldLength. Source indices start at first.
struct Coverage {
    // Already counted in the whole picture's coordinates, so the averaging loops need no region
    // offset.
    int source;
    std::int64_t weight;
};

// Shrinking 5 pixels to 2, new pixel 0 spans [0, 5) and takes sources 0, 1 and 2 with weights 2, 2
// and 1; new pixel 1 spans [5, 10) and takes sources 2, 3 and 4 with weights 1, 2 and 2. Enlarging
// needs no case of its own: from 2 to 5, new pixel 2 spans [4, 6) and takes one unit from each
// source pixel.
std::vector<std::vector<Coverage>> axisCoverage(int first, int oldLength, int newLength) {
    std::vector<std::vector<Coverage>> coverage(static_cast<std::size_t>(newLength));
    for (int j = 0; j < newLength; ++j) {
        // Widened before the multiplication, since the product of two picture sides can pass the
        // range of int.
        const std::int64_t begin = std::int64_t{j} * oldLength;
        const std::int64_t end = begin + oldLength;
        // Starts at the source pixel that contains begin. The end is exclusive, so a source pixel
        // starting exactly there is left out and no entry has weight 0.
        for (auto i = static_cast<int>(begin / newLength); std::int64_t{i} * newLength < end; ++i) {
            const std::int64_t overlap =
                std::min(end, std::int64_t{i + 1} * newLength) - std::max(begin, std::int64_t{i} * newLength);
            coverage[static_cast<std::size_t>(j)].push_back({first + i, overlap});
        }
    }
    return coverage;
}

// Reads the pixels straight from the rows and the linear intensities from the table: a fit visits every pixel
// of pictures of many millions, and a call per pixel and channel is most of the time it takes.
Colour averageColour(PixelRows picture, const std::vector<Coverage>& columns, const std::vector<Coverage>& rows,
                     double area) {
    const std::array<float, kLargestCode + 1>& linear = LinearFromCodeTable();
    // Double sums, because the weights of one new pixel add up to the whole region's area. The
    // caller passes that same area, which makes the division below a true mean.
    std::array<double, 3> sums{};
    for (const Coverage& row : rows) {
        const std::uint32_t* line = picture.row(row.source);
        for (const Coverage& column : columns) {
            const Colour colour = line[column.source];
            const auto weight = static_cast<double>(row.weight * column.weight);
            // The shifts and masks pick red, green and blue; the byte above them is ignored, so
            // pixels may carry alpha there.
            sums[0] += weight * linear[(colour >> 16) & 0xFF];
            sums[1] += weight * linear[(colour >> 8) & 0xFF];
            sums[2] += weight * linear[colour & 0xFF];
        }
    }
    Colour result = 0;
    for (const double sum : sums) {
        // Each round moves the earlier channels up by one byte, so the order red, green, blue of
        // the sums ends as 0xRRGGBB.
        result = result << 8 | static_cast<Colour>(CodeFromLinear(static_cast<float>(sum / area)));
    }
    return result;
}

// Plain division would cut towards zero: -3 / 2 is -1, while this gives (-3 - 1) / 2 = -2. Offsets
// go negative when a picture is larger than its canvas, and they must round the same way on both
// sides of zero.
int floorHalf(int value) {
    return value >= 0 ? value / 2 : (value - 1) / 2;
}

bool isOnStandardScreen(const PreparationOptions& options) {
    return options.resize == ResizeMode::StandardScreen || options.resize == ResizeMode::StandardScreenFill;
}

ScreenMode screenMode(const PreparationOptions& options) {
    return options.compressedLines ? kCompressedScreenMode : kNormalScreenMode;
}

// An option at its neutral value counts as not asked for, so it does not by itself turn a colour
// picture grey.
bool asksForTone(const PreparationOptions& options) {
    return options.evenLight || options.autoLevels || options.brightness != 0 || options.contrast != 0 ||
           options.gamma != 1.0 || options.sharpen != 0.0;
}

// Chooses between the grey and the colour path. Threshold and dither count by being set, so a
// threshold of 0 still asks for luminance.
bool asksForLuminance(const PreparationOptions& options) {
    return asksForTone(options) || options.threshold || options.dither;
}

MemoryPicture checkedResize(PixelRows picture, PictureRectangle region, PictureSize size) {
    // The product is taken in 64 bits so that the test cannot overflow, and it comes before the
    // resize sets aside memory for the result.
    if (std::int64_t{size.width} * size.height > kLargestPicturePixels) {
        throw Error("The resized picture would be " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                    " pixels, more than " + std::to_string(kLargestPicturePixels));
    }
    return ResizeRegion(picture, region, size);
}

// The size a fit to the standard screen makes: block pixels, or dots for the font's glyphs.
PictureSize standardFitSize(PictureSize picture, const PreparationOptions& options) {
    // In dots one scale serves both directions, so the plain fit is enough. The last argument lets
    // a small picture grow, as the block fit below does too.
    if (options.fontGlyphs) {
        return FitInside(picture, StandardCanvas(options), true);
    }
    return StandardScreenFitSize(picture, options.pictureArea, options.compressedLines);
}

// Where the picture lands on the cells: centred on the standard screen, from the first cell otherwise.
ScreenPlacement placementOf(PictureSize picture, const PreparationOptions& options) {
    ScreenPlacement placement;
    placement.mode = screenMode(options);
    if (isOnStandardScreen(options)) {
        // A cell is two block pixels wide, so an odd offset starts in its right half: an area of
        // 128 and a picture of 101 give floorHalf(27) = 13. The offsets must be computed as in
        // paintCentred, or the search would model the wrong halves. A negative odd offset leaves
        // the remainder -1, hence the comparison with 0 and not with 1.
        placement.startsInRightHalf = floorHalf(options.pictureArea.width - picture.width) % 2 != 0;
        placement.startsInBottomHalf = floorHalf(options.pictureArea.height - picture.height) % 2 != 0;
    }
    return placement;
}

// The picture painted at the canvas's centre, offsets rounded down (an odd spare pixel goes right and below);
// parts beyond the canvas are cut off.
template <class PictureType>
void paintCentred(const PictureType& picture, PictureType& canvas) {
    // Both offsets are negative when the picture is larger than the canvas. The loop does no
    // clipping of its own and leaves positions outside the canvas to setPixel.
    const int left = floorHalf(canvas.width() - picture.width());
    const int top = floorHalf(canvas.height() - picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            canvas.setPixel(left + x, top + y, picture.pixel(x, y));
        }
    }
}

// Each pixel's luminance as an sRGB code on the scale 0..1.
RowSource codedLuminanceRows(PixelRows picture) {
    // The row counter lives inside the closure, so a source can be read only once, from the top,
    // and must not be called more than height times.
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
    // A maker of sources and not a source, because reading uses a source up: auto levels needs
    // fresh ones for its own passes, while the rows that are handed on still start at the top.
    const auto evened = [picture, &options, width, height] {
        RowSource rows = codedLuminanceRows(picture);
        return options.evenLight ? EvenedOutRows(width, height, std::move(rows)) : rows;
    };
    RowSource rows = evened();
    std::optional<LevelsRange> levels;
    if (options.autoLevels) {
        // Measured on the evened rows before the curve, which are the very values the curve will
        // receive.
        levels = AutoLevelsRange(width, height, evened);
    }
    // Without auto levels the range stays empty and the curve gets only the three controls.
    const ToneCurve curve(levels, options.brightness, options.contrast, options.gamma);
    if (!curve.changesNothing()) {
        // The earlier source moves into the new closure, so the chain owns all its steps and the
        // returned source does not refer to locals of this function. The curve is copied in for
        // the same reason.
        rows = [rows = std::move(rows), curve, width](float* row) {
            rows(row);
            std::transform(row, row + width, row, curve);
        };
    }
    // Comes after the curve, so it sharpens the toned values; exchanging the two steps would
    // change the result.
    if (options.sharpen != 0.0) {
        rows = SharpenedRows(width, height, std::move(rows), options.sharpen);
    }
    return rows;
}

// The two codes a threshold or a dither leaves. Inversion swaps them, as 255 - 255 is 0 and 255 -
// 0 is 255.
constexpr std::uint8_t kLitCode = kLargestCode;
constexpr std::uint8_t kDarkCode = 0;

// The picture's tone step, threshold or dither, and the rest of the steps after the resize, for options that ask
// for its luminance.
GreyPicture greyFromResized(PixelRows resized, const PreparationOptions& options, StopToken stop) {
    const int width = resized.width;
    const int height = resized.height;
    // Feeds exactly one of the two branches below, since its rows can be read only once.
    RowSource coded = tonedRows(resized, options);
    GreyPicture prepared(width, height);
    std::vector<std::uint8_t>& codes = prepared.codes();
    // When the search is meant for glyphs no dither happens here: the picture takes the other
    // branch and goes on in greys. SetUpPreparation refuses a threshold together with a dither, so
    // none applies in that case.
    if (options.dither && !SearchesGlyphs(options)) {
        // The tone steps yield sRGB codes while the dither needs linear light, so each row is
        // decoded in place on its way. Capturing coded by reference works because DitheredBits
        // returns finished bits and not a source that would read later.
        const RowSource linear = [&coded, width](float* row) {
            coded(row);
            std::transform(row, row + width, row, LinearFromCoded);
        };
        const std::vector<bool> lit = DitheredBits(width, height, linear, *options.dither,
                                                   placementOf({width, height}, options), std::move(stop));
        // Bits and codes both run row by row from the top, so they pair up by position.
        std::transform(lit.begin(), lit.end(), codes.begin(), [](bool on) { return on ? kLitCode : kDarkCode; });
    } else {
        // One buffer serves every row, each call overwriting the row before, so the toned picture
        // is never held whole as floats.
        std::vector<float> row(static_cast<std::size_t>(width));
        for (int y = 0; y < height; ++y) {
            coded(row.data());
            auto* line = codes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            // Without a threshold the value is rounded to the nearest code: 0.5 × 255 = 127.5
            // becomes 128.
            for (const float value : row) {
                *line++ = options.threshold ? (IsLitByThreshold(value, *options.threshold) ? kLitCode : kDarkCode)
                                            : static_cast<std::uint8_t>(std::lround(value * kLargestCode));
            }
        }
    }
    // Has to come before the canvas below, so that only the picture is inverted and the border
    // keeps its colour.
    if (options.invert) {
        for (std::uint8_t& code : codes) {
            code = static_cast<std::uint8_t>(kLargestCode - code);
        }
    }
    if (isOnStandardScreen(options)) {
        const PictureSize canvas = StandardCanvas(options);
        // The canvas holds one code per pixel, so the border's lowest byte serves as its grey
        // level.
        GreyPicture centred(canvas.width, canvas.height, static_cast<std::uint8_t>(options.border & 0xFF));
        paintCentred(prepared, centred);
        return centred;
    }
    return prepared;
}

// Multiplying by 0x010101 copies the code into all three channels without a carry: 0x80 becomes
// 0x808080.
MemoryPicture colourPicture(const GreyPicture& grey) {
    std::vector<Colour> colours(grey.codes().size());
    std::transform(grey.codes().begin(), grey.codes().end(), colours.begin(),
                   [](std::uint8_t code) { return Colour{code} * 0x010101; });
    return MemoryPicture(grey.width(), grey.height(), std::move(colours));
}

template <class Number>
void requireWithin(const char* name, Number value, Number lowest, Number highest) {
    // Written as a negated "inside" test so that a NaN is refused: every comparison with NaN is
    // false, and a test for "below or above" would let it through.
    if (!(value >= lowest && value <= highest)) {
        std::ostringstream text;
        text << "The " << name << " must be " << lowest << " to " << highest;
        throw Error(text.str());
    }
}

}  // namespace

Colour CompositeOver(std::uint32_t argb, Colour background) {
    const auto alpha = static_cast<int>(argb >> 24);
    Colour result = 0;
    for (const int shift : {16, 8, 0}) {
        const auto front = static_cast<int>((argb >> shift) & 0xFF);
        const auto back = static_cast<int>((background >> shift) & 0xFF);
        // Adding half the divisor before dividing rounds to the nearest code. Full alpha gives
        // exactly the front channel and alpha 0 exactly the background; the result's top byte
        // stays 0.
        const int mixed = (2 * (alpha * front + (kOpaqueAlpha - alpha) * back) + kOpaqueAlpha) / (2 * kOpaqueAlpha);
        result |= static_cast<Colour>(mixed) << shift;
    }
    return result;
}

// The canvas is measured in the unit of the resized picture, dots for glyphs and block pixels
// otherwise, so that centring subtracts like from like.
PictureSize StandardCanvas(const PreparationOptions& options) {
    if (options.fontGlyphs) {
        return StandardDotArea(screenMode(options), options.pictureArea);
    }
    return options.pictureArea;
}

// The halving comes before the multiplication, so an odd side counts only its whole cells.
PictureSize StandardDotArea(ScreenMode mode, PictureSize pictureArea) {
    // The picture cells: each cell holds 2 × 2 block pixels.
    return {pictureArea.width / 2 * kCellDots, pictureArea.height / 2 * mode.linesPerRow};
}

// Flipping all bits turns each channel c into 255 - c; the mask then clears the byte above the
// colour.
MemoryPicture Invert(const MemoryPicture& picture) {
    MemoryPicture result(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            result.setPixel(x, y, ~picture.pixel(x, y) & kWhite);
        }
    }
    return result;
}

// A 1000 × 500 picture in bounds of 320 × 200 compares 320/1000 with 200/500, takes the first and
// becomes 320 × 160. The side that sets the scale lands exactly on its bound.
PictureSize FitInside(PictureSize picture, PictureSize bounds, bool upscale) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    Ratio scale = smaller({bounds.width, picture.width}, {bounds.height, picture.height});
    if (!upscale) {
        // Capping the scale at 1/1 keeps a picture that already fits at its own size.
        scale = smaller(scale, {1, 1});
    }
    return {scaledSide(picture.width, scale, 1), scaledSide(picture.height, scale, 1)};
}

PictureSize StandardScreenFitSize(PictureSize picture, PictureSize pictureArea, bool compressLines) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    const int lines = blockPixelLines(compressLines);
    // The scale in dots (and lines) per source pixel; a block pixel is kBlockPixelDots wide and lines high.
    const Ratio scale =
        smaller({pictureArea.width * kBlockPixelDots, picture.width}, {pictureArea.height * lines, picture.height});
    // The scale counts dots and lines, so dividing by a block pixel's dots and lines turns each
    // side into block pixels. One common scale keeps the picture's shape on the screen even where
    // block pixels are not square.
    return {scaledSide(picture.width, scale, kBlockPixelDots), scaledSide(picture.height, scale, lines)};
}

PictureRectangle StandardScreenFillRectangle(PictureSize picture, PictureSize pictureArea, bool compressLines) {
    if (picture.width <= 0 || picture.height <= 0) {
        return {};
    }
    const std::int64_t areaDots = std::int64_t{pictureArea.width} * kBlockPixelDots;
    const std::int64_t areaLines = std::int64_t{pictureArea.height} * blockPixelLines(compressLines);
    // Compares the shapes without division. For an area of 640 dots by 400 lines, a 1000 × 500
    // picture gives 400000 > 320000 and is too wide: it keeps its full height and a width of 500 ×
    // 640 / 400 = 800, starting at 100.
    if (picture.width * areaLines > picture.height * areaDots) {
        const int width = scaledSide(picture.height, {areaDots, areaLines}, 1);
        return {floorHalf(picture.width - width), 0, width, picture.height};
    }
    // A picture of exactly the area's shape comes here and keeps its full height. The unrounded
    // height is at most the picture's own, so rounding cannot push the rectangle outside, where
    // ResizeRegion would return nothing.
    const int height = scaledSide(picture.width, {areaLines, areaDots}, 1);
    return {0, floorHalf(picture.height - height), picture.width, height};
}

MemoryPicture Resize(const MemoryPicture& picture, PictureSize size) {
    return ResizeRegion(picture, {0, 0, picture.width(), picture.height()}, size);
}

MemoryPicture ResizeRegion(const MemoryPicture& picture, PictureRectangle region, PictureSize size) {
    return ResizeRegion(picture.rows(), region, size);
}

MemoryPicture ResizeRegion(PixelRows picture, PictureRectangle region, PictureSize size) {
    const bool inside = region.left >= 0 && region.top >= 0 && region.left + region.width <= picture.width &&
                        region.top + region.height <= picture.height;
    // An empty size or a region that does not lie inside gives an empty picture, not an error. The
    // test has to precede axisCoverage, which divides by the new length, and the row reads, which
    // trust the indices.
    if (region.width <= 0 || region.height <= 0 || size.width <= 0 || size.height <= 0 || !inside) {
        return {};
    }
    // At equal size each new pixel covers just one source pixel, so the colours are copied and
    // only the byte above them is cleared.
    if (size == PictureSize{region.width, region.height}) {
        std::vector<Colour> colours;
        colours.reserve(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
        for (int y = region.top; y < region.top + region.height; ++y) {
            std::transform(picture.row(y) + region.left, picture.row(y) + region.left + region.width,
                           std::back_inserter(colours), [](std::uint32_t pixel) { return pixel & kWhite; });
        }
        return MemoryPicture(size.width, size.height, std::move(colours));
    }
    // An overlap's area is its width times its height, so one list per column and one per row are
    // enough for all pixels and are built only once.
    const auto columns = axisCoverage(region.left, region.width, size.width);
    const auto rows = axisCoverage(region.top, region.height, size.height);
    const double area = static_cast<double>(region.width) * region.height;
    MemoryPicture result(size.width, size.height);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            result.setPixel(
                x, y,
                averageColour(picture, columns[static_cast<std::size_t>(x)], rows[static_cast<std::size_t>(y)], area));
        }
    }
    return result;
}

MemoryPicture CentreOnCanvas(const MemoryPicture& picture, PictureSize canvas, Colour colour) {
    MemoryPicture result(canvas.width, canvas.height, colour);
    paintCentred(picture, result);
    return result;
}

bool SearchesGlyphs(const PreparationOptions& options) {
    // An unset dither compares unequal to Search, so it needs no test of its own.
    return options.fontGlyphs && options.dither == DitherMethod::Search;
}

PreparationOptions SetUpPreparation(const PreparationOptions& asked, const SaveOptions& save) {
    // The bounds are checked only for this mode, because the other modes do not read them.
    if (asked.resize == ResizeMode::FitInside) {
        requireWithin("width of the resize", asked.bounds.width, 1, kLargestResizeSide);
        requireWithin("height of the resize", asked.bounds.height, 1, kLargestResizeSide);
    }
    requireWithin("brightness", asked.brightness, -kToneRange, kToneRange);
    requireWithin("contrast", asked.contrast, -kToneRange, kToneRange);
    requireWithin("gamma", asked.gamma, kLowestGamma, kHighestGamma);
    requireWithin("sharpening", asked.sharpen, 0.0, kLargestSharpen);
    if (asked.threshold) {
        requireWithin("threshold", *asked.threshold, 0, kLargestThreshold);
        if (asked.dither) {
            throw Error("The threshold and the dither cannot be used together");
        }
    }
    // The three fields set below are derived from the save options and replace whatever the caller
    // had put there.
    PreparationOptions options = asked;
    options.compressedLines = ShowsCompressedLines(save);
    options.border = BorderColour(save.Border);
    options.pictureArea = Machine(save.Machine).pictureArea();
    return options;
}

bool RequestsPreparation(const PreparationOptions& options) {
    return options.crop || options.resize != ResizeMode::None || asksForLuminance(options) || options.invert;
}

PictureRectangle CroppedPart(PictureSize picture, const PreparationOptions& options) {
    if (!options.crop) {
        return {0, 0, picture.width, picture.height};
    }
    const PictureRectangle& crop = *options.crop;
    // Compares with picture.width - crop.width instead of adding left and width, because that sum
    // could overflow for huge input. The tests for negative and empty values come first and keep
    // the subtraction itself in range.
    if (crop.left < 0 || crop.top < 0 || crop.width < 1 || crop.height < 1 || crop.left > picture.width - crop.width ||
        crop.top > picture.height - crop.height) {
        throw Error("The crop " + std::to_string(crop.left) + "," + std::to_string(crop.top) + "," +
                    std::to_string(crop.width) + "x" + std::to_string(crop.height) + " does not lie inside the " +
                    std::to_string(picture.width) + " x " + std::to_string(picture.height) + " picture");
    }
    return crop;
}

int ReadingReduction(PictureSize picture, const PreparationOptions& options) {
    PictureSize covered = picture;
    PictureSize made;
    if (options.crop) {
        // A crop is given in the full picture's pixels and would not match a picture read at
        // reduced size.
        return 1;
    }
    switch (options.resize) {
        case ResizeMode::None:
            return 1;
        case ResizeMode::FitInside:
            made = FitInside(picture, options.bounds, options.upscale);
            break;
        case ResizeMode::StandardScreen:
            made = standardFitSize(picture, options);
            break;
        // Only the kept rectangle supplies pixels to the canvas, so it is what must remain large
        // enough, not the whole picture.
        case ResizeMode::StandardScreenFill: {
            const PictureRectangle kept =
                StandardScreenFillRectangle(picture, options.pictureArea, options.compressedLines);
            covered = {kept.width, kept.height};
            made = StandardCanvas(options);
            break;
        }
    }
    // Tries the strongest reduction first, and both sides must keep the margin. For 4000 source
    // pixels going to 320, a reduction of 8 leaves 500, which has to reach the margin times 320;
    // if it does not, 4 leaves 1000 and is tried next.
    for (const int reduction : {8, 4, 2}) {
        if (covered.width / reduction >= kReducedReadingMargin * made.width &&
            covered.height / reduction >= kReducedReadingMargin * made.height) {
            return reduction;
        }
    }
    return 1;
}

ReadingReductionChooser ReadingReductionFor(const PreparationOptions& options) {
    // Captures the options by value, so the chooser may outlive the caller's object.
    return [options](int width, int height) { return ReadingReduction({width, height}, options); };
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
    // The last member tells Resized whether to enforce the pixel limit. Without a resize it is
    // false, since the result cannot be larger than the picture already in memory.
    const PictureRectangle whole{0, 0, picture.width, picture.height};
    switch (options.resize) {
        case ResizeMode::FitInside:
            return {whole, FitInside(picture, options.bounds, options.upscale), true};
        case ResizeMode::StandardScreen:
            return {whole, standardFitSize(picture, options), true};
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
    // The step was worked out as if the cropped part were the whole picture, so its region is
    // moved back: a crop at 100 with a fill region starting at 20 reads from column 120.
    step.region.left += part.left;
    step.region.top += part.top;
    return step;
}

MemoryPicture Resized(PixelRows picture, const ResizeStep& step) {
    return step.bounded ? checkedResize(picture, step.region, step.size)
                        : ResizeRegion(picture, step.region, step.size);
}

MemoryPicture ResizeForPreparation(PixelRows picture, const PreparationOptions& options) {
    return Resized(picture, ResizeStepFor({picture.width, picture.height}, options));
}

GreyPlane ResizedCover(const AlphaPlane& alpha, const ResizeStep& step) {
    const PictureRectangle& region = step.region;
    if (region.width <= 0 || region.height <= 0 || step.size.width <= 0 || step.size.height <= 0 || region.left < 0 ||
        region.top < 0 || region.left + region.width > alpha.width || region.top + region.height > alpha.height) {
        return {};
    }
    const auto columns = axisCoverage(region.left, region.width, step.size.width);
    const auto rows = axisCoverage(region.top, region.height, step.size.height);
    // Including the opaque alpha in the divisor scales the mean to 0..1, so a fully opaque area
    // gives 1. The coverage lists are built as in ResizeRegion, so the cover matches the picture
    // resized by the same step pixel for pixel. Alpha is averaged as it stands, without the
    // decoding colours need.
    const double area = static_cast<double>(region.width) * region.height * kOpaqueAlpha;
    GreyPlane cover(step.size.width, step.size.height);
    for (int y = 0; y < step.size.height; ++y) {
        for (int x = 0; x < step.size.width; ++x) {
            double sum = 0;
            for (const Coverage& row : rows[static_cast<std::size_t>(y)]) {
                const std::uint8_t* line =
                    alpha.values.data() + static_cast<std::size_t>(row.source) * static_cast<std::size_t>(alpha.width);
                for (const Coverage& column : columns[static_cast<std::size_t>(x)]) {
                    sum += static_cast<double>(row.weight * column.weight) * line[column.source];
                }
            }
            cover.at(x, y) = static_cast<float>(sum / area);
        }
    }
    return cover;
}

// Stops before threshold, dither and inversion, so the values are still continuous codes on the
// scale 0..1.
GreyPlane TonedLuminance(const MemoryPicture& resized, const PreparationOptions& options) {
    return PlaneOf(resized.width(), resized.height(), tonedRows(resized.rows(), options));
}

PictureSize PreparedSize(PictureSize whole, const PreparationOptions& options) {
    const PictureRectangle part = CroppedPart(whole, options);
    const PictureSize picture{part.width, part.height};
    switch (options.resize) {
        case ResizeMode::FitInside:
            return FitInside(picture, options.bounds, options.upscale);
        // The whole canvas counts here, border included, not just the fitted picture on it.
        case ResizeMode::StandardScreen:
        case ResizeMode::StandardScreenFill:
            return StandardCanvas(options);
        case ResizeMode::None:
            break;
    }
    return picture;
}

void RequireSearchable(PictureSize prepared, const PreparationOptions& options) {
    // Multiplied in 64 bits, as two large sides could overflow an int before the comparison.
    if (options.dither == DitherMethod::Search &&
        std::int64_t{prepared.width} * prepared.height > kLargestSearchPixels) {
        throw Error("The search dither takes pictures of at most " + std::to_string(kLargestSearchPixels) +
                    " pixels, and this one is " + std::to_string(prepared.width) + " x " +
                    std::to_string(prepared.height) + "; resize it first");
    }
}

bool PreparesGrey(const PreparationOptions& options) {
    return asksForLuminance(options);
}

GreyPicture PrepareGreyPicture(PixelRows picture, const PreparationOptions& options, StopToken stop) {
    // Needs only the dimensions, so a picture too large for the search is refused before any time
    // goes into resizing it.
    RequireSearchable(PreparedSize({picture.width, picture.height}, options), options);
    // With nothing to crop or resize the caller's rows are read directly, which saves a second
    // copy of the picture.
    if (options.resize == ResizeMode::None && !options.crop) {
        return greyFromResized(picture, options, std::move(stop));
    }
    const MemoryPicture resized = ResizeForPreparation(picture, options);
    return greyFromResized(resized.rows(), options, std::move(stop));
}

MemoryPicture PrepareResized(const MemoryPicture& resized, const PreparationOptions& options, StopToken stop) {
    // Tests the resized picture itself, before any canvas is put around it.
    RequireSearchable({resized.width(), resized.height()}, options);
    if (PreparesGrey(options)) {
        return colourPicture(greyFromResized(resized.rows(), options, std::move(stop)));
    }
    MemoryPicture prepared = resized;
    // As on the grey path, inversion precedes the canvas; here the border is painted in its full
    // colour.
    if (options.invert) {
        prepared = Invert(prepared);
    }
    if (isOnStandardScreen(options)) {
        prepared = CentreOnCanvas(prepared, StandardCanvas(options), options.border);
    }
    return prepared;
}

MemoryPicture PreparePicture(const MemoryPicture& picture, const PreparationOptions& options, StopToken stop) {
    return PrepareResized(ResizeForPreparation(picture, options), options, std::move(stop));
}

}  // namespace mikropic
