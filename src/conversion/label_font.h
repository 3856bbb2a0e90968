#pragma once

#include <string_view>

#include "core/memory_picture.h"

namespace mikropic {

// A small bitmap font of our own for the labels of pictures the program draws without Qt: the lower-case letters,
// the digits, the space and the punctuation of the command line's options, each in a cell of 5 × 7 pixels with
// a pixel of space after it and two lines below. Other characters are drawn as an empty box.
inline constexpr int kLabelGlyphWidth = 5;
inline constexpr int kLabelGlyphHeight = 7;
inline constexpr int kLabelAdvance = kLabelGlyphWidth + 1;
inline constexpr int kLabelLineHeight = kLabelGlyphHeight + 2;

// The width in pixels of a line of text at the scale (each pixel of the font scale × scale pixels).
int LabelTextWidth(std::string_view text, int scale);

// Draws a line of text with its top-left corner at left, top, in the colour; pixels outside the picture are left
// out.
void DrawLabelText(MemoryPicture& picture, std::string_view text, int left, int top, int scale, Colour colour);

}  // namespace mikropic
