#pragma once

#include <array>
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

}  // namespace mikropic
