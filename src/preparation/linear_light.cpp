/*
 * Converts between sRGB codes and linear intensities, and blurs planes of values. Whole codes go
 * through one table of 256 intensities, while the continuous conversions compute the curve itself.
 * The blur is a chain of row sources: rows are convolved along x, kept in a RowWindow and weighted
 * down the columns as each result row is asked for. A source carries its own position and moves
 * down one row per call, so its rows must be taken from the top, once each.
 */
#include "preparation/linear_light.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <memory>
#include <utility>

namespace mikropic {

namespace {

constexpr int kCodes = kLargestCode + 1;

double decode(double coded) {
    return coded <= 0.04045 ? coded / 12.92 : std::pow((coded + 0.055) / 1.055, 2.4);
}

// Built on the first call and kept for the rest of the program, so references to it stay valid.
// The values rise with the code, which the binary search in CodeFromLinear relies on.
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

}  // namespace

float LinearFromCode(int code) {
    return decodedCodes()[static_cast<std::size_t>(std::clamp(code, 0, kCodes - 1))];
}

const std::array<float, kLargestCode + 1>& LinearFromCodeTable() {
    return decodedCodes();
}

// Finds the first table value not below the intensity and takes it or the one before, whichever is
// nearer in linear light; a tie goes to the lower code. For 0.5 the neighbours are 187 (about
// 0.4969) and 188 (about 0.5029), so the answer is 188.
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

// The size of values comes from the members width and height, which are declared before it and so
// already hold the clamped sides; a negative side gives an empty plane.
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
    // A deviation of 1 gives radius 3 and seven taps; 0.2 gives ceil(0.6) = 1 and three taps.
    const int radius = std::max(1, static_cast<int>(std::ceil(3 * deviation)));
    std::vector<float> kernel;
    double total = 0;
    // Summing the cut kernel first makes the taps add up to 1 despite the missing tails, so a blur
    // keeps the level of an even area.
    for (int k = -radius; k <= radius; ++k) {
        total += std::exp(-k * k / (2 * deviation * deviation));
    }
    for (int k = -radius; k <= radius; ++k) {
        kernel.push_back(static_cast<float>(std::exp(-k * k / (2 * deviation * deviation)) / total));
    }
    return kernel;
}

RowSource RowsOf(const GreyPlane& plane) {
    return [&plane, y = 0](float* row) mutable {
        const auto width = static_cast<std::ptrdiff_t>(plane.width);
        std::copy_n(plane.values.begin() + y * width, width, row);
        ++y;
    };
}

GreyPlane PlaneOf(int width, int height, const RowSource& rows) {
    GreyPlane plane(width, height);
    for (int y = 0; y < plane.height; ++y) {
        rows(plane.values.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(plane.width));
    }
    return plane;
}

RowWindow::RowWindow(int width, int height, int reach, RowSource source)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_capacity(2 * reach + 1),
      m_source(std::move(source)),
      m_rows(static_cast<std::size_t>(m_capacity) * static_cast<std::size_t>(m_width)) {}

// Row y lives in slot y mod capacity, so a new row overwrites the oldest: with reach 1, row 3
// takes the place of row 0. A returned pointer holds its row until reading on reuses that slot.
// The clamp needs a height of at least 1.
const float* RowWindow::row(int y) {
    y = std::clamp(y, 0, m_height - 1);
    const auto slot = [this](int row) {
        return m_rows.data() + static_cast<std::size_t>(row % m_capacity) * static_cast<std::size_t>(m_width);
    };
    for (; m_read <= y; ++m_read) {
        m_source(slot(m_read));
    }
    assert(y > m_read - 1 - m_capacity);
    return slot(y);
}

// row and result must not overlap, since values left of x are read again for x.
void ConvolveRow(const float* row, int width, const std::vector<float>& kernel, float* result) {
    const int radius = static_cast<int>(kernel.size() / 2);
    for (int x = 0; x < width; ++x) {
        float sum = 0.0F;
        for (int k = -radius; k <= radius; ++k) {
            sum += kernel[static_cast<std::size_t>(k + radius)] * row[std::clamp(x + k, 0, width - 1)];
        }
        result[x] = sum;
    }
}

RowSource BlurredRows(int width, int height, RowSource rows, const std::vector<float>& kernelX,
                      const std::vector<float>& kernelY) {
    const int radius = static_cast<int>(kernelY.size() / 2);
    // The window holds rows already blurred along x, so each is convolved once though it counts in
    // several results. Its 2 × radius + 1 rows run from y − radius to y + radius, just what one
    // result row reads.
    auto across = std::make_shared<RowWindow>(
        width, height, radius,
        [rows = std::move(rows), kernelX, width,
         line = std::vector<float>(static_cast<std::size_t>(width))](float* result) mutable {
            rows(line.data());
            ConvolveRow(line.data(), width, kernelX, result);
        });
    return [across, kernelY, width, radius, y = 0](float* result) mutable {
        std::fill_n(result, width, 0.0F);
        // Each value's terms are added in the kernel's order, as the plane's blur adds them.
        for (int k = -radius; k <= radius; ++k) {
            const float weight = kernelY[static_cast<std::size_t>(k + radius)];
            const float* line = across->row(y + k);
            for (int x = 0; x < width; ++x) {
                result[x] += weight * line[x];
            }
        }
        ++y;
    };
}

GreyPlane Blur(const GreyPlane& plane, const std::vector<float>& kernelX, const std::vector<float>& kernelY) {
    if (plane.values.empty()) {
        return plane;
    }
    return PlaneOf(plane.width, plane.height, BlurredRows(plane.width, plane.height, RowsOf(plane), kernelX, kernelY));
}

}  // namespace mikropic
