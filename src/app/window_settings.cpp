/*
 * Keeps the window's choices between runs in QSettings, one key to a value. Each call opens the
 * default store, which is found by the application's organisation and name, so those must be set
 * before the first call. Nothing is cached here: a getter reads what the store holds at that
 * moment. Numbers are checked when read, not when written, and one that is missing, malformed or
 * out of range gives way to a default.
 */
#include "app/window_settings.h"

#include <QComboBox>
#include <QSettings>
#include <QSlider>

#include "app/preparation_panel.h"

namespace mikropic {

namespace {

// The keys under which the settings are stored; a user's remembered settings are found by them.
const QString kLastFolderKey = QStringLiteral("open/lastFolder");
const QString kSizeKey = QStringLiteral("preparation/size");
const QString kMethodKey = QStringLiteral("preparation/method");
const QString kThresholdKey = QStringLiteral("preparation/threshold");
const QString kInvertKey = QStringLiteral("preparation/invert");
const QString kEvenLightKey = QStringLiteral("preparation/evenLight");
const QString kLevelsKey = QStringLiteral("preparation/autoLevels");
const QString kBrightnessKey = QStringLiteral("preparation/brightness");
const QString kContrastKey = QStringLiteral("preparation/contrast");
const QString kGammaKey = QStringLiteral("preparation/gamma");
const QString kSharpenKey = QStringLiteral("preparation/sharpen");
const QString kBackgroundKey = QStringLiteral("preparation/background");
const QString kAllGlyphsKey = QStringLiteral("preparation/allGlyphs");
const QString kFontFileKey = QStringLiteral("preparation/fontFile");
const QString kMachineKey = QStringLiteral("save/machine");

}  // namespace

QString WindowSettings::lastFolder() const {
    return QSettings().value(kLastFolderKey).toString();
}

void WindowSettings::setLastFolder(const QString& folder) {
    QSettings().setValue(kLastFolderKey, folder);
}

// The machine is remembered by its option name, not its enum number, so reordering MachineId
// leaves stored settings valid. A name that MachineNamed does not know gives the Mikrosha.
MachineId WindowSettings::machine() const {
    const std::string name = QSettings().value(kMachineKey).toString().toStdString();
    return MachineNamed(name).value_or(MachineId::Mikrosha);
}

void WindowSettings::setMachine(MachineId machine) {
    const std::string_view name = Machine(machine).optionName;
    // A string_view need not end in a zero byte, so the length is passed along.
    QSettings().setValue(kMachineKey, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

Colour WindowSettings::background() const {
    bool colour = false;
    // toUInt returns 0 for a missing or malformed value; without the flag, that 0 would be taken
    // for a stored colour instead of falling back to white.
    const uint background = QSettings().value(kBackgroundKey).toUInt(&colour);
    return colour && background <= kWhite ? background : kWhite;
}

void WindowSettings::setBackground(Colour colour) {
    QSettings().setValue(kBackgroundKey, colour);
}

// The panel is read only for the limits of its controls and is not changed; the caller passes the
// result on to show it. Taking the limits from the controls means a remembered number is one they
// can display.
PreparationChoice WindowSettings::preparationChoice(const PreparationPanel& panel) const {
    const QSettings settings;
    const PreparationChoice untouched;
    const auto stored = [&settings](const QString& key, int lowest, int highest, int otherwise) {
        bool number = false;
        const int value = settings.value(key).toInt(&number);
        // For the method box with its six items the range is 0 to 5: a stored 3 is kept, while 7
        // or "abc" gives the default.
        return number && value >= lowest && value <= highest ? value : otherwise;
    };
    const auto storedIndex = [&stored](const QString& key, const QComboBox* box, int otherwise) {
        return stored(key, 0, box->count() - 1, otherwise);
    };
    const auto storedValue = [&stored](const QString& key, const QSlider* slider, int otherwise) {
        return stored(key, slider->minimum(), slider->maximum(), otherwise);
    };
    return {.size = static_cast<SizeChoice>(storedIndex(kSizeKey, panel.SizeBox, static_cast<int>(untouched.size))),
            .method =
                static_cast<MethodChoice>(storedIndex(kMethodKey, panel.MethodBox, static_cast<int>(untouched.method))),
            .threshold = storedValue(kThresholdKey, panel.ThresholdSlider, untouched.threshold),
            .invert = settings.value(kInvertKey, untouched.invert).toBool(),
            .evenLight = settings.value(kEvenLightKey, untouched.evenLight).toBool(),
            .autoLevels = settings.value(kLevelsKey, untouched.autoLevels).toBool(),
            .brightness = storedValue(kBrightnessKey, panel.BrightnessSlider, untouched.brightness),
            .contrast = storedValue(kContrastKey, panel.ContrastSlider, untouched.contrast),
            .gamma = storedValue(kGammaKey, panel.GammaSlider, untouched.gamma),
            .sharpen = storedValue(kSharpenKey, panel.SharpenSlider, untouched.sharpen),
            .allGlyphs = settings.value(kAllGlyphsKey, untouched.allGlyphs).toBool()};
}

// Size and method are stored as numbers, so reordering their enumerators would change what a
// remembered choice means.
void WindowSettings::setPreparationChoice(const PreparationChoice& choice, bool allGlyphsAvailable) {
    QSettings settings;
    settings.setValue(kSizeKey, static_cast<int>(choice.size));
    settings.setValue(kMethodKey, static_cast<int>(choice.method));
    settings.setValue(kThresholdKey, choice.threshold);
    settings.setValue(kInvertKey, choice.invert);
    settings.setValue(kEvenLightKey, choice.evenLight);
    settings.setValue(kLevelsKey, choice.autoLevels);
    settings.setValue(kBrightnessKey, choice.brightness);
    settings.setValue(kContrastKey, choice.contrast);
    settings.setValue(kGammaKey, choice.gamma);
    settings.setValue(kSharpenKey, choice.sharpen);
    // While the glyphs box is disabled, choice() reports false even if it is ticked. Skipping the
    // key then preserves the user's wish: a stored true survives a session without a valid font.
    if (allGlyphsAvailable) {
        settings.setValue(kAllGlyphsKey, choice.allGlyphs);
    }
}

QString WindowSettings::fontFile() const {
    return QSettings().value(kFontFileKey).toString();
}

void WindowSettings::setFontFile(const QString& path) {
    QSettings().setValue(kFontFileKey, path);
}

// Removes the key altogether, so fontFile() then returns an empty string, as it does before any
// font has been remembered.
void WindowSettings::forgetFontFile() {
    QSettings().remove(kFontFileKey);
}

}  // namespace mikropic
