#pragma once

#include <vector>

#include "core/bytes.h"
#include "core/picture.h"

namespace mikropic {

// A picture held as a row-major buffer of colours, for the command line and for tests.
class MemoryPicture final : public Picture {
  public:
    MemoryPicture() = default;
    // A width × height picture filled with one colour; negative sizes count as 0.
    MemoryPicture(int width, int height, Colour fill = kWhite);
    // A width × height picture that takes over the colours, row by row from the top; colours missing at the
    // end are white, extra ones are dropped.
    MemoryPicture(int width, int height, std::vector<Colour>&& colours);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    // The colours row by row from the top, each row left to right.
    const std::vector<Colour>& colours() const { return m_colours; }
    PixelRows rows() const { return {m_width, m_height, m_colours.data(), static_cast<std::size_t>(m_width)}; }
    std::optional<PixelRows> pixelsInMemory() const override { return rows(); }

    Colour pixel(int x, int y) const override {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            return kInvalidColour;
        }
        return m_colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
    }
    void setWidth(int width) override;
    void setHeight(int height) override;
    void setPixel(int x, int y, Colour colour) override;
    Bytes encodeScreenBlock(int width, int height, const ScreenFraming& framing) const override;

  private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Colour> m_colours;
};

}  // namespace mikropic
