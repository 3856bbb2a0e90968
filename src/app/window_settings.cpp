/*
 * Stores the window's choices in one INI file through QSettings and turns what is stored back into
 * typed values. The constructor decides whether the store is used at all. The reads go through
 * value() and the writes through setValue(), which both allow for its absence, so that without a
 * store the getters give their defaults and the setters do nothing. What comes back is treated as
 * text anyone may have edited: numbers pass a range check, ticks must read true or false, and
 * anything else falls back to the default.
 */
#include "app/window_settings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <optional>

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
const QString kGlyphThresholdKey = QStringLiteral("preparation/glyphThreshold");
const QString kFontFileKey = QStringLiteral("preparation/fontFile");
const QString kMachineKey = QStringLiteral("save/machine");
const QString kStandardScreenKey = QStringLiteral("save/standardScreen");
const QString kBorderKey = QStringLiteral("save/border");
const QString kAutostartKey = QStringLiteral("save/autostart");
const QString kCompressLinesKey = QStringLiteral("save/compressLines");

// The stored number, when it is a whole one within lowest..highest.
std::optional<int> storedNumber(const QVariant& value, int lowest, int highest) {
    // The conversion's own success flag is needed because a failed toInt() returns 0, which would
    // otherwise pass for a stored 0. Text such as "abc" and a missing value both end as nullopt.
    bool number = false;
    const int stored = value.toInt(&number);
    return number && stored >= lowest && stored <= highest ? std::optional(stored) : std::nullopt;
}

}  // namespace

// Leaves m_settings null when the path is taken by something other than a regular file. That null
// is the one sign the other methods go by, so it has to be settled here, before any value is read.
WindowSettings::WindowSettings() {
    const QString path = filePath();
    const QFileInfo file(path);
    // A dangling link is as good as no file: QSettings writes a new one in its place.
    if (file.exists() && !file.isFile()) {
        m_unreadableText = QStringLiteral("Настройки не читаются и не запоминаются: %1 — не обычный файл")
                               .arg(QDir::toNativeSeparators(path));
        return;
    }
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

WindowSettings::~WindowSettings() = default;

// Builds the path from the application's and the organisation's names, so both must be set before
// a WindowSettings is made. Without an organisation the application's name serves for the folder
// too: "mikropic" alone gives mikropic/mikropic.conf under the configuration folder.
QString WindowSettings::filePath() {
    const QString application = QCoreApplication::applicationName();
    const QString organisation = QCoreApplication::organizationName();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           (organisation.isEmpty() ? application : organisation) + QLatin1Char('/') + application +
           QStringLiteral(".conf");
}

// An invalid QVariant stands for both a missing key and an unused store. It converts to an empty
// string and fails as a number, so callers need no case of their own for it.
QVariant WindowSettings::value(const QString& key) const {
    return m_settings ? m_settings->value(key) : QVariant();
}

void WindowSettings::setValue(const QString& key, const QVariant& value) {
    if (m_settings) {
        m_settings->setValue(key, value);
    }
}

// A tick set during this run may come back as the bool it was stored as, while one read from the
// file is text, so both forms are accepted. Only the exact lower-case words count: "1" or "True"
// gives otherwise.
bool WindowSettings::flag(const QString& key, bool otherwise) const {
    const QVariant stored = value(key);
    if (stored.typeId() == QMetaType::Bool) {
        return stored.toBool();
    }
    // The settings file holds text, which QVariant would call true whatever it says but "false" or "0".
    const QString text = stored.toString();
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return otherwise;
}

QString WindowSettings::lastFolder() const {
    return value(kLastFolderKey).toString();
}

void WindowSettings::setLastFolder(const QString& folder) {
    setValue(kLastFolderKey, folder);
}

// A missing value becomes an empty name and goes through the same lookup as an unknown one; where
// MachineNamed finds nothing, the default machine is used.
MachineId WindowSettings::machine() const {
    const std::string name = value(kMachineKey).toString().toStdString();
    return MachineNamed(name).value_or(kDefaultMachine);
}

// The machine is stored by its option name and not by its number, so renumbering MachineId leaves
// stored settings readable, while changing an optionName does not. The length is passed along
// because a string_view need not end in a zero.
void WindowSettings::setMachine(MachineId machine) {
    const std::string_view name = Machine(machine).optionName;
    setValue(kMachineKey, QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
}

// Defaults come from a SaveOptions nobody has touched, so they are written down in one place only.
// The border is cast from a number, which is why it is first held to 0..White; a border numbered
// above White would be read back as the default until this bound is moved.
SaveOptions WindowSettings::saveOptions() const {
    const SaveOptions untouched;
    const int whiteBorder = static_cast<int>(BorderChoice::White);
    return {.addressText = {},
            .standardScreen = flag(kStandardScreenKey, untouched.standardScreen),
            .border = static_cast<BorderChoice>(
                storedNumber(value(kBorderKey), 0, whiteBorder).value_or(static_cast<int>(untouched.border))),
            .autostart = flag(kAutostartKey, untouched.autostart),
            .compressLines = flag(kCompressLinesKey, untouched.compressLines),
            .machine = machine()};
}

// Writes neither the address nor the machine, though saveOptions() returns a machine: that one is
// stored by setMachine(), which has to be called separately.
void WindowSettings::setSaveOptions(const SaveOptions& options) {
    setValue(kStandardScreenKey, options.standardScreen);
    setValue(kBorderKey, static_cast<int>(options.border));
    setValue(kAutostartKey, options.autostart);
    setValue(kCompressLinesKey, options.compressLines);
}

// kWhite is both the highest number accepted and the fallback, so a stored -1 or a number above it
// gives white, while 0 is kept as 0.
Colour WindowSettings::background() const {
    return static_cast<Colour>(
        storedNumber(value(kBackgroundKey), 0, static_cast<int>(kWhite)).value_or(static_cast<int>(kWhite)));
}

void WindowSettings::setBackground(Colour colour) {
    setValue(kBackgroundKey, colour);
}

// Takes only the bounds from the panel, never the present positions of its controls. The combo
// boxes must therefore be filled before this is called: an empty one gives the range 0..-1, which
// no stored number meets, and the default would be returned.
PreparationChoice WindowSettings::preparationChoice(const PreparationPanel& panel) const {
    const PreparationChoice untouched;
    const auto stored = [this](const QString& key, int lowest, int highest, int otherwise) {
        return storedNumber(value(key), lowest, highest).value_or(otherwise);
    };
    const auto storedIndex = [&stored](const QString& key, const QComboBox* box, int otherwise) {
        return stored(key, 0, box->count() - 1, otherwise);
    };
    const auto storedValue = [&stored](const QString& key, const QSlider* slider, int otherwise) {
        return stored(key, slider->minimum(), slider->maximum(), otherwise);
    };
    // The size and the method are stored as their enum numbers but checked against the rows of
    // their boxes, so the enums must count from zero in step with the rows.
    return {.size = static_cast<SizeChoice>(storedIndex(kSizeKey, panel.sizeBox, static_cast<int>(untouched.size))),
            .method =
                static_cast<MethodChoice>(storedIndex(kMethodKey, panel.methodBox, static_cast<int>(untouched.method))),
            .threshold = storedValue(kThresholdKey, panel.thresholdSlider, untouched.threshold),
            .invert = flag(kInvertKey, untouched.invert),
            .evenLight = flag(kEvenLightKey, untouched.evenLight),
            .autoLevels = flag(kLevelsKey, untouched.autoLevels),
            .brightness = storedValue(kBrightnessKey, panel.brightnessSlider, untouched.brightness),
            .contrast = storedValue(kContrastKey, panel.contrastSlider, untouched.contrast),
            .gamma = storedValue(kGammaKey, panel.gammaSlider, untouched.gamma),
            .sharpen = storedValue(kSharpenKey, panel.sharpenSlider, untouched.sharpen),
            .allGlyphs = flag(kAllGlyphsKey, untouched.allGlyphs),
            .glyphThreshold = storedValue(kGlyphThresholdKey, panel.glyphThresholdSlider, untouched.glyphThreshold)};
}

// The keys and number forms here must match those preparationChoice() reads. No range is checked
// on writing, since each value is checked when it is read.
void WindowSettings::setPreparationChoice(const PreparationChoice& choice, bool allGlyphsAvailable) {
    setValue(kSizeKey, static_cast<int>(choice.size));
    setValue(kMethodKey, static_cast<int>(choice.method));
    setValue(kThresholdKey, choice.threshold);
    setValue(kInvertKey, choice.invert);
    setValue(kEvenLightKey, choice.evenLight);
    setValue(kLevelsKey, choice.autoLevels);
    setValue(kBrightnessKey, choice.brightness);
    setValue(kContrastKey, choice.contrast);
    setValue(kGammaKey, choice.gamma);
    setValue(kSharpenKey, choice.sharpen);
    setValue(kGlyphThresholdKey, choice.glyphThreshold);
    if (allGlyphsAvailable) {
        setValue(kAllGlyphsKey, choice.allGlyphs);
    }
}

QString WindowSettings::fontFile() const {
    return value(kFontFileKey).toString();
}

void WindowSettings::setFontFile(const QString& path) {
    setValue(kFontFileKey, path);
}

// Removes the key instead of storing an empty path; fontFile() then returns an empty string, as it
// does before a font was ever chosen. The store is tested here because removal does not pass
// through setValue().
void WindowSettings::forgetFontFile() {
    if (m_settings) {
        m_settings->remove(kFontFileKey);
    }
}

}  // namespace mikropic
