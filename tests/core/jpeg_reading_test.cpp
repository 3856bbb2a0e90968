#include "core/jpeg_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace mikropic {
namespace {

std::string BigEndian16(unsigned value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

// The start of a JPEG file up to its frame header: the start marker, an APP0 segment and the frame.
std::string FileClaiming(unsigned width, unsigned height, int components, char frameCode = '\xC2',
                         const std::string& beforeFrame = "") {
    std::string file = "\xFF\xD8";
    file += "\xFF\xE0" + BigEndian16(16) + std::string("JFIF\0\1\1\0\0\1\0\1\0\0", 14);
    file += beforeFrame;
    file += std::string("\xFF") + frameCode + BigEndian16(8 + 3 * components) + '\x08' + BigEndian16(height) +
            BigEndian16(width) + static_cast<char>(components);
    for (int c = 0; c < components; ++c) {
        file += std::string{static_cast<char>(c + 1), '\x11', '\x00'};
    }
    return file;
}

TEST(JpegDecodingBoundsTest, AllowsWhatTheCoefficientsLeaveRoomFor) {
    // Two bytes for each pixel of each component: 23170 x 23170 grey is the largest square within 2^30.
    const struct {
        const char* name;
        std::string file;
        bool within;
    } cases[] = {
        {"a 12000 x 8000 photograph", FileClaiming(12000, 8000, 3), true},
        {"the largest square in grey", FileClaiming(23170, 23170, 1), true},
        {"one pixel row more", FileClaiming(23170, 23171, 1), false},
        {"the largest claim in four components", FileClaiming(65535, 65535, 4), false},
        {"a baseline frame", FileClaiming(65535, 65535, 3, '\xC0'), false},
        {"an arithmetic-coded progressive frame", FileClaiming(30000, 30000, 3, '\xCA'), false},
        {"fill bytes and a restart marker before the frame", FileClaiming(40000, 40000, 1, '\xC2', "\xFF\xFF\xFF\xD0"),
         false},
        // A table segment (DHT, C4) is not a frame, whatever its bytes would say as one.
        {"a table that is no frame",
         FileClaiming(100, 100, 1, '\xC2', "\xFF\xC4" + BigEndian16(7) + "\xFF\xFF\xFF\xFF\x03"), true},
        {"a frame cut short", FileClaiming(65535, 65535, 3).substr(0, 24), true},
        {"no marker at all", "not a JPEG file", true},
        {"empty", "", true},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(IsWithinJpegDecodingBounds(example.file), example.within);
    }
}

}  // namespace
}  // namespace mikropic
