#pragma once

#include <array>
#include <functional>
#include <vector>

#include "core/memory_picture.h"
#include "core/picture.h"

namespace mikropic {

// Light as the eye adds it up: sRGB codes decoded to linear intensities, 0 (black) to 1 (white). Averaging,
// blurring and error diffusion are only true to the picture's tone in linear light; the codes themselves are
// spaced for the eye, so the tone controls work on them.

// The largest sRGB code: codes run 0..255.
inline constexpr int kLargestCode = 255;

// The linear intensity of one sRGB code 0..255 (the sRGB transfer curve, exact to float precision).
float LinearFromCode(int code);
// The same for every code at once, indexed by the code: for loops over millions of pixels.
const std::array<float, kLargestCode + 1>& LinearFromCodeTable();
// The sRGB code 0..255 whose linear intensity is nearest (clamped to 0..1).
int CodeFromLinear(float linear);
// The sRGB code of a linear intensity, on the continuous scale 0..1 (clamped).
float CodedFromLinear(float linear);
// The sRGB code scale 0..1 back to linear intensity (clamped).
float LinearFromCoded(float coded);

// The linear luminance of a colour: 0.2126 R + 0.7152 G + 0.0722 B of its decoded channels.
float LinearLuminance(Colour colour);

// A plane of one value per pixel, row by row from the top, each row left to right.
struct GreyPlane {
    int width = 0;
    int height = 0;
    std::vector<float> values;

    GreyPlane() = default;
    GreyPlane(int planeWidth, int planeHeight, float fill = 0.0F);

    float& at(int x, int y) { return values[index(x, y)]; }
    float at(int x, int y) const { return values[index(x, y)]; }

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

// Every pixel's linear luminance.
GreyPlane LinearLuminancePlane(const MemoryPicture& picture);

// The rows of a plane handed over one at a time from the top: each call writes the next row's values. The steps
// that read a picture of many millions of pixels pass rows along, so that no step holds a plane of it whole.
using RowSource = std::function<void(float* row)>;

// The plane's rows; the plane must outlive the source.
RowSource RowsOf(const GreyPlane& plane);
// Every row of a source, as a plane.
GreyPlane PlaneOf(int width, int height, const RowSource& rows);

// The last rows read from a source, for a step that reads a few rows around the one it makes.
class RowWindow {
  public:
    // Keeps 2 × reach + 1 rows of a plane of the given size.
    RowWindow(int width, int height, int reach, RowSource source);
    // Row y, clamped to the plane (past the edges the edge rows repeat), read from the source when it is not yet;
    // a row more than 2 × reach above the last one read is no longer held (an assertion).
    const float* row(int y);

  private:
    int m_width;
    int m_height;
    int m_capacity;
    int m_read = 0;
    RowSource m_source;
    std::vector<float> m_rows;
};

// One row convolved with a centred kernel along itself, edges repeated: into a row of the same width.
void ConvolveRow(const float* row, int width, const std::vector<float>& kernel, float* result);

// Every value passed through a function, in place.
template <class Function>
void Transform(GreyPlane& plane, Function function) {
    for (float& value : plane.values) {
        value = function(value);
    }
}

// A normalised Gaussian kernel of the given standard deviation, cut at three deviations (at least one tap
// each side); the middle tap is at index size / 2. A deviation of 0 or less gives the single tap 1.
std::vector<float> GaussianKernel(double deviation);

// The plane blurred by a separable kernel along x and then along y (both odd-sized, centred); positions past
// the edges repeat the nearest edge value.
GreyPlane Blur(const GreyPlane& plane, const std::vector<float>& kernelX, const std::vector<float>& kernelY);
// The same, row by row: holds as many rows as kernelY is long.
RowSource BlurredRows(int width, int height, RowSource rows, const std::vector<float>& kernelX,
                      const std::vector<float>& kernelY);

}  // namespace mikropic
