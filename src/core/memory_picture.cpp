/*
 * Holds a picture as 32-bit colours in one row-major buffer. Pixel access checks a position
 * against the width and height and then indexes the buffer directly, so construction and resizing
 * must keep its length at width times height.
 */
#include "core/memory_picture.h"

#include <algorithm>

#include "core/cell_encoder.h"

namespace mikropic {

namespace {

std::size_t area(int width, int height) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

MemoryPicture::MemoryPicture(int width, int height, Colour fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_colours(area(m_width, m_height), fill) {}

MemoryPicture::MemoryPicture(int width, int height, std::vector<Colour>&& colours)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_colours(std::move(colours)) {
    // Reads never check the buffer's own length, so a short one has to be filled up here.
    m_colours.resize(area(m_width, m_height), kWhite);
}

void MemoryPicture::setWidth(int width) {
    width = std::max(width, 0);
    if (width == m_width) {
        return;
    }
    std::vector<Colour> resized(area(width, m_height), kWhite);
    const int kept = std::min(width, m_width);
    for (int y = 0; y < m_height; ++y) {
        // Going from width 4 to 6, row 2 moves from index 8 to index 12 and keeps its 4 colours.
        const auto from = m_colours.begin() + static_cast<std::ptrdiff_t>(area(m_width, y));
        std::copy(from, from + kept, resized.begin() + static_cast<std::ptrdiff_t>(area(width, y)));
    }
    m_colours = std::move(resized);
    m_width = width;
}

void MemoryPicture::setHeight(int height) {
    height = std::max(height, 0);
    m_colours.resize(area(m_width, height), kWhite);
    m_height = height;
}

void MemoryPicture::setPixel(int x, int y, Colour colour) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return;
    }
    m_colours[area(m_width, y) + static_cast<std::size_t>(x)] = colour;
}

Bytes MemoryPicture::encodeScreenBlock(int width, int height, const ScreenFraming& framing) const {
    // The argument's exact type picks the template; the Picture overload would call this method
    // again.
    return EncodeScreenBlock(*this, width, height, framing);
}

}  // namespace mikropic
