#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <set>
#include <sstream>
#include <string_view>

#include "conversion/conversion_job.h"
#include "conversion/screen_fit.h"
#include "tape/display_programs.h"
#include "version.h"

namespace mikropic {

namespace {

// Splits "--name=value" so that both "--name value" and "--name=value" are understood.
struct Argument {
    std::string name;
    std::optional<std::string> attachedValue;
};

Argument splitArgument(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    if (argument.rfind("--", 0) != 0 || equals == std::string::npos) {
        return {argument, std::nullopt};
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

class ArgumentReader {
  public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

    bool done() const { return m_next >= m_arguments.size(); }
    const std::string& next() { return m_arguments[m_next++]; }

    std::string valueFor(const Argument& argument) {
        if (argument.attachedValue) {
            return *argument.attachedValue;
        }
        if (done()) {
            throw UsageError("option " + argument.name + " needs a value");
        }
        return next();
    }

  private:
    const std::vector<std::string>& m_arguments;
    std::size_t m_next = 0;
};

void requireNoValue(const Argument& argument) {
    if (argument.attachedValue) {
        throw UsageError("option " + argument.name + " takes no value");
    }
}

BorderChoice parseBorder(const std::string& value) {
    if (value == "black") {
        return BorderChoice::Black;
    }
    if (value == "white") {
        return BorderChoice::White;
    }
    throw UsageError("--border takes black or white, not '" + value + "'");
}

bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// --help and --version answer wherever they stand, and the rest of the command line is not read.
std::optional<CommandLine::Action> askedAction(std::string_view argument) {
    if (isHelp(argument)) {
        return CommandLine::Action::Help;
    }
    if (argument == "--version") {
        return CommandLine::Action::Version;
    }
    return std::nullopt;
}

CommandLine commandFor(CommandLine::Action action) {
    CommandLine command;
    command.action = action;
    return command;
}

[[noreturn]] void refuseUnknownOption(const Argument& argument) {
    throw UsageError("unknown option '" + argument.name + "'");
}

constexpr int kHexDigitsOfColour = 6;

bool isHexDigit(char character) {
    return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f') ||
           (character >= 'A' && character <= 'F');
}

Colour parseBackground(const std::string& value) {
    if (value == "black") {
        return kBlack;
    }
    if (value == "white") {
        return kWhite;
    }
    if (value.size() == 1 + kHexDigitsOfColour && value[0] == '#' &&
        std::all_of(value.begin() + 1, value.end(), isHexDigit)) {
        return static_cast<Colour>(std::stoul(value.substr(1), nullptr, 16));
    }
    throw UsageError("--background takes black, white or #RRGGBB, not '" + value + "'");
}

// A whole decimal number as options take it: one to nine digits, no sign, no blanks.
std::optional<int> parseDecimal(std::string_view text) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

// A whole number with an optional minus sign, within the bounds.
int parseNumber(const Argument& argument, const std::string& value, int lowest, int highest) {
    const bool negative = !value.empty() && value[0] == '-';
    const std::optional<int> magnitude = parseDecimal(negative ? std::string_view(value).substr(1) : value);
    const std::optional<int> number =
        magnitude ? std::optional<int>(negative ? -*magnitude : *magnitude) : std::nullopt;
    if (!number || *number < lowest || *number > highest) {
        throw UsageError(argument.name + " takes a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not '" + value + "'");
    }
    return *number;
}

// A number written with digits and at most one decimal point (no sign, exponent or blanks), within the bounds.
double parseFraction(const Argument& argument, const std::string& value, double lowest, double highest) {
    double number = -1;
    const bool plain = !value.empty() && value.size() <= 12 &&
                       value.find_first_not_of("0123456789.") == std::string::npos &&
                       value.find('.') == value.rfind('.') && value != ".";
    if (plain) {
        std::from_chars(value.data(), value.data() + value.size(), number);
    }
    if (!plain || number < lowest || number > highest) {
        std::ostringstream text;
        text << argument.name << " takes a number from " << lowest << " to " << highest << ", not '" << value << "'";
        throw UsageError(text.str());
    }
    return number;
}

void parseResize(const std::string& value, PreparationOptions& preparation) {
    if (value == "fit") {
        preparation.resize = ResizeMode::StandardScreen;
        return;
    }
    if (value == "fill") {
        preparation.resize = ResizeMode::StandardScreenFill;
        return;
    }
    const std::size_t times = value.find('x');
    if (times != std::string::npos) {
        const std::optional<int> width = parseDecimal(std::string_view(value).substr(0, times));
        const std::optional<int> height = parseDecimal(std::string_view(value).substr(times + 1));
        if (width && height && *width >= 1 && *height >= 1 && *width <= kLargestResizeSide &&
            *height <= kLargestResizeSide) {
            preparation.resize = ResizeMode::FitInside;
            preparation.bounds = {*width, *height};
            return;
        }
    }
    throw UsageError("--resize takes WxH (each 1 to " + std::to_string(kLargestResizeSide) + "), fit or fill, not '" +
                     value + "'");
}

DitherMethod parseDither(const std::string& value) {
    if (const std::optional<DitherMethod> method = DitherMethodNamed(value)) {
        return *method;
    }
    throw UsageError("--dither takes floyd-steinberg, atkinson, ordered or search, not '" + value + "'");
}

bool parseGlyphs(const std::string& value) {
    if (value == "all") {
        return true;
    }
    if (value == "blocks") {
        return false;
    }
    throw UsageError("--glyphs takes all or blocks, not '" + value + "'");
}

// The picture's preparation; false when the option is none of its own.
bool readPreparationOption(const Argument& argument, ArgumentReader& reader, PreparationOptions& preparation) {
    if (argument.name == "--resize") {
        parseResize(reader.valueFor(argument), preparation);
    } else if (argument.name == "--upscale") {
        requireNoValue(argument);
        preparation.upscale = true;
    } else if (argument.name == "--even-light") {
        requireNoValue(argument);
        preparation.evenLight = true;
    } else if (argument.name == "--levels") {
        const std::string value = reader.valueFor(argument);
        if (value != "auto") {
            throw UsageError("--levels takes auto, not '" + value + "'");
        }
        preparation.autoLevels = true;
    } else if (argument.name == "--brightness") {
        preparation.brightness = parseNumber(argument, reader.valueFor(argument), -kToneRange, kToneRange);
    } else if (argument.name == "--contrast") {
        preparation.contrast = parseNumber(argument, reader.valueFor(argument), -kToneRange, kToneRange);
    } else if (argument.name == "--gamma") {
        preparation.gamma = parseFraction(argument, reader.valueFor(argument), kLowestGamma, kHighestGamma);
    } else if (argument.name == "--sharpen") {
        preparation.sharpen = parseFraction(argument, reader.valueFor(argument), 0, kLargestSharpen);
    } else if (argument.name == "--threshold") {
        preparation.threshold = parseNumber(argument, reader.valueFor(argument), 0, kLargestThreshold);
    } else if (argument.name == "--dither") {
        preparation.dither = parseDither(reader.valueFor(argument));
    } else if (argument.name == "--invert") {
        requireNoValue(argument);
        preparation.invert = true;
    } else {
        return false;
    }
    return true;
}

void readConvertOption(const Argument& argument, ArgumentReader& reader, CommandLine& command) {
    SaveOptions& options = command.options;
    if (argument.name == "--output") {
        command.outputPath = reader.valueFor(argument);
    } else if (argument.name == "--address") {
        options.AddressText = reader.valueFor(argument);
    } else if (argument.name == "--border") {
        options.Border = parseBorder(reader.valueFor(argument));
    } else if (argument.name == "--standard-screen") {
        requireNoValue(argument);
        // The window ticks the hidden picture-program option together with the standard screen.
        options.StandardScreen = options.PictureProgram = true;
    } else if (argument.name == "--autostart") {
        requireNoValue(argument);
        options.Autostart = true;
    } else if (argument.name == "--compress-lines") {
        requireNoValue(argument);
        options.CompressLines = true;
    } else if (argument.name == "--preview") {
        command.previewPath = reader.valueFor(argument);
    } else if (argument.name == "--inverted-tape") {
        requireNoValue(argument);
        command.tapeSignal = TapeSignal::Inverted;
    } else if (argument.name == "--background") {
        command.background = parseBackground(reader.valueFor(argument));
    } else if (argument.name == "--auto") {
        requireNoValue(argument);
        command.autoPreparation = true;
    } else if (argument.name == "--quiet") {
        requireNoValue(argument);
        command.quiet = true;
    } else if (argument.name == "--glyphs") {
        command.allGlyphs = parseGlyphs(reader.valueFor(argument));
    } else if (argument.name == "--font") {
        command.fontPath = reader.valueFor(argument);
    } else if (!readPreparationOption(argument, reader, command.preparation)) {
        refuseUnknownOption(argument);
    }
}

using Given = std::set<std::string, std::less<>>;

// An option that does something only beside others; given without them, it is refused rather than ignored.
struct Requirement {
    std::string_view option;
    bool (*met)(const CommandLine& command, const Given& given);
    const char* reason;
};

constexpr Requirement kRequirements[] = {
    {"--autostart", [](const CommandLine& c, const Given&) { return c.options.StandardScreen; },
     "--autostart needs --standard-screen"},
    {"--compress-lines", [](const CommandLine& c, const Given&) { return c.options.Autostart; },
     "--compress-lines needs --autostart"},
    {"--inverted-tape", [](const CommandLine& c, const Given&) { return c.options.Autostart; },
     "--inverted-tape needs --autostart"},
    {"--border",
     [](const CommandLine& c, const Given&) {
         return c.options.StandardScreen || c.preparation.resize == ResizeMode::StandardScreen ||
                c.preparation.resize == ResizeMode::StandardScreenFill;
     },
     "--border needs --standard-screen or --resize fit"},
    {"--address", [](const CommandLine& c, const Given&) { return !c.options.StandardScreen; },
     "--address cannot be used with --standard-screen, which always loads at 76D0"},
    {"--upscale", [](const CommandLine& c, const Given&) { return c.preparation.resize == ResizeMode::FitInside; },
     "--upscale needs --resize WxH"},
    {"--glyphs", [](const CommandLine& c, const Given&) { return !c.allGlyphs || c.fontPath.has_value(); },
     "--glyphs all needs --font"},
    {"--dither", [](const CommandLine&, const Given& given) { return !given.contains("--threshold"); },
     "--threshold and --dither cannot be used together"},
};

// The checks that need the whole command, and what the preparation takes from the save options: the
// compressed display's block pixels and the border colour.
void finishConvert(CommandLine& command, const Given& given) {
    for (const Requirement& requirement : kRequirements) {
        if (given.contains(requirement.option) && !requirement.met(command, given)) {
            throw UsageError(requirement.reason);
        }
    }
    PreparationOptions& preparation = command.preparation;
    preparation.fontGlyphs = command.allGlyphs;
    preparation = SetUpPreparation(preparation, command.options);
}

void readPreviewOption(const Argument& argument, ArgumentReader& reader, CommandLine& command) {
    if (argument.name == "--output") {
        command.outputPath = reader.valueFor(argument);
    } else if (argument.name == "--scale") {
        command.scale = parseNumber(argument, reader.valueFor(argument), 1, kLargestPreviewScale);
    } else if (argument.name == "--font") {
        command.fontPath = reader.valueFor(argument);
    } else {
        refuseUnknownOption(argument);
    }
}

void readTapeOption(const Argument& argument, ArgumentReader& reader, CommandLine& command) {
    if (argument.name == "--output") {
        command.outputPath = reader.valueFor(argument);
    } else if (argument.name == "--rate") {
        command.audio.sampleRate =
            parseNumber(argument, reader.valueFor(argument), kLowestTapeSampleRate, kHighestTapeSampleRate);
    } else if (argument.name == "--invert") {
        requireNoValue(argument);
        command.audio.inverted = true;
    } else {
        refuseUnknownOption(argument);
    }
}

void readInspectOption(const Argument& argument, ArgumentReader&, CommandLine&) {
    refuseUnknownOption(argument);
}

// How one command reads its words: the file it works on and its options.
struct CommandSyntax {
    std::string_view name;
    CommandLine::Action action;
    const char* missingFile;
    const char* secondFile;
    void (*readOption)(const Argument&, ArgumentReader&, CommandLine&);
    bool needsOutput;
};

constexpr CommandSyntax kCommands[] = {
    {"convert", CommandLine::Action::Convert, "convert needs a picture file",
     "only one picture can be converted at a time", readConvertOption, false},
    {"preview", CommandLine::Action::Preview, "preview needs a tape image file", "preview takes one tape image",
     readPreviewOption, true},
    {"inspect", CommandLine::Action::Inspect, "inspect needs a tape image file", "inspect takes one tape image",
     readInspectOption, false},
    {"tape", CommandLine::Action::Tape, "tape needs a tape image file", "tape takes one tape image", readTapeOption,
     true},
};

CommandLine parseCommand(const CommandSyntax& syntax, ArgumentReader& reader) {
    CommandLine command;
    command.action = syntax.action;
    std::string& file = syntax.action == CommandLine::Action::Convert ? command.picturePath : command.tapeImagePath;
    bool haveFile = false;
    bool optionsEnded = false;
    Given given;
    while (!reader.done()) {
        const std::string& word = reader.next();
        if (const std::optional<CommandLine::Action> asked = askedAction(word); asked && !optionsEnded) {
            return commandFor(*asked);
        }
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            const Argument argument = splitArgument(word);
            syntax.readOption(argument, reader, command);
            given.insert(argument.name);
        } else if (!haveFile) {
            file = word;
            haveFile = true;
        } else {
            throw UsageError(syntax.secondFile);
        }
    }
    if (!haveFile) {
        throw UsageError(syntax.missingFile);
    }
    if (syntax.needsOutput && !command.outputPath) {
        throw UsageError(std::string(syntax.name) + " needs --output");
    }
    if (syntax.action == CommandLine::Action::Convert) {
        finishConvert(command, given);
    }
    return command;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ArgumentReader reader(arguments);
    if (reader.done()) {
        throw UsageError("no command given");
    }
    const std::string& command = reader.next();
    if (command == "help") {
        return CommandLine{};
    }
    if (const std::optional<CommandLine::Action> asked = askedAction(command)) {
        return commandFor(*asked);
    }
    for (const CommandSyntax& syntax : kCommands) {
        if (command == syntax.name) {
            return parseCommand(syntax, reader);
        }
    }
    if (command.size() > 1 && command[0] == '-') {
        throw UsageError("unknown option '" + command + "'");
    }
    throw UsageError("unknown command '" + command + "'");
}

std::string UsageText() {
    return R"(Usage: mikropic-cli convert PICTURE [OPTION...]
       mikropic-cli preview TAPE.rkm --output PICTURE.png [--scale N] [--font FILE]
       mikropic-cli inspect TAPE.rkm
       mikropic-cli tape TAPE.rkm --output SOUND.wav [--rate HZ] [--invert]
       mikropic-cli --help | --version

Turns a picture into a tape image for the Mikrosha, exactly as the mikropic
window saves it. Windows bitmaps are read by mikropic's own reader; PNG, GIF,
JPEG and PNM pictures are read too, each known by its first bytes, whatever
its name. Every 2 x 2 pixels become one block character; only pure black
pixels stay dark, so a photo needs --dither or --threshold.

Options of convert:
  --output PATH          where to write the tape image ("-": standard output); by
                         default the picture's path with its extension replaced
                         by ".rkm"
  --address HEX          load address in hexadecimal, up to eight significant
                         digits, kept modulo 10000 (default 0000); not with
                         --standard-screen, which always loads at 76D0
  --standard-screen      fit the picture to the Mikrosha's standard screen
                         76D0..7FF3: 64 x 25 cells in a border on 78 x 30
  --border black|white   with --standard-screen or --resize fit: the border
                         colour (default black)
  --autostart            with --standard-screen: put a display program in front
                         that starts itself after loading (loads at 7600)
  --compress-lines       with --autostart: the display program that shows 38
                         rows of 8 lines instead of leaving the display as it is
  --inverted-tape        with --autostart: for a tape chain that inverts the
                         signal, store the polarity flag 0x00 instead of 0xFF
                         at 762E (the other remedy is tape --invert)
  --preview PATH         also write a PNG of what the Mikrosha shows
  --background COLOUR    black, white or #RRGGBB: what transparent pixels of a
                         PNG or GIF show (default white)
  --quiet                leave out the warnings
  --glyphs all|blocks    blocks (default): the 16 block characters, 2 x 2
                         pixels a cell; all: every glyph of the font given with
                         --font, matched to the picture's dots (6 across and 10
                         lines down a cell, 8 with the compressed display), for
                         light line art and tones seen from a distance
  --font FILE            the Mikrosha's character generator as emulators keep
                         it (2048 bytes, mikrosha.fnt in MAME's ROM set); the
                         preview then draws every glyph as the font does

Preparing a picture that is not black and white yet (convert, opt-in; in this
order: resize, tone, sharpen, threshold or dither, invert):
  --auto                 choose from the picture itself: pure black and white
                         stays as it is; a two-tone picture (logo, line art,
                         text) gets fit, auto levels and a threshold between its
                         tones; text on paper gets --even-light as well; a
                         photograph gets fit and --dither search. The
                         choice is told on standard error; options given
                         explicitly win
  --resize WxH           scale to fit inside W x H pixels, keeping the aspect
  --resize fit           scale to the standard screen's 128 x 50 area so that
                         the Mikrosha shows the picture's own aspect (block
                         pixels of 3 x 5 dots, 3 x 4 with the compressed
                         display), centred on the border colour; small pictures
                         grow; with --glyphs all, to the area's 384 x 250 dots
                         (384 x 200 with the compressed display)
  --resize fill          scale to cover the whole 128 x 50 area with that
                         aspect and cut off what overflows, equally each side
  --upscale              let --resize WxH make the picture larger
  --even-light           divide every tone by the paper's light around it, for
                         text photographed on unevenly lit paper
  --levels auto          stretch the tones so that the darkest and lightest
                         0.5 % of the picture become black and white
  --brightness N         -100 to 100: move every tone toward white or black
  --contrast N           -100 to 100: steepen or flatten the tones around grey
  --gamma G              0.2 to 5: above 1 lightens the middle tones
  --sharpen A            0 to 5: unsharp mask over about one block pixel
  --threshold N          luminance below N (0 to 255) becomes pure black, the
                         rest white
  --dither METHOD        floyd-steinberg, atkinson or ordered: patterns of pure
                         black and white that keep the shades in linear light;
                         search: the blocks (with --glyphs all, the glyphs)
                         that look closest to the picture on the Mikrosha's
                         screen, the best for photographs
  --invert               swap dark and light (after the threshold or dither)
  --quiet                do not tell the automatic choice

Options of preview:
  --output PATH          the PNG to write ("-": standard output)
  --scale N              pixels per dot, 1 to 16 (default 2)
  --font FILE            draw every glyph as this font file draws it, instead
                         of letters as grey outlines

inspect prints the file's layout, its addresses, its grid and every fault.

Options of tape:
  --output PATH          the WAV file to write (16-bit mono PCM; "-": standard
                         output)
  --rate HZ              samples per second, 8000 to 192000 (default 44100)
  --invert               invert the signal, for a playback chain that inverts
                         it back (the other remedy is convert --inverted-tape)

  -h, --help             show this help and exit
  --version              show the version and exit

convert warns on standard error ("mikropic-cli: warning: ...") when a picture
with colours other than black and white is converted as it is, when the
standard screen keeps only part of the picture, and when a free-size file runs
past FFFF.

Exit status:
  0  the file was written and its path is printed; for inspect, the file is in
     one of the layouts
  1  a file could not be used, or inspect found no layout; one line on standard
     error says why ("mikropic-cli: FILE: reason") and no message of success
     follows
  2  the command line was not understood
)";
}

std::string VersionText() {
    return std::string(kProgramName) + " " + kVersion + "\n";
}

}  // namespace mikropic
