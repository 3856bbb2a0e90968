/*
 * Checks EncodeScreenBlock, which turns each 2 by 2 block of pixels into one byte and can put
 * framing text around the rows and the whole. Most tests make a picture, from text through Drawn
 * or filled with one colour, encode it at a given pixel size and compare the bytes with a list
 * written by hand. EveryCell fixes the code of a single cell, and the later tests rely on those
 * codes for colour, odd sizes, cell order and framing. CountingPicture stands between the encoder
 * and a real picture to count the calls that reach it.
 */
#include "core/cell_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/memory_picture.h"
#include "support/bytes_matchers.h"

namespace mikropic {
namespace {

using test_support::ByteString;
using test_support::SameBytes;

// A picture drawn as text: 'X' is pure black (unlit), anything else white (lit).
MemoryPicture Drawn(const std::vector<std::string>& rows) {
    // The first row sets the width, so no later row may be shorter, and what a longer one has
    // beyond it is dropped. An empty list gives a 0 by 0 picture without calling front(), which is
    // undefined on an empty vector.
    const int height = static_cast<int>(rows.size());
    const int width = height == 0 ? 0 : static_cast<int>(rows.front().size());
    MemoryPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.setPixel(x, y,
                             rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == 'X' ? kBlack : kWhite);
        }
    }
    return picture;
}

// A picture that counts its reads, to show each pixel is read once and nothing is written.
class CountingPicture final : public Picture {
  public:
    explicit CountingPicture(const MemoryPicture& source) : m_source(source) {}
    int width() const override { return m_source.width(); }
    int height() const override { return m_source.height(); }
    Colour pixel(int x, int y) const override {
        // Counted before the call is passed on, so a read outside the source would count too.
        ++reads;
        return m_source.pixel(x, y);
    }
    // The setters only count: the size and the pixels stay those of the source, whatever is asked.
    void setWidth(int) override { ++writes; }
    void setHeight(int) override { ++writes; }
    void setPixel(int, int, Colour) override { ++writes; }
    // Mutable because pixel() is const and still has to count.
    mutable int reads = 0;
    int writes = 0;

  private:
    // Held by reference, so the source must outlive this object.
    const MemoryPicture& m_source;
};

// The codes add up from the lit quarters: top-left 0x01, top-right 0x02, bottom-right 0x04,
// bottom-left 0x10. So ".X" over ".X" is 0x01 + 0x10 = 0x11, and all four lit give 0x17.
struct CellCase {
    const char* top;     // top-left, top-right: '.' lit, 'X' dark
    const char* bottom;  // bottom-left, bottom-right
    int code;
};

// Every block glyph, drawn with lit quarters as '.', next to the code the target gives it.
const CellCase kAllCells[] = {
    {"XX", "XX", 0x00}, {".X", "XX", 0x01}, {"X.", "XX", 0x02}, {"..", "XX", 0x03},
    {"XX", "X.", 0x04}, {".X", "X.", 0x05}, {"X.", "X.", 0x06}, {"..", "X.", 0x07},
    {"XX", ".X", 0x10}, {".X", ".X", 0x11}, {"X.", ".X", 0x12}, {"..", ".X", 0x13},
    {"XX", "..", 0x14}, {".X", "..", 0x15}, {"X.", "..", 0x16}, {"..", "..", 0x17},
};

class EveryCell : public ::testing::TestWithParam<CellCase> {};

TEST_P(EveryCell, GivesTheCodeOfItsLitQuarters) {
    const CellCase& cell = GetParam();
    const MemoryPicture picture = Drawn({cell.top, cell.bottom});
    // A 2 by 2 picture is exactly one cell, and the empty framing adds nothing, so the result must
    // be a single byte.
    EXPECT_TRUE(SameBytes(ByteString({cell.code}), EncodeScreenBlock(picture, 2, 2, {})))
        << cell.top << " / " << cell.bottom;
}

INSTANTIATE_TEST_SUITE_P(BlockGlyphs, EveryCell, ::testing::ValuesIn(kAllCells));

TEST(EncodeScreenBlock, OnlyPureBlackIsDark) {
    struct Case {
        Colour colour;
        int code;
    };
    // 0x000001 is the nearest colour to black and must already count as lit: darkness is equality
    // with black, not a brightness threshold.
    for (const Case& c : {Case{0x000000, 0x00}, Case{0x000001, 0x17}, Case{0x010101, 0x17}, Case{0x808080, 0x17},
                          Case{0xFFFFFF, 0x17}}) {
        const MemoryPicture picture(6, 4, c.colour);
        // 6 by 4 pixels make 3 by 2 cells, hence six equal codes.
        EXPECT_TRUE(SameBytes(std::string(6, static_cast<char>(c.code)), EncodeScreenBlock(picture, 6, 4, {})))
            << std::hex << c.colour;
    }
}

TEST(EncodeScreenBlock, ReadsTheAddedColumnAndRowOfAnOddPictureAsLit) {
    const MemoryPicture threeWide(3, 2, kBlack);
    // The second cell has its right column outside the picture. Those two quarters are lit, 0x02 +
    // 0x04 = 0x06, though the picture itself is all black.
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x06}), EncodeScreenBlock(threeWide, 4, 2, {})));
    const MemoryPicture threeHigh(2, 3, kBlack);
    // Here the lower cell lacks its bottom row: 0x04 + 0x10 = 0x14.
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x14}), EncodeScreenBlock(threeHigh, 2, 4, {})));
}

TEST(EncodeScreenBlock, LaysCellsOutRowByRowWithNothingBetween) {
    // Cell (i, j) must land at j * C + i: a diagonal of dark cells in a lit picture shows any mix-up.
    const MemoryPicture picture = Drawn({
        "XX....",
        "XX....",
        "..XX..",
        "..XX..",
    });
    // With C = 3 the dark cells (0, 0) and (1, 1) land at 0 and 1 * 3 + 1 = 4.
    EXPECT_TRUE(SameBytes(ByteString({0x00, 0x17, 0x17, 0x17, 0x00, 0x17}), EncodeScreenBlock(picture, 6, 4, {})));
}

TEST(EncodeScreenBlock, FreeSizeLengthIsOneByteACell) {
    // 64 by 25 cells here, and 320 by 240 in the next line.
    EXPECT_EQ(1600u, EncodeScreenBlock(MemoryPicture(128, 50), 128, 50, {}).size());
    EXPECT_EQ(76800u, EncodeScreenBlock(MemoryPicture(640, 480), 640, 480, {}).size());
}

TEST(EncodeScreenBlock, PlacesTheFramingRunsAroundEveryRow) {
    const ScreenFraming framing{"<<", "[", "]]", ">"};
    const MemoryPicture picture(4, 4, kBlack);
    // The order is the opening run, then for each row its own start, codes and end, then the
    // closing run: 2 + 2 * (1 + 2 + 2) + 1 = 13 bytes. The length is given because the codes are
    // zero bytes, at which a plain literal would end.
    EXPECT_TRUE(SameBytes(std::string("<<[\0\0]][\0\0]]>", 13), EncodeScreenBlock(picture, 4, 4, framing)));
}

TEST(EncodeScreenBlock, EmptyGridsKeepTheirFraming) {
    const ScreenFraming framing{"L", "[", "]", "T"};
    const MemoryPicture picture(4, 4, kBlack);
    // No height means no rows, so the row runs vanish and only the outer ones remain. No width
    // with height 4 still means two rows, each framed around nothing.
    EXPECT_EQ("", EncodeScreenBlock(picture, 4, 0, {}));
    EXPECT_EQ("LT", EncodeScreenBlock(picture, 4, 0, framing));
    EXPECT_EQ("L[][]T", EncodeScreenBlock(picture, 0, 4, framing));
}

TEST(EncodeScreenBlock, ReadsEachPixelOnceAndNeverWrites) {
    const MemoryPicture source = Drawn({"X.X.", ".X.X"});
    CountingPicture counting(source);
    const std::string first = EncodeScreenBlock(static_cast<const Picture&>(counting), 4, 2, {});
    // Checked before the second encoding below, which reads the picture again and would raise the
    // count.
    EXPECT_EQ(8, counting.reads);
    EXPECT_EQ(0, counting.writes);
    EXPECT_EQ(first, EncodeScreenBlock(static_cast<const Picture&>(counting), 4, 2, {}));
}

}  // namespace
}  // namespace mikropic
