/*
 * Stores a picture of greys in one row-major byte buffer whose length stays width times height.
 * Pixel positions are computed from the width, so a resize has to change buffer and size together.
 */
#include "core/grey_picture.h"

#include <algorithm>
#include <cassert>

#include "core/cell_encoder.h"

namespace mikropic {

namespace {

std::size_t area(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

constexpr std::uint8_t kWhiteCode = 0xFF;

}  // namespace

GreyPicture::GreyPicture(int width, int height, std::uint8_t fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_codes(area(m_width, m_height), fill) {}

void GreyPicture::setWidth(int width) {
    width = std::max(width, 0);
    if (width == m_width) {
        return;
    }
    // A new width moves the start of each row after the first, so rows are copied one by one into
    // a white buffer.
    std::vector<std::uint8_t> resized(area(width, m_height), kWhiteCode);
    const int kept = std::min(width, m_width);
    for (int y = 0; y < m_height; ++y) {
        const auto from = m_codes.begin() + static_cast<std::ptrdiff_t>(area(m_width, y));
        std::copy(from, from + kept, resized.begin() + static_cast<std::ptrdiff_t>(area(width, y)));
    }
    m_codes = std::move(resized);
    m_width = width;
}

void GreyPicture::setHeight(int height) {
    height = std::max(height, 0);
    // Rows lie end to end, so a new height only adds or drops bytes at the end.
    m_codes.resize(area(m_width, height), kWhiteCode);
    m_height = height;
}

void GreyPicture::setPixel(int x, int y, Colour colour) {
    // The greys are the multiples of 0x010101 up to white: 0x808080 passes, 0x808081 leaves 1.
    assert((colour & kWhite) % 0x010101 == 0);
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_codes[area(m_width, y) + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour & 0xFF);
}

Bytes GreyPicture::encodeScreenBlock(int width, int height, const ScreenFraming& framing) const {
    return EncodeScreenBlock(*this, width, height, framing);
}

}  // namespace mikropic
