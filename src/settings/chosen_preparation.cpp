/*
 * Turns the settings into what loaders and the preparation need. A loader first asks
 * BackgroundFor's chooser for the colour under a transparent picture; ChosenPreparation then
 * judges the loaded picture with the same transparency. Both go through AutoChosenBackground, so
 * the choice is told the very background the loader used.
 */
#include "settings/chosen_preparation.h"

#include <cstddef>

namespace mikropic {

bool AsksForPreparation(const ConvertSettings& settings) {
    return settings.autoPreparation || RequestsPreparation(settings.preparation);
}

AutoChoice ChosenPreparation(const MemoryPicture& picture, const ConvertSettings& settings,
                             const Transparency& transparency) {
    return ChosenPreparation(picture.rows(), settings, transparency);
}

namespace {

PixelRows croppedRows(PixelRows picture, PictureRectangle part) {
    // A view, not a copy: it starts at the part's first pixel and keeps the full picture's stride
    // to step between rows, so the picture must outlive it.
    return {part.width, part.height, picture.row(part.top) + part.left, picture.stride};
}

AlphaPlane croppedAlpha(const AlphaPlane& alpha, PictureRectangle part) {
    AlphaPlane cropped{part.width, part.height, {}};
    cropped.values.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
    for (int y = part.top; y < part.top + part.height; ++y) {
        // Rows lie alpha.width apart: in a plane 10 wide, a part at left 2, top 3 starts at value
        // 32.
        const auto row = alpha.values.begin() + static_cast<std::ptrdiff_t>(y) * alpha.width + part.left;
        cropped.values.insert(cropped.values.end(), row, row + part.width);
    }
    return cropped;
}

}  // namespace

AutoChoice ChosenPreparation(PixelRows picture, const ConvertSettings& settings, const Transparency& transparency) {
    if (!settings.autoPreparation) {
        AutoChoice asked;
        asked.options = settings.preparation;
        return asked;
    }
    // The choice is made for the part used, as if it were the whole picture.
    const PictureRectangle part = CroppedPart({picture.width, picture.height}, settings.preparation);
    PreparationOptions asked = settings.preparation;
    // The rows passed on are already cut to the part, so a crop left in the options would count
    // twice. It is put back into the choice below, whose options apply to the full picture.
    asked.crop.reset();
    const bool alphaFits = transparency.alpha && transparency.alpha->width == picture.width &&
                           transparency.alpha->height == picture.height;
    const AlphaPlane alpha =
        alphaFits && settings.preparation.crop ? croppedAlpha(*transparency.alpha, part) : AlphaPlane{};
    // With a crop, an alpha of another size cannot be matched to the part and is left out. Without
    // one, the loader's plane is used directly and no copy is made.
    const AlphaPlane* judgedAlpha =
        settings.preparation.crop ? (alphaFits ? &alpha : nullptr) : transparency.alpha.get();
    AutoChoice choice =
        AutoPreparation(croppedRows(picture, part), asked, AutoChosenBackground(settings, transparency), judgedAlpha);
    choice.options.crop = settings.preparation.crop;
    return choice;
}

std::optional<Colour> AutoChosenBackground(const ConvertSettings& settings, const Transparency& transparency) {
    if (!settings.autoPreparation || settings.backgroundGiven) {
        return std::nullopt;
    }
    return AutoBackground(transparency);
}

BackgroundChooser BackgroundFor(const ConvertSettings& settings) {
    // The settings are captured by value, so the chooser may outlive the caller's.
    return BackgroundChooser([settings](const Transparency& transparency) {
        return AutoChosenBackground(settings, transparency).value_or(settings.background);
    });
}

ReadingReductionChooser ReadingReductionFor(const ConvertSettings& settings) {
    // Calls the overload that takes preparation options, with the automatic resize filled in first
    // when the choice is automatic.
    return ReadingReductionFor(settings.autoPreparation ? WithAutoResize(settings.preparation) : settings.preparation);
}

}  // namespace mikropic
