#pragma once

namespace mikropic {

// A picture's size in pixels.
struct PictureSize {
    int width = 0;
    int height = 0;
    bool operator==(const PictureSize&) const = default;
};

// A part of a picture: its top-left pixel and its size.
struct PictureRectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PictureRectangle&) const = default;
};

}  // namespace mikropic
