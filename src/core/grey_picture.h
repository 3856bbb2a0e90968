#pragma once

#include <cstdint>
#include <vector>

#include "core/bytes.h"
#include "core/picture.h"

namespace mikropic {

// A picture of greys held in one byte a pixel, its sRGB code: what the preparation makes of a large picture,
// a quarter of the memory of its colours.
class GreyPicture final : public Picture {
  public:
    GreyPicture() = default;
    // A width × height picture in one grey; negative sizes count as 0.
    GreyPicture(int width, int height, std::uint8_t fill = 0xFF);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    // The codes row by row from the top, each row left to right.
    std::vector<std::uint8_t>& codes() { return m_codes; }
    const std::vector<std::uint8_t>& codes() const { return m_codes; }

    Colour pixel(int x, int y) const override {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            return kInvalidColour;
        }
        return Colour{m_codes[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                              static_cast<std::size_t>(x)]} *
               0x010101;
    }
    void setWidth(int width) override;
    void setHeight(int height) override;
    // The colour must be a grey (an assertion): the standard screen's border, black or white, is one.
    void setPixel(int x, int y, Colour colour) override;
    Bytes encodeScreenBlock(int width, int height, const ScreenFraming& framing) const override;

  private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_codes;
};

}  // namespace mikropic
