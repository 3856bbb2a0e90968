/*
 * Places a picture on a machine's standard screen in two parts that must agree in colour: runs of
 * fill codes for the border cells around the picture area, and painted pixels where the picture is
 * smaller than that area.
 */
#include "screen/screen_fit.h"

#include <algorithm>

namespace mikropic {

namespace {

constexpr std::uint8_t kBlackFillCode = 0x00;
constexpr std::uint8_t kWhiteFillCode = 0x17;

void paintColumns(Picture& picture, int fromColumn, int fromRow, Colour colour) {
    for (int x = std::max(fromColumn, 0); x < picture.width(); ++x) {
        for (int y = std::max(fromRow, 0); y < picture.height(); ++y) {
            picture.setPixel(x, y, colour);
        }
    }
}

}  // namespace

std::uint8_t FillCode(BorderChoice border) {
    return border == BorderChoice::White ? kWhiteFillCode : kBlackFillCode;
}

Colour BorderColour(BorderChoice border) {
    return border == BorderChoice::White ? kWhite : kBlack;
}

Bytes FillRun(std::uint8_t fillCode, int count) {
    // A negative count becomes an empty run; cast unclamped, it would turn into a huge size.
    return Bytes(static_cast<std::size_t>(std::max(count, 0)), static_cast<char>(fillCode));
}

ScreenFraming StandardScreenFraming(const MachineDescription& machine, BorderChoice border) {
    const std::uint8_t fill = FillCode(border);
    // On the Mikrosha the runs are 234, 8, 6 and 156 codes. The side runs serve each of the 25
    // picture rows: 234 + 25 × (8 + 64 + 6) + 156 = 2340, the whole screen.
    return {
        FillRun(fill, machine.rowsAbovePicture * machine.screenColumns),
        FillRun(fill, machine.columnsLeftOfPicture),
        FillRun(fill, machine.columnsRightOfPicture()),
        FillRun(fill, machine.rowsBelowPicture() * machine.screenColumns),
    };
}

ScreenFraming FitStandardScreen(const MachineDescription& machine, Picture& picture, int width, int height,
                                BorderChoice border) {
    ScreenFraming framing = StandardScreenFraming(machine, border);
    // The resize comes first because the painting runs to the picture's new edges. A 100 × 40
    // working size gets columns 100..127 and rows 40..49 painted; one of 128 × 50 or more gets
    // none.
    picture.setWidth(machine.pictureWidth());
    picture.setHeight(machine.pictureHeight());
    const Colour colour = BorderColour(border);
    paintColumns(picture, width, 0, colour);   // right border, all rows
    paintColumns(picture, 0, height, colour);  // bottom border, all columns
    return framing;
}

}  // namespace mikropic
