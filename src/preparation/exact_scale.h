#pragma once

#include <algorithm>
#include <cstdint>

namespace mikropic {

// The exact arithmetic the resizes share, so that the sizes they give round the same on every machine.

// A scale as an exact fraction, so that the sizes it gives round the same on every machine.
struct Ratio {
    std::int64_t numerator;
    std::int64_t denominator;
};

inline bool IsBelow(Ratio a, Ratio b) {
    return a.numerator * b.denominator < b.numerator * a.denominator;
}

inline Ratio Smaller(Ratio a, Ratio b) {
    return IsBelow(b, a) ? b : a;
}

// round(value × ratio / divisor), half up, at least 1.
inline int ScaledSide(std::int64_t value, Ratio ratio, int divisor) {
    const std::int64_t numerator = value * ratio.numerator;
    const std::int64_t denominator = ratio.denominator * divisor;
    return static_cast<int>(std::max<std::int64_t>(1, (2 * numerator + denominator) / (2 * denominator)));
}

// value / 2 rounded down, negative values too.
inline int FloorHalf(int value) {
    return value >= 0 ? value / 2 : (value - 1) / 2;
}

}  // namespace mikropic
