#pragma once

#include "core/bytes.h"

namespace mikropic {

// The picture's size rounded up to even numbers; the conversion's cell grid runs over it.
struct WorkingSize {
    int width = 0;
    int height = 0;
};

// A picture already turned into cell codes (by a font's glyphs): columns × rows, row by row.
struct CellCodes {
    int columns = 0;
    int rows = 0;
    Bytes codes;
};

// The working size for a picture of the given size: each odd dimension gains one column or row, which lies
// outside the picture and so reads as lit.
WorkingSize WorkingSizeFor(int pictureWidth, int pictureHeight);

}  // namespace mikropic
