#include "settings/convert_settings.h"

#include "core/error.h"
#include "settings/load_address.h"
#include "settings/option_rules.h"
#include "settings/option_values.h"

namespace mikropic {

namespace {

// The picture's preparation; false when the option is none of its own.
bool readPreparationOption(const Argument& argument, ArgumentReader& reader, PreparationOptions& preparation) {
    if (argument.name == "--crop") {
        preparation.crop = ParseCrop(reader.valueFor(argument));
    } else if (argument.name == "--resize") {
        ParseResize(reader.valueFor(argument), preparation);
    } else if (argument.name == "--upscale") {
        RequireNoValue(argument);
        preparation.upscale = true;
    } else if (argument.name == "--levels") {
        const std::string value = reader.valueFor(argument);
        if (value != "auto") {
            throw UsageError("--levels takes auto, not '" + value + "'");
        }
        preparation.autoLevels = true;
    } else if (argument.name == "--brightness") {
        preparation.brightness = ParseNumber(argument, reader.valueFor(argument), -kToneRange, kToneRange);
    } else if (argument.name == "--contrast") {
        preparation.contrast = ParseNumber(argument, reader.valueFor(argument), -kToneRange, kToneRange);
    } else if (argument.name == "--gamma") {
        preparation.gamma = ParseFraction(argument, reader.valueFor(argument), kLowestGamma, kHighestGamma);
    } else if (argument.name == "--sharpen") {
        preparation.sharpen = ParseFraction(argument, reader.valueFor(argument), 0, kLargestSharpen);
    } else if (argument.name == "--threshold") {
        preparation.threshold = ParseNumber(argument, reader.valueFor(argument), 0, kLargestThreshold);
    } else if (argument.name == "--dither") {
        preparation.dither = ParseDither(reader.valueFor(argument));
    } else if (argument.name == "--even-light") {
        RequireNoValue(argument);
        preparation.evenLight = true;
    } else if (argument.name == "--invert") {
        RequireNoValue(argument);
        preparation.invert = true;
    } else {
        return false;
    }
    return true;
}

}  // namespace

ReadWords ReadOptionWords(const std::vector<std::string>& words) {
    ReadWords read;
    ArgumentReader reader(words);
    while (!reader.done()) {
        const std::size_t start = reader.position();
        const Argument argument = SplitArgument(reader.next());
        if (!ReadConvertSetting(argument, reader, read.settings)) {
            RefuseUnknownOption(argument);
        }
        read.given.insert(argument.name);
        read.starts.emplace_back(argument.name, start);
    }
    return read;
}

void SetUpSettingsPreparation(ConvertSettings& settings) {
    PreparationOptions& preparation = settings.preparation;
    preparation.fontGlyphs = settings.allGlyphs;
    preparation = SetUpPreparation(preparation, settings.options);
}

bool ReadConvertSetting(const Argument& argument, ArgumentReader& reader, ConvertSettings& settings) {
    SaveOptions& options = settings.options;
    if (argument.name == "--address") {
        options.addressText = reader.valueFor(argument);
    } else if (argument.name == "--border") {
        options.border = ParseBorder(reader.valueFor(argument));
    } else if (argument.name == "--standard-screen") {
        RequireNoValue(argument);
        options.standardScreen = true;
    } else if (argument.name == "--autostart") {
        RequireNoValue(argument);
        options.autostart = true;
    } else if (argument.name == "--compress-lines") {
        RequireNoValue(argument);
        options.compressLines = true;
    } else if (argument.name == "--inverted-tape") {
        RequireNoValue(argument);
        settings.tapeSignal = TapeSignal::Inverted;
    } else if (argument.name == "--background") {
        settings.background = ParseBackground(reader.valueFor(argument));
        settings.backgroundGiven = true;
    } else if (argument.name == "--auto") {
        RequireNoValue(argument);
        settings.autoPreparation = true;
    } else if (argument.name == "--machine") {
        options.machine = ParseMachine(reader.valueFor(argument));
    } else if (argument.name == "--glyphs") {
        settings.allGlyphs = ParseGlyphs(reader.valueFor(argument));
    } else if (argument.name == "--caption") {
        settings.caption = ParseMachineText(reader.valueFor(argument), "--caption");
        if (settings.caption.empty()) {
            throw UsageError("--caption needs a text");
        }
    } else if (argument.name == "--text") {
        settings.texts.push_back(ParsePlacedText(reader.valueFor(argument)));
    } else if (argument.name == "--glyph-threshold") {
        settings.preparation.glyphThreshold =
            ParseNumber(argument, reader.valueFor(argument), 0, kLargestGlyphThreshold);
    } else {
        return readPreparationOption(argument, reader, settings.preparation);
    }
    return true;
}

void RequireAddressOption(const std::string& text) {
    SaveOptions options;
    options.addressText = text;
    try {
        LoadAddressOf(options);
    } catch (const Error&) {
        throw UsageError("--address takes hexadecimal digits, at most eight significant, not '" + text + "'");
    }
}

void FinishConvertSettings(ConvertSettings& settings, const GivenOptions& given) {
    if (given.contains("--address")) {
        RequireAddressOption(settings.options.addressText);
    }
    RequireNeededOptions(settings, given);
    SetUpSettingsPreparation(settings);
}

ConvertSettings ParseConvertSettings(const std::vector<std::string>& words) {
    ReadWords read = ReadOptionWords(words);
    FinishConvertSettings(read.settings, read.given);
    return read.settings;
}

bool EditsScreen(const ConvertSettings& settings) {
    return !settings.caption.empty() || !settings.texts.empty() || !settings.cells.empty();
}

}  // namespace mikropic
