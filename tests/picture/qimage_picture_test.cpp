/*
 * Checks QImagePicture, which holds a QImage and gives its pixels as 24-bit colours, by writing
 * small pictures as rows of letters. ImageOf turns the letters into an image, the test changes the
 * picture through its setters, and RowsOf reads it back through pixel() so that the result can be
 * compared as text. This works only while ColourOf and LetterOf stay the reverse of each other.
 * The tests also cover positions outside the picture, the opaque image handed out for display, and
 * the independence of copies.
 */
#include "picture/qimage_picture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <climits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace mikropic {
namespace {

// Pictures as text: each letter one colour, "." white.
constexpr Colour ColourOf(char letter) {
    // The letters a to d have three different bytes each, so swapped channels do not pass
    // unnoticed: 0x302010 in place of 0x102030 reads back as "?".
    switch (letter) {
        case 'a':
            return 0x102030;
        case 'b':
            return 0x405060;
        case 'c':
            return 0x708090;
        case 'd':
            return 0xA0B0C0;
        case 'e':
            return 0x000000;
        case 'f':
            return 0xFF0000;
        case '.':
            return kWhite;
        default:
            // Belongs to no letter, so a mistyped one comes back as "?" and does not match.
            return 0xDEAD00;
    }
}

char LetterOf(Colour colour) {
    // A letter added to ColourOf has to be added to this list too, or its pixels read back as "?".
    for (const char letter : std::string("abcdef.")) {
        if (ColourOf(letter) == colour) {
            return letter;
        }
    }
    return '?';
}

// Needs at least one row, and every row as long as the first, because the first alone sets the
// width.
QImage ImageOf(const std::vector<std::string>& rows) {
    QImage image(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, 0xFF000000 | ColourOf(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
        }
    }
    return image;
}

// What the picture reads as, through pixel(), as text.
std::vector<std::string> RowsOf(const QImagePicture& picture) {
    // A picture of height 0 gives no rows at all, while one of width 0 gives an empty string for
    // each row.
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            row += LetterOf(picture.pixel(x, y));
        }
        rows.push_back(row);
    }
    return rows;
}

const std::vector<std::string> kStart = {"abc",  //
                                         "def"};

TEST(QImagePictureTest, ReadsColoursAsTwentyFourBits) {
    const QImagePicture picture(ImageOf(kStart));
    EXPECT_EQ(picture.width(), 3);
    EXPECT_EQ(picture.height(), 2);
    EXPECT_EQ(RowsOf(picture), kStart);
}

TEST(QImagePictureTest, PositionsOutsideReadAsInvalid) {
    const QImagePicture picture(ImageOf(kStart));
    // One step past each edge, the corner past both, and the ends of the int range, where
    // computing an offset before checking the bounds could overflow.
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{3, 0}, std::pair{0, 2}, std::pair{3, 2},
                               std::pair{INT_MIN, 0}, std::pair{0, INT_MAX}}) {
        EXPECT_EQ(picture.pixel(x, y), kInvalidColour) << "(" << x << ", " << y << ")";
    }
    // A picture made without an image has no pixel, not even at (0, 0).
    EXPECT_EQ(QImagePicture().pixel(0, 0), kInvalidColour);
}

TEST(QImagePictureTest, OtherFormatsAreConverted) {
    QImage mono(3, 1, QImage::Format_Mono);
    // Index 0 is white and index 1 black, so the expected ".e." comes out only if the conversion
    // looks the colours up in this table.
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // On an indexed image setPixel takes an index into the table, not a colour.
    mono.setPixel(0, 0, 0);
    mono.setPixel(1, 0, 1);
    mono.setPixel(2, 0, 0);
    const QImagePicture picture(mono);
    EXPECT_EQ(picture.image().format(), QImage::Format_RGB32);
    EXPECT_EQ(RowsOf(picture), std::vector<std::string>{".e."});
}

struct ResizeCase {
    const char* name;
    std::vector<std::pair<char, int>> steps;  // 'w' setWidth, 'h' setHeight
    std::vector<std::string> expected;
};

void PrintTo(const ResizeCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class ResizeTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeTest, KeepsTopLeftAndAddsWhite) {
    QImagePicture picture(ImageOf(kStart));
    // The steps run in order on the same picture, so each one starts from what the last left over.
    // Any letter but 'w' sets the height.
    for (const auto& [dimension, size] : GetParam().steps) {
        if (dimension == 'w') {
            picture.setWidth(size);
        } else {
            picture.setHeight(size);
        }
    }
    EXPECT_EQ(RowsOf(picture), GetParam().expected);
    const int expectedHeight = static_cast<int>(GetParam().expected.size());
    EXPECT_EQ(picture.height(), expectedHeight);
    // An empty picture has no last pixel: the position read below would be -1.
    if (picture.width() > 0 && picture.height() > 0) {
        // The image shown in the window is the same picture, opaque.
        EXPECT_EQ(picture.image().size(), QSize(picture.width(), picture.height()));
        EXPECT_EQ(picture.image().pixel(picture.width() - 1, picture.height() - 1),
                  0xFF000000 | picture.pixel(picture.width() - 1, picture.height() - 1));
    }
}

// In BothWays the width 4 and height 3 add white, then width 1 keeps only the first column: "a",
// "d", ".". ZeroWidthKeepsHeight loses all pixels but not its two rows, so widening again gives
// two white ones.
INSTANTIATE_TEST_SUITE_P(Steps, ResizeTest,
                         ::testing::Values(ResizeCase{"Wider", {{'w', 5}}, {"abc..", "def.."}},
                                           ResizeCase{"Narrower", {{'w', 2}}, {"ab", "de"}},
                                           ResizeCase{"Taller", {{'h', 3}}, {"abc", "def", "..."}},
                                           ResizeCase{"Shorter", {{'h', 1}}, {"abc"}},
                                           ResizeCase{"SameSize", {{'w', 3}, {'h', 2}}, {"abc", "def"}},
                                           ResizeCase{"BothWays", {{'w', 4}, {'h', 3}, {'w', 1}}, {"a", "d", "."}},
                                           ResizeCase{"StandardScreenOfSmallPicture",
                                                      {{'w', 6}, {'h', 4}},
                                                      {"abc...", "def...", "......", "......"}},
                                           ResizeCase{"ZeroWidthKeepsHeight", {{'w', 0}, {'w', 2}}, {"..", ".."}},
                                           ResizeCase{"NegativeHeightIsZero", {{'h', -4}}, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QImagePictureTest, SetPixelKeepsTwentyFourBitsAndIgnoresOutside) {
    QImagePicture picture(ImageOf(kStart));
    // The top byte 0x12 is dropped, leaving 0xFF0000, which is the letter f. The invalid colour
    // set next reads back as white in the expected rows.
    picture.setPixel(0, 0, 0x12FF0000);
    picture.setPixel(2, 1, kInvalidColour);
    for (const auto& [x, y] : {std::pair{-1, 0}, std::pair{0, -1}, std::pair{3, 0}, std::pair{0, 2}}) {
        // Black would show as "e" if a write outside landed on a neighbouring row.
        picture.setPixel(x, y, 0x000000);
    }
    EXPECT_EQ(RowsOf(picture), (std::vector<std::string>{"fbc", "de."}));
    EXPECT_EQ(picture.image().pixel(0, 0), 0xFFFF0000u);
}

TEST(QImagePictureTest, CopiesOfTheImageStayApart) {
    QImage source = ImageOf(kStart);
    QImagePicture picture(source);
    // QImage shares its data between copies until one is written to. This copy is taken before the
    // changes, so it has to keep the old first pixel.
    const QImage shown = picture.image();

    picture.setPixel(0, 0, 0x000000);
    // The change goes the other way here: blackening the source must not turn the "b" of the
    // picture into "e".
    source.setPixel(1, 0, 0xFF000000);
    EXPECT_EQ(RowsOf(picture), (std::vector<std::string>{"ebc", "def"}));
    EXPECT_EQ(shown.pixel(0, 0), 0xFF000000 | ColourOf('a'));

    // The column added by widening has to be writable like the rest, and the earlier change at (0,
    // 0) has to survive it.
    picture.setWidth(4);
    picture.setPixel(3, 1, ColourOf('a'));
    EXPECT_EQ(RowsOf(picture), (std::vector<std::string>{"ebc.", "defa"}));
}

}  // namespace
}  // namespace mikropic
