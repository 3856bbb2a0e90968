/*
 * Writes settings back as the option words that stand for them, and joins a whole convert command
 * into one line for a shell. ConvertOptionWords collects the words from small helpers and then
 * passes them through ReadEffectiveOptions, which removes those that do nothing beside the others.
 * Values are attached with =, so that each option stays a single word. ConvertCommandLine adds the
 * paths and the font around these words, and ShellWord quotes each one as it joins the line.
 */
#include "settings/convert_words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace mikropic {

namespace {

// The most decimals a number's text is given with: with its one whole digit (the gamma and the sharpening stay
// below 10) and the point, the twelve characters the options' reader takes at most.
constexpr int kMostDecimals = 10;

// The fewest decimals that read back as the number, never in exponent form and in no locale's own way: "1.6", "2",
// "0.25". The digits divided by their power of ten, as the options' reader divides them, give the number again.
std::string decimalText(double value) {
    double scale = 1;
    int decimals = 0;
    // Tries one more decimal until the rounded digits divide back to exactly the same double. For
    // 0.25 it tries 0 and 3 / 10, then stops at 25 / 100. After kMostDecimals it settles for the
    // nearest rounding.
    while (decimals < kMostDecimals && std::round(value * scale) / scale != value) {
        scale *= 10;
        ++decimals;
    }
    // With ten decimals a value near 10 scales to almost 100000000000, too large for a 32-bit
    // integer.
    std::string digits = std::to_string(static_cast<long long>(std::round(value * scale)));
    if (decimals == 0) {
        return digits;
    }
    // Zeros are put in front until a digit stands before the point: 0.25 has the digits "25" and
    // two decimals, so it becomes "025" and then "0.25".
    digits.insert(0, static_cast<std::size_t>(std::max(0, decimals + 1 - static_cast<int>(digits.size()))), '0');
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
    return digits;
}

std::string colourText(Colour colour) {
    // Room for the #, six digits and the closing zero character.
    std::array<char, 8> text{};
    // The mask keeps bits outside the colour from adding digits, and the padding keeps the leading
    // zeros the reader insists on: 0xFF is written "#0000FF".
    std::snprintf(text.data(), text.size(), "#%06X", static_cast<unsigned>(colour & kWhite));
    return text.data();
}

std::string backgroundText(Colour colour) {
    return colour == kBlack ? "black" : colourText(colour);
}

void addSaveOptionWords(const ConvertSettings& settings, std::vector<std::string>& words) {
    const SaveOptions& options = settings.options;
    // Comparing with a freshly made object means that a default changed in SaveOptions is followed
    // here without an edit.
    const SaveOptions untouched;
    if (options.Machine != untouched.Machine) {
        words.push_back("--machine=" + std::string(Machine(options.Machine).optionName));
    }
    if (!options.AddressText.empty()) {
        words.push_back("--address=" + options.AddressText);
    }
    if (options.StandardScreen) {
        words.emplace_back("--standard-screen");
    }
    if (options.Border != untouched.Border) {
        words.emplace_back("--border=white");
    }
    if (options.Autostart) {
        words.emplace_back("--autostart");
    }
    if (options.CompressLines) {
        words.emplace_back("--compress-lines");
    }
    if (settings.tapeSignal == TapeSignal::Inverted) {
        words.emplace_back("--inverted-tape");
    }
    if (settings.background != kWhite) {
        words.push_back("--background=" + backgroundText(settings.background));
    }
}

void addResizeWords(const PreparationOptions& preparation, std::vector<std::string>& words) {
    switch (preparation.resize) {
        case ResizeMode::None:
            return;
        case ResizeMode::FitInside:
            words.push_back("--resize=" + std::to_string(preparation.bounds.width) + "x" +
                            std::to_string(preparation.bounds.height));
            // Written only beside WxH, because the rules refuse --upscale with any other resize.
            if (preparation.upscale) {
                words.emplace_back("--upscale");
            }
            return;
        case ResizeMode::StandardScreen:
            words.emplace_back("--resize=fit");
            return;
        case ResizeMode::StandardScreenFill:
            words.emplace_back("--resize=fill");
            return;
    }
}

void addPreparationWords(const PreparationOptions& preparation, std::vector<std::string>& words) {
    const PreparationOptions untouched;
    if (const std::optional<PictureRectangle>& crop = preparation.crop) {
        words.push_back("--crop=" + std::to_string(crop->left) + "," + std::to_string(crop->top) + "," +
                        std::to_string(crop->width) + "x" + std::to_string(crop->height));
    }
    addResizeWords(preparation, words);
    if (preparation.evenLight) {
        words.emplace_back("--even-light");
    }
    if (preparation.autoLevels) {
        words.emplace_back("--levels=auto");
    }
    if (preparation.brightness != untouched.brightness) {
        words.push_back("--brightness=" + std::to_string(preparation.brightness));
    }
    if (preparation.contrast != untouched.contrast) {
        words.push_back("--contrast=" + std::to_string(preparation.contrast));
    }
    if (preparation.gamma != untouched.gamma) {
        words.push_back("--gamma=" + decimalText(preparation.gamma));
    }
    if (preparation.sharpen != untouched.sharpen) {
        words.push_back("--sharpen=" + decimalText(preparation.sharpen));
    }
    // The two cannot be given together. The threshold wins, just as ReadEffectiveOptions would
    // drop --dither and keep --threshold.
    if (preparation.threshold) {
        words.push_back("--threshold=" + std::to_string(*preparation.threshold));
    } else if (preparation.dither) {
        words.push_back("--dither=" + std::string(DitherMethodName(*preparation.dither)));
    }
    if (preparation.invert) {
        words.emplace_back("--invert");
    }
}

// Lists what may stay unquoted rather than what must be quoted, so a character nobody thought of
// gets quotes. The # is not in the list, so "--background=#FF8000" is quoted.
bool isPlainShellCharacter(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') ||
           std::string_view("_.,:=+/-").find(character) != std::string_view::npos;
}

}  // namespace

// The user's own cells get no word here. allGlyphs is left to ConvertCommandLine, since
// "--glyphs=all" without a font would count as inert and be dropped again.
std::vector<std::string> ConvertOptionWords(const ConvertSettings& settings) {
    std::vector<std::string> words;
    addSaveOptionWords(settings, words);
    if (settings.autoPreparation) {
        words.emplace_back("--auto");
    }
    addPreparationWords(settings.preparation, words);
    if (!settings.caption.empty()) {
        words.push_back("--caption=" + settings.caption);
    }
    for (const PlacedText& text : settings.texts) {
        words.push_back("--text=" + std::to_string(text.cell.column) + "," + std::to_string(text.cell.row) + "," +
                        text.text);
    }
    // The words are truly read again here, so a value the reader refuses, such as a caption with a
    // letter the machine lacks, throws UsageError.
    return ReadEffectiveOptions(words).words;
}

std::string ShellWord(std::string_view word) {
    // An empty word counts as not plain and comes out as '', or the shell would lose it
    // altogether.
    bool plain = !word.empty();
    for (const char character : word) {
        plain = plain && isPlainShellCharacter(character);
    }
    if (plain) {
        return std::string(word);
    }
    std::string quoted = "'";
    for (const char character : word) {
        // Nothing can be escaped inside single quotes, so a quote in the word closes them, adds an
        // escaped quote and opens them again: it's becomes 'it'\''s'.
        quoted += character == '\'' ? std::string("'\\''") : std::string(1, character);
    }
    return quoted + "'";
}

std::string ConvertCommandLine(const ConvertCommand& command) {
    std::vector<std::string> words = {kProgramName, "convert"};
    // A path that starts with a dash would look like an option, so it goes to the end, behind a
    // bare "--".
    const bool pictureLast = command.picturePath.starts_with('-');
    if (!pictureLast) {
        words.push_back(command.picturePath);
    }
    if (command.outputPath) {
        words.push_back("--output=" + *command.outputPath);
    }
    const std::vector<std::string> options = ConvertOptionWords(command.settings);
    words.insert(words.end(), options.begin(), options.end());
    // Added after ConvertOptionWords because the reader it uses refuses "--font". The two words go
    // together: a font path without allGlyphs writes neither.
    if (command.fontPath && command.settings.allGlyphs) {
        words.push_back("--font=" + *command.fontPath);
        words.emplace_back("--glyphs=all");
    }
    if (pictureLast) {
        words.emplace_back("--");
        words.push_back(command.picturePath);
    }
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + ShellWord(word);
    }
    return line;
}

}  // namespace mikropic
