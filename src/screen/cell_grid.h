#pragma once

namespace mikropic {

// The picture's size rounded up to even numbers; the conversion's cell grid runs over it.
struct WorkingSize {
    int width = 0;
    int height = 0;
};

// A grid of cells: a screen's columns and rows. A free-size file keeps its grid only modulo 256, so a caller that
// wrote the file says which grid it is.
struct CellGrid {
    int columns = 0;
    int rows = 0;
    bool operator==(const CellGrid&) const = default;
};

// The working size for a picture of the given size: each odd dimension gains one column or row, which lies
// outside the picture and so reads as lit.
WorkingSize WorkingSizeFor(int pictureWidth, int pictureHeight);

}  // namespace mikropic
