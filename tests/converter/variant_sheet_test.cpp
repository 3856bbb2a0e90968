/*
 * Tests drawing all variants of one picture on a single labelled sheet, and the small font its
 * labels use. Option words become settings, the settings become variants, and the converted
 * variants are drawn as one sheet whose views tell where each screen lies. Variants, conversions
 * and views run in the same order, so one index names the same variant in all three. The layout is
 * checked from the views and the sheet's pixels alone, while the label tests call the line
 * breaking and the letter drawing directly.
 */
#include "converter/variant_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "converter/label_font.h"
#include "support/ramp_picture.h"
#include "tape/screen_preview.h"

namespace mikropic {
namespace {

using test_support::Ramp;

// Reads row by row from the top left, so the result compares directly with a whole picture's
// colours; a view of another size fails too, as the vectors then differ in length.
std::vector<Colour> pixelsIn(const MemoryPicture& picture, PictureRectangle area) {
    std::vector<Colour> pixels;
    for (int y = area.top; y < area.top + area.height; ++y) {
        for (int x = area.left; x < area.left + area.width; ++x) {
            pixels.push_back(picture.pixel(x, y));
        }
    }
    return pixels;
}

// Right and bottom edges are exclusive: areas that only touch, such as one 10 wide at left 0 and
// its neighbour at left 10, do not overlap.
bool overlap(PictureRectangle first, PictureRectangle second) {
    return first.left < second.left + second.width && second.left < first.left + first.width &&
           first.top < second.top + second.height && second.top < first.top + first.height;
}

// Each screen lies on the sheet as `preview` draws it for the variant's machine, in a grid whose longer side
// follows the screens', below its label.
TEST(DrawVariantSheet, PlacesEachScreenBelowItsLabel) {
    struct Case {
        // The number of columns expected, counted below as distinct left edges.
        std::vector<std::string> words;
        std::size_t across;
    };
    const std::vector<Case> cases = {
        {{"--standard-screen"}, 3},
        {{"--resize=30x90", "--upscale"}, 2},
        {{"--machine", "radio86", "--standard-screen"}, 3},
        {{"--machine", "radio86", "--standard-screen", "--autostart", "--compress-lines"}, 3},
        {{"--machine", "radio86", "--resize=30x90", "--upscale"}, 2}};
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.words));
        const std::vector<Variant> variants = VariantsFor(ParseConvertSettings(each.words));
        MemoryPicture picture = Ramp(120, 90);
        const std::vector<VariantConversion> conversions = ConvertVariants(picture, variants);
        const VariantSheet sheet = DrawVariantSheet(variants, conversions, 2);
        // Stops the test on a mismatch, since the loop uses one index for all three vectors.
        ASSERT_EQ(sheet.views.size(), variants.size());
        std::set<int> lefts;
        for (std::size_t index = 0; index < sheet.views.size(); ++index) {
            const PictureRectangle view = sheet.views[index];
            // The scale of 2 must be the one the sheet was drawn with, or the pixels cannot match.
            const MemoryPicture screen = RenderScreenPreview(conversions[index].conversion.tapeImage, 2, nullptr,
                                                             conversions[index].conversion.grid,
                                                             Machine(variants[index].settings.options.Machine));
            EXPECT_EQ(pixelsIn(sheet.picture, view), screen.colours()) << "variant " << index;
            lefts.insert(view.left);
            for (std::size_t other = 0; other < index; ++other) {
                EXPECT_FALSE(overlap(view, sheet.views[other])) << index << " over " << other;
            }
            // The label lies between the screen and the one above it, or the sheet's top.
            int labelTop = 0;
            // Finds the lowest bottom edge among the views higher up in the same column; in the
            // top row none qualifies and the label's area starts at 0.
            for (const PictureRectangle& above : sheet.views) {
                if (above.left == view.left && above.top < view.top) {
                    labelTop = std::max(labelTop, above.top + above.height);
                }
            }
            const PictureRectangle label{view.left, labelTop, view.width, view.top - labelTop};
            const std::vector<Colour> labelPixels = pixelsIn(sheet.picture, label);
            EXPECT_NE(std::count(labelPixels.begin(), labelPixels.end(), kSheetLabelColour), 0) << "variant " << index;
            // No label runs into the next column: the gap before each column is bare.
            const PictureRectangle gapBefore{view.left - 4 * 2, 0, 4 * 2, sheet.picture.height()};
            // The strip is 4 x 2 = 8 pixels wide and as high as the sheet, so it crosses the label
            // rows too. For the leftmost column it is the sheet's margin.
            const std::vector<Colour> gapPixels = pixelsIn(sheet.picture, gapBefore);
            EXPECT_EQ(std::count(gapPixels.begin(), gapPixels.end(), kSheetBackground),
                      static_cast<std::ptrdiff_t>(gapPixels.size()))
                << "variant " << index;
            EXPECT_LE(view.left + view.width, sheet.picture.width());
            EXPECT_LE(view.top + view.height, sheet.picture.height());
        }
        EXPECT_EQ(lefts.size(), each.across);
    }
}

TEST(VariantLabelLines, BreaksBetweenOptionsAlone) {
    const Variant variant = VariantsFor(ParseConvertSettings({}))[1];
    const int scale = 2;
    // The width is exactly that of the 25-character middle line, so a line that just fits must
    // stay whole, while "--resize fit --levels auto", at 26 characters, must break.
    EXPECT_EQ(VariantLabelLines(variant, LabelTextWidth("--levels auto --sharpen 1", scale), scale),
              (std::vector<std::string>{"--resize fit", "--levels auto --sharpen 1", "--dither floyd-steinberg"}));
    // At a width of one pixel nothing fits, yet an option keeps its value beside it and overruns
    // the width.
    EXPECT_EQ(VariantLabelLines(variant, 1, scale),
              (std::vector<std::string>{"--resize fit", "--levels auto", "--sharpen 1", "--dither floyd-steinberg"}));
}

// The picture is exactly one glyph cell at scale 1, so two characters' colours are equal only when
// their shapes are.
MemoryPicture drawn(char character) {
    MemoryPicture picture(kLabelGlyphWidth, kLabelGlyphHeight, kBlack);
    DrawLabelText(picture, std::string(1, character), 0, 0, 1, kWhite);
    return picture;
}

// Every character a label can hold has a glyph of its own: none is the box drawn for a character without one, and no
// two are alike.
TEST(LabelFont, DrawsEveryCharacterOfTheOptionsApart) {
    const std::string characters = "abcdefghijklmnopqrstuvwxyz0123456789-.";
    // Stands for the characters without a glyph, whose shape none of those above may share.
    const std::vector<Colour> missing = drawn('\x7F').colours();
    std::set<std::vector<Colour>> seen;
    for (const char character : characters) {
        const std::vector<Colour> glyph = drawn(character).colours();
        EXPECT_NE(glyph, missing) << character;
        EXPECT_TRUE(seen.insert(glyph).second) << character << " looks like another";
    }
    // The space is tested apart from the others because its right glyph is an empty cell, not the
    // box.
    EXPECT_EQ(drawn(' ').colours(), MemoryPicture(kLabelGlyphWidth, kLabelGlyphHeight, kBlack).colours());
}

// The letters a label writes are drawn where asked, each pixel of the font scale x scale, a pixel apart.
TEST(LabelFont, DrawsTheTextAtItsPlaceAndScale) {
    MemoryPicture picture(20, 20, kBlack);
    DrawLabelText(picture, "-l", 1, 2, 2, kWhite);
    // Two glyphs of 5 columns and the bare column between them make 11, doubled to 22. Starting at
    // x 1 the text passes the 20-pixel picture's right edge, so the foot of the l is cut to five
    // pixels of its six.
    EXPECT_EQ(LabelTextWidth("-l", 2), 22);
    // The minus from x 1, the l from x 1 + 6 x 2, both from y 2.
    const std::vector<std::string> expected = {
        "....................", "....................", "...............XXXX.", "...............XXXX.",
        ".................XX.", ".................XX.", ".................XX.", ".................XX.",
        ".XXXXXXXXXX......XX.", ".XXXXXXXXXX......XX.", ".................XX.", ".................XX.",
        ".................XX.", ".................XX.", "...............XXXXX", "...............XXXXX",
        "....................", "....................", "....................", "....................",
    };
    std::vector<std::string> actual;
    // Rows become strings so that a failure prints as a readable drawing.
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            row += picture.pixel(x, y) == kWhite ? 'X' : '.';
        }
        actual.push_back(row);
    }
    EXPECT_EQ(actual, expected);
}

}  // namespace
}  // namespace mikropic
