/*
 * Draws the screens of all variants into one picture, each below its own label, in a grid of three
 * by two or two by three. DrawVariantSheet renders every screen before placing any, because the
 * largest width and height and the longest option set one tile size for all. VariantLabelLines
 * then wraps the labels to that tile. Variants and conversions are matched by index, so they must
 * be in the same order, with at least as many variants as conversions.
 */
#include "converter/variant_sheet.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "converter/label_font.h"
#include "tape/screen_preview.h"

namespace mikropic {

namespace {

// The grid of the sheet: the longer side of a screen gets the fewer screens side by side.
constexpr int kLongSideCount = 3;
constexpr int kShortSideCount = 2;

// Each option with the words of its value after it: the parts a label is never broken within.
std::vector<std::string> optionsWithValues(const std::vector<std::string>& words) {
    std::vector<std::string> options;
    for (const std::string& word : words) {
        // Only a leading double dash starts an option, so a value such as -5 stays with its name.
        // The first word always opens an entry, which keeps back() off an empty list.
        if (options.empty() || word.rfind("--", 0) == 0) {
            options.push_back(word);
        } else {
            options.back() += " " + word;
        }
    }
    return options;
}

// Does not clip: the caller must leave room for the whole view at this position.
void copyInto(MemoryPicture& sheet, const MemoryPicture& view, int left, int top) {
    for (int y = 0; y < view.height(); ++y) {
        for (int x = 0; x < view.width(); ++x) {
            sheet.setPixel(left + x, top + y, view.pixel(x, y));
        }
    }
}

}  // namespace

std::vector<std::string> VariantLabelLines(const Variant& variant, int width, int scale) {
    std::vector<std::string> lines;
    for (const std::string& option : optionsWithValues(variant.words)) {
        // Measures the joined text, space included, just as it would be drawn. An option wider
        // than the width still gets a line of its own, unbroken.
        if (!lines.empty() && LabelTextWidth(lines.back() + " " + option, scale) <= width) {
            lines.back() += " " + option;
        } else {
            lines.push_back(option);
        }
    }
    return lines;
}

VariantSheet DrawVariantSheet(const std::vector<Variant>& variants, const std::vector<VariantConversion>& conversions,
                              int scale, const FontGlyphs* font) {
    std::vector<MemoryPicture> views;
    int viewWidth = 0;
    int viewHeight = 0;
    for (const VariantConversion& each : conversions) {
        views.push_back(RenderScreenPreview(each.conversion.tapeImage, scale, font, each.conversion.grid,
                                            Machine(each.chosen.options.Machine)));
        viewWidth = std::max(viewWidth, views.back().width());
        viewHeight = std::max(viewHeight, views.back().height());
    }
    // A screen narrower than an option and its value leaves room for them beside it.
    int tileWidth = viewWidth;
    for (std::size_t index = 0; index < views.size(); ++index) {
        for (const std::string& option : optionsWithValues(variants[index].words)) {
            tileWidth = std::max(tileWidth, LabelTextWidth(option, scale));
        }
    }
    std::vector<std::vector<std::string>> labels;
    std::size_t labelLines = 0;
    for (std::size_t index = 0; index < views.size(); ++index) {
        // Wrapped only now that the tile is at least as wide as the widest option, so no line runs
        // out of its tile.
        labels.push_back(VariantLabelLines(variants[index], tileWidth, scale));
        labelLines = std::max(labelLines, labels.back().size());
    }
    const int gap = 4 * scale;
    const int lineHeight = kLabelLineHeight * scale;
    const int labelHeight = static_cast<int>(labelLines) * lineHeight;
    // Judged by the screens, not by tiles widened for labels: 384 by 256 gives three across and
    // two down. Either way there are six places, and a seventh tile would start below the sheet.
    const bool wide = viewWidth >= viewHeight;
    const int across = wide ? kLongSideCount : kShortSideCount;
    const int down = wide ? kShortSideCount : kLongSideCount;
    VariantSheet sheet;
    // One gap follows each tile and one more leads: at scale 1, three tiles 100 wide take 3 * 104
    // + 4 = 316 pixels.
    sheet.picture = MemoryPicture(across * (tileWidth + gap) + gap, down * (labelHeight + viewHeight + gap) + gap,
                                  kSheetBackground);
    for (std::size_t index = 0; index < views.size(); ++index) {
        // Fills row by row: with three across, index 4 lands in column 1 of row 1, counted from
        // zero.
        const int left = gap + static_cast<int>(index) % across * (tileWidth + gap);
        const int top = gap + static_cast<int>(index) / across * (labelHeight + viewHeight + gap);
        for (std::size_t line = 0; line < labels[index].size(); ++line) {
            DrawLabelText(sheet.picture, labels[index][line], left, top + static_cast<int>(line) * lineHeight, scale,
                          kSheetLabelColour);
        }
        // Starts below the tallest label even when its own is shorter, so the screens of a row
        // line up.
        copyInto(sheet.picture, views[index], left, top + labelHeight);
        // Records the screen's own rectangle, without the label or the spare width of the tile.
        sheet.views.push_back({left, top + labelHeight, views[index].width(), views[index].height()});
    }
    return sheet;
}

}  // namespace mikropic
