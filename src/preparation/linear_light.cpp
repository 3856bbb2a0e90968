#include "preparation/linear_light.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace mikropic {

namespace {

constexpr int kCodes = kLargestCode + 1;

double decode(double coded) {
    return coded <= 0.04045 ? coded / 12.92 : std::pow((coded + 0.055) / 1.055, 2.4);
}

const std::array<float, kCodes>& decodedCodes() {
    static const std::array<float, kCodes> table = [] {
        std::array<float, kCodes> values{};
        for (int code = 0; code < kCodes; ++code) {
            values[static_cast<std::size_t>(code)] =
                static_cast<float>(decode(static_cast<double>(code) / kLargestCode));
        }
        return values;
    }();
    return table;
}

int channel(Colour colour, int shift) {
    return static_cast<int>((colour >> shift) & 0xFF);
}

// One pass of a centred kernel along rows (horizontal) or columns, edges repeated.
GreyPlane convolve(const GreyPlane& plane, const std::vector<float>& kernel, bool horizontal) {
    GreyPlane result(plane.width, plane.height);
    const int radius = static_cast<int>(kernel.size() / 2);
    const int length = horizontal ? plane.width : plane.height;
    for (int y = 0; y < plane.height; ++y) {
        for (int x = 0; x < plane.width; ++x) {
            const int position = horizontal ? x : y;
            float sum = 0.0F;
            for (int k = -radius; k <= radius; ++k) {
                const int source = std::clamp(position + k, 0, length - 1);
                sum += kernel[static_cast<std::size_t>(k + radius)] *
                       (horizontal ? plane.at(source, y) : plane.at(x, source));
            }
            result.at(x, y) = sum;
        }
    }
    return result;
}

}  // namespace

float LinearFromCode(int code) {
    return decodedCodes()[static_cast<std::size_t>(std::clamp(code, 0, kCodes - 1))];
}

const std::array<float, kLargestCode + 1>& LinearFromCodeTable() {
    return decodedCodes();
}

int CodeFromLinear(float linear) {
    const std::array<float, kCodes>& table = decodedCodes();
    const auto above = std::lower_bound(table.begin(), table.end(), linear);
    if (above == table.begin()) {
        return 0;
    }
    if (above == table.end()) {
        return kCodes - 1;
    }
    const auto below = above - 1;
    return static_cast<int>((linear - *below <= *above - linear ? below : above) - table.begin());
}

float CodedFromLinear(float linear) {
    const double value = std::clamp(static_cast<double>(linear), 0.0, 1.0);
    return static_cast<float>(value <= 0.0031308 ? value * 12.92 : 1.055 * std::pow(value, 1 / 2.4) - 0.055);
}

float LinearFromCoded(float coded) {
    return static_cast<float>(decode(std::clamp(static_cast<double>(coded), 0.0, 1.0)));
}

float LinearLuminance(Colour colour) {
    return 0.2126F * LinearFromCode(channel(colour, 16)) + 0.7152F * LinearFromCode(channel(colour, 8)) +
           0.0722F * LinearFromCode(channel(colour, 0));
}

GreyPlane::GreyPlane(int planeWidth, int planeHeight, float fill)
    : width(std::max(planeWidth, 0)),
      height(std::max(planeHeight, 0)),
      values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

GreyPlane LinearLuminancePlane(const MemoryPicture& picture) {
    GreyPlane plane(picture.width(), picture.height());
    std::transform(picture.colours().begin(), picture.colours().end(), plane.values.begin(), LinearLuminance);
    return plane;
}

std::vector<float> GaussianKernel(double deviation) {
    if (deviation <= 0) {
        return {1.0F};
    }
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * deviation)));
    std::vector<float> kernel;
    double total = 0;
    for (int k = -radius; k <= radius; ++k) {
        total += std::exp(-k * k / (2 * deviation * deviation));
    }
    for (int k = -radius; k <= radius; ++k) {
        kernel.push_back(static_cast<float>(std::exp(-k * k / (2 * deviation * deviation)) / total));
    }
    return kernel;
}

GreyPlane Blur(const GreyPlane& plane, const std::vector<float>& kernelX, const std::vector<float>& kernelY) {
    if (plane.values.empty()) {
        return plane;
    }
    return convolve(convolve(plane, kernelX, true), kernelY, false);
}

}  // namespace mikropic
