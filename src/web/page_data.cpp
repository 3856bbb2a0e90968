/*
 * Turns the core's tables, settings and conversion results into the JSON texts the page reads.
 * Small builders do the writing: strings are escaped, lists and objects joined by commas, and
 * finished pieces nested unescaped inside larger ones. FormValuesJson is the shared middle step,
 * since the defaults, a variant and an opened project all go through it and so reach the page's
 * form in one shape. Nothing is kept between calls: each text is built from the arguments and the
 * core's constants, and nothing thrown on the way is caught here.
 */
#include "web/page_data.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/hex_text.h"
#include "editing/project_file.h"
#include "files/output_path.h"
#include "preparation/auto_preparation.h"
#include "preparation/halftone.h"
#include "preparation/picture_preparation.h"
#include "screen/machine.h"
#include "settings/convert_words.h"
#include "settings/option_rules.h"
#include "tape/tape_audio.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

// A JSON string: the text in quotes, its quotes, backslashes and control characters escaped; UTF-8 as it is.
std::string jsonString(std::string_view text) {
    std::string json = "\"";
    for (const char character : text) {
        // The control test goes through unsigned char because char may be signed: a UTF-8 byte
        // such as 0xD0 would then be negative, pass for a control character and be escaped byte by
        // byte.
        if (character == '"' || character == '\\') {
            json += '\\';
            json += character;
        } else if (static_cast<unsigned char>(character) < 0x20) {
            // Six characters and the terminating zero fit in the eight: a newline, 10, becomes a
            // backslash and u000a.
            std::array<char, 8> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\u%04x", static_cast<unsigned>(character));
            json += escaped.data();
        } else {
            json += character;
        }
    }
    return json + "\"";
}

// A JSON list of values already in JSON.
std::string jsonList(const std::vector<std::string>& values) {
    std::string json = "[";
    for (const std::string& value : values) {
        // Anything longer than the opening bracket means a value is already there, so the comma
        // goes before the second value and later ones; an empty list comes out as [].
        json += (json.size() > 1 ? "," : "") + value;
    }
    return json + "]";
}

// Takes any range whose elements convert to a string view, so lists of strings and lists of views
// share it.
template <typename Texts>
std::string jsonStrings(const Texts& texts) {
    std::vector<std::string> values;
    for (const auto& text : texts) {
        values.push_back(jsonString(text));
    }
    return jsonList(values);
}

// A JSON object, its fields in the order added.
class JsonObject {
  public:
    // The value goes in as it stands, so it must already be complete JSON; plain text has to come
    // through text(), which escapes it. A name added twice is written twice. Returning the object
    // itself lets a whole chain run on one temporary, whose str() gives a string of its own.
    JsonObject& json(std::string_view name, std::string_view value) {
        m_fields += (m_fields.empty() ? "" : ",") + jsonString(name) + ":" + std::string(value);
        return *this;
    }
    JsonObject& text(std::string_view name, std::string_view value) { return json(name, jsonString(value)); }
    JsonObject& flag(std::string_view name, bool value) { return json(name, value ? "true" : "false"); }
    JsonObject& number(std::string_view name, int value) { return json(name, std::to_string(value)); }
    // The number as the options write it, which is JSON's own form of it too.
    JsonObject& decimal(std::string_view name, double value) { return json(name, DecimalText(value)); }
    std::string str() const { return "{" + m_fields + "}"; }

  private:
    // The fields joined by commas, without the braces; its being empty is what tells json() to
    // leave out the comma.
    std::string m_fields;
};

std::string machineJson(const MachineDescription& machine) {
    return JsonObject()
        .text("option", machine.optionName)
        .text("name", machine.name)
        .text("localName", machine.windowName)
        .text("localNameIn", machine.windowNamePrepositional)
        .text("extension", machine.extension)
        .json("readExtensions", jsonStrings(machine.readExtensions))
        .str();
}

// Asks PageReaderOf about each format, so the extensions offered agree with what PictureReader
// will answer; portable anymaps are listed but drop out as "none". A format added to the enum has
// to be added to this list too. Only views are gathered, so the texts behind them must outlive the
// vector PictureExtensions returns.
std::vector<std::string_view> pageReadExtensions() {
    std::vector<std::string_view> extensions;
    for (const PictureFormat format : {PictureFormat::Bitmap, PictureFormat::Png, PictureFormat::Gif,
                                       PictureFormat::Jpeg, PictureFormat::PortableAnymap}) {
        if (PageReaderOf(format) != "none") {
            const std::vector<std::string_view> named = PictureExtensions(format);
            extensions.insert(extensions.end(), named.begin(), named.end());
        }
    }
    return extensions;
}

// Goes by the given flag and not by the colour, so a background asked for stays distinct from one
// left to the automatic choice.
std::string backgroundValue(const ConvertSettings& settings) {
    return settings.backgroundGiven ? BackgroundText(settings.background) : "";
}

std::string_view resizeValue(ResizeMode mode) {
    switch (mode) {
        case ResizeMode::None:
            return "";
        case ResizeMode::FitInside:
            return "box";
        case ResizeMode::StandardScreen:
            return "fit";
        case ResizeMode::StandardScreenFill:
            return "fill";
    }
    // Reached only by a value outside the named modes; without a default case a compiler can still
    // warn when a new mode is not handled above.
    return "";
}

std::string cropValue(const std::optional<PictureRectangle>& crop) {
    if (!crop) {
        return "null";
    }
    return JsonObject()
        .number("left", crop->left)
        .number("top", crop->top)
        .number("width", crop->width)
        .number("height", crop->height)
        .str();
}

// The threshold is asked about first, so settings that hold both a threshold and a dither are told
// as "threshold".
std::string shadesValue(const PreparationOptions& preparation) {
    if (preparation.threshold) {
        return "threshold";
    }
    return preparation.dither ? std::string(DitherMethodName(*preparation.dither)) : "";
}

// A threshold of 0 is a real value, hence null for a missing one. The glyph threshold is read on
// the strength of glyphThresholdChosen alone, so whoever sets that flag must also fill
// options.glyphThreshold.
std::string autoChoiceJson(const AutoChoice& choice) {
    const PreparationOptions& options = choice.options;
    return JsonObject()
        .text("kind", PictureKindName(choice.kind))
        .text("background", choice.background ? AutoBackgroundName(*choice.background) : "")
        .flag("leftAsIs", choice.leftAsIs)
        .flag("fitted", choice.fitted)
        .flag("evenLight", choice.evenLight)
        .flag("lightened", choice.lightened)
        .flag("sharpened", choice.sharpened)
        .decimal("gamma", options.gamma)
        .decimal("sharpen", options.sharpen)
        .json("threshold", options.threshold ? std::to_string(*options.threshold) : "null")
        .text("dither", options.dither ? DitherMethodName(*options.dither) : "")
        .json("glyphThreshold", choice.glyphThresholdChosen ? std::to_string(*options.glyphThreshold) : "null")
        .str();
}

std::string warningJson(const ConversionWarning& warning, MachineId machine) {
    switch (warning.kind) {
        case ConversionWarningKind::NotBlackAndWhite:
            return JsonObject().text("kind", "notBlackAndWhite").number("litPercent", warning.litPercent).str();
        case ConversionWarningKind::OutsideStandardScreen:
            // The machine's area is held in cells, two pixels wide and two high, and is doubled to
            // compare with the picture's pixels: 64 columns would give a width of 128.
            return JsonObject()
                .text("kind", "outsideStandardScreen")
                .number("width", warning.pictureSize.width)
                .number("height", warning.pictureSize.height)
                .number("areaWidth", 2 * Machine(machine).pictureColumns)
                .number("areaHeight", 2 * Machine(machine).pictureRows)
                .str();
        case ConversionWarningKind::RunsPastMemoryEnd:
            // The end is the last address that exists, one below the size of the address space.
            // The cell count goes through std::to_string in its own type, where number() would
            // first convert it to int.
            return JsonObject()
                .text("kind", "runsPastMemoryEnd")
                .text("start", HexText(warning.start))
                .text("end", HexText(static_cast<std::int32_t>(kAddressSpace - 1)))
                .json("cells", std::to_string(warning.cells))
                .str();
    }
    return "{}";
}

// The lowest and the highest value of each number the options take.
std::string boundsJson() {
    // Each pair is finished JSON, so it is added with json(): whole(1, 5) gives [1,5].
    const auto whole = [](int lowest, int highest) {
        return "[" + std::to_string(lowest) + "," + std::to_string(highest) + "]";
    };
    // DecimalText keeps the bounds in the form the options write; std::to_string would give a zero
    // as 0.000000.
    const auto decimal = [](double lowest, double highest) {
        return "[" + DecimalText(lowest) + "," + DecimalText(highest) + "]";
    };
    // The lower ends of sharpen, threshold and box are written here as plain numbers, so they must
    // be changed along with the option rules if those ever move.
    return JsonObject()
        .json("brightness", whole(-kToneRange, kToneRange))
        .json("contrast", whole(-kToneRange, kToneRange))
        .json("gamma", decimal(kLowestGamma, kHighestGamma))
        .json("sharpen", decimal(0, kLargestSharpen))
        .json("threshold", whole(0, kLargestThreshold))
        .json("box", whole(1, kLargestResizeSide))
        .json("sampleRate", whole(kLowestTapeSampleRate, kHighestTapeSampleRate))
        .str();
}

}  // namespace

// The words are a contract: pageReadExtensions compares against "none", and PictureReader hands
// the word to the page as its result. They are literals, so the returned view stays valid.
std::string_view PageReaderOf(PictureFormat format) {
    switch (format) {
        case PictureFormat::Bitmap:
            return "bitmap";
        case PictureFormat::Jpeg:
            return "jpeg";
        case PictureFormat::PortableAnymap:
            return "none";
        case PictureFormat::Png:
        case PictureFormat::Gif:
            return "browser";
    }
    return "none";
}

// The defaults come from parsing an empty list of option words, so they follow the parser and need
// no table of their own.
std::string PageFactsJson() {
    std::vector<std::string> machines;
    for (const MachineId id : Machines()) {
        machines.push_back(machineJson(Machine(id)));
    }
    return JsonObject()
        .json("machines", jsonList(machines))
        .json("pictureExtensions", jsonStrings(pageReadExtensions()))
        .json("defaults", FormValuesJson(ParseConvertSettings({})))
        .json("bounds", boundsJson())
        .number("sampleRate", kDefaultTapeSampleRate)
        .text("projectExtension", kProjectExtension)
        .str();
}

std::string FormValuesJson(const ConvertSettings& settings) {
    const SaveOptions& options = settings.options;
    const PreparationOptions& preparation = settings.preparation;
    // The bounds are read only when a box is asked for. In the other modes the box fields get the
    // canvas of default preparation options, the same numbers whatever else these settings hold.
    const PictureSize box =
        preparation.resize == ResizeMode::FitInside ? preparation.bounds : StandardCanvas(PreparationOptions{});
    // The threshold is a number even when none is asked for, so "shades" alone tells whether it is
    // in use: dithered settings without a threshold still carry kMiddleLuminance here.
    return JsonObject()
        .text("machine", Machine(options.machine).optionName)
        .text("address", options.addressText)
        .flag("standardScreen", options.standardScreen)
        .text("border", options.border == BorderChoice::White ? "white" : "black")
        .flag("autostart", options.autostart)
        .flag("compressLines", options.compressLines)
        .flag("invertedTape", settings.tapeSignal == TapeSignal::Inverted)
        .text("background", backgroundValue(settings))
        .flag("auto", settings.autoPreparation)
        .text("resize", resizeValue(preparation.resize))
        .number("boxWidth", box.width)
        .number("boxHeight", box.height)
        .flag("upscale", preparation.upscale)
        .flag("evenLight", preparation.evenLight)
        .flag("levelsAuto", preparation.autoLevels)
        .number("brightness", preparation.brightness)
        .number("contrast", preparation.contrast)
        .decimal("gamma", preparation.gamma)
        .decimal("sharpen", preparation.sharpen)
        .text("shades", shadesValue(preparation))
        .number("threshold", preparation.threshold.value_or(kMiddleLuminance))
        .flag("invert", preparation.invert)
        .json("crop", cropValue(preparation.crop))
        .str();
}

std::string VariantJson(std::string_view label, const ConvertSettings& settings) {
    return JsonObject().text("label", label).json("values", FormValuesJson(settings)).str();
}

std::string SettledJson(const EffectiveOptions& effective, std::string_view pictureName) {
    // The command and the tape name are built from the effective settings, from which the words of
    // greyed controls have already been dropped.
    const MachineId machine = effective.settings.options.machine;
    const std::string picture(pictureName);
    return JsonObject()
        .json("greyed", jsonStrings(effective.greyed))
        .text("machine", Machine(machine).optionName)
        .text("command", ConvertCommandLine(
                             {.picturePath = picture.empty() ? "PICTURE" : picture, .settings = effective.settings}))
        .text("tapeName", picture.empty() ? "" : TapeImagePathReplacingExtension(picture, machine))
        .str();
}

std::string ProjectSavedJson(std::string_view pictureName, std::string_view projectText) {
    // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the name starts at
    // the beginning.
    const std::size_t folderEnd = pictureName.find_last_of('/') + 1;
    const std::size_t dot = pictureName.rfind('.');
    // Only a dot in the last part of the path starts an extension. For "a.b/logo" the folder ends
    // at 4 and the dot is at 1, so the whole name is kept; for "logo.png" the dot at 4 leaves
    // "logo".
    const std::string_view stem =
        dot == std::string_view::npos || dot < folderEnd ? pictureName : pictureName.substr(0, dot);
    return JsonObject().text("name", std::string(stem) + "." + kProjectExtension).text("project", projectText).str();
}

// The option words are parsed afresh, so options the project does not mention take the parser's
// defaults.
std::string ProjectOpenedJson(const Project& project) {
    return JsonObject()
        .text("picture", project.picturePath)
        .json("values", FormValuesJson(ParseConvertSettings(project.optionWords)))
        .str();
}

std::string TapeFactsJson(std::string_view tapeName) {
    // The name alone decides; the file's bytes are not looked at here.
    const std::optional<MachineId> machine = MachineOfTapePath(tapeName);
    if (!machine) {
        return "{}";
    }
    return JsonObject()
        .text("machine", Machine(*machine).optionName)
        .text("command", InspectCommandLine(std::string(tapeName)))
        .str();
}

}  // namespace mikropic

namespace mikropic {

// The machine must be the one the picture was converted for, because the warning about the
// standard screen takes its area from it. Warnings keep the conversion's order, and with none the
// list is [] and not null.
std::string ConversionFactsJson(const ConversionResult& conversion, MachineId machine) {
    std::vector<std::string> warnings;
    for (const ConversionWarning& warning : conversion.warnings) {
        warnings.push_back(warningJson(warning, machine));
    }
    return JsonObject()
        .json("autoChoice", conversion.autoChoice ? autoChoiceJson(*conversion.autoChoice) : "null")
        .json("warnings", jsonList(warnings))
        .str();
}

}  // namespace mikropic
