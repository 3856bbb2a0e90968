#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/memory_picture.h"

namespace mikropic::test_support {

// A picture from rows of colours.
inline MemoryPicture PictureOf(const std::vector<std::vector<Colour>>& rows) {
    MemoryPicture picture(rows.empty() ? 0 : static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            picture.setPixel(static_cast<int>(x), static_cast<int>(y), rows[y][x]);
        }
    }
    return picture;
}

// The grey of the given sRGB code.
inline Colour Grey(int code) {
    return static_cast<Colour>(code * 0x010101);
}

// A black-and-white picture as text: 'X' black, '.' white, '?' anything else.
inline std::vector<std::string> Art(const MemoryPicture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            const Colour colour = picture.pixel(x, y);
            row += colour == kBlack ? 'X' : colour == kWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Any picture as rows of hex colours.
inline std::vector<std::string> ColourText(const MemoryPicture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            char text[10];
            std::snprintf(text, sizeof text, "%s%06X", x == 0 ? "" : " ", static_cast<unsigned>(picture.pixel(x, y)));
            row += text;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace mikropic::test_support
