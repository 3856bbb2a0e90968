/*
 * Turns option words such as "--resize=640x400" into a ConvertSettings, and answers what those
 * settings mean for a given picture. An ArgumentReader hands the words out in order and
 * ReadConvertSetting stores each option's value, while rules that involve several options wait
 * until the words have been read. Those rules sit in kRequirements: FinishConvertSettings throws
 * at the first one broken, whereas ReadEffectiveOptions drops the option and reads the rest again.
 * Both then call setUpPreparation last, to carry the save options into the preparation. The
 * functions at the end combine the settings with a picture's size and transparency to pick its
 * preparation and background.
 */
#include "settings/convert_settings.h"

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <utility>

#include "conversion/conversion_job.h"
#include "core/error.h"
#include "editing/machine_text.h"

namespace mikropic {

namespace {

// Matches the exact lower-case words, so "Black" and an empty value both throw.
BorderChoice parseBorder(const std::string& value) {
    if (value == "black") {
        return BorderChoice::Black;
    }
    if (value == "white") {
        return BorderChoice::White;
    }
    throw UsageError("--border takes black or white, not '" + value + "'");
}

// Two digits each for red, green and blue; with the # in front a colour value is exactly seven
// characters.
constexpr int kHexDigitsOfColour = 6;

// Compares ranges instead of calling std::isxdigit, which is undefined for a negative char unless
// it is cast first; here such a character is simply no digit.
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
    // Length and digits are checked before std::stoul runs, because that function would itself
    // take leading blanks, a sign or a 0x prefix, and throws exceptions of its own. "#FF8000"
    // passes and becomes 0xFF8000, red in the highest of the three bytes.
    if (value.size() == 1 + kHexDigitsOfColour && value[0] == '#' &&
        std::all_of(value.begin() + 1, value.end(), isHexDigit)) {
        return static_cast<Colour>(std::stoul(value.substr(1), nullptr, 16));
    }
    throw UsageError("--background takes black, white or #RRGGBB, not '" + value + "'");
}

// The value of plain decimal text (digits and at most one point, under 16 digits): its digits as a whole number,
// exact in a double, divided by the point's power of ten, also exact, so that the one rounding of the division
// gives the double nearest the text on every platform and in every locale.
double decimalValue(std::string_view text) {
    // For "1.25" digits runs through 1, 12 and 125 while scale goes to 10 and then 100, and 125 /
    // 100 gives 1.25. Nothing is checked here: any character but a point is folded in as a digit,
    // so the caller must have vetted the text.
    double digits = 0;
    double scale = 1;
    bool afterPoint = false;
    for (const char character : text) {
        if (character == '.') {
            afterPoint = true;
            continue;
        }
        digits = digits * 10 + (character - '0');
        if (afterPoint) {
            scale *= 10;
        }
    }
    return digits / scale;
}

// A number written with digits and at most one decimal point (no sign, exponent or blanks), within the bounds.
double parseFraction(const Argument& argument, const std::string& value, double lowest, double highest) {
    // Twelve characters keep the text under decimalValue's limit of 16 digits. The find and rfind
    // results agree when there is one point or none (both npos), so "1.2.3" fails; ".5" and "5."
    // pass, but a lone point has no digit and is refused.
    const bool plain = !value.empty() && value.size() <= 12 &&
                       value.find_first_not_of("0123456789.") == std::string::npos &&
                       value.find('.') == value.rfind('.') && value != ".";
    // The -1 is only a filler for text that is not plain; the condition below tests plain first
    // and never relies on it.
    const double number = plain ? decimalValue(value) : -1;
    if (!plain || number < lowest || number > highest) {
        // A stream writes a bound such as 0.5 in its short form, where std::to_string would give
        // 0.500000.
        std::ostringstream text;
        text << argument.name << " takes a number from " << lowest << " to " << highest << ", not '" << value << "'";
        throw UsageError(text.str());
    }
    return number;
}

// Writes to preparation only once the value is accepted. The words fit and fill leave bounds as
// they were, since bounds is set for FitInside alone.
void parseResize(const std::string& value, PreparationOptions& preparation) {
    if (value == "fit") {
        preparation.resize = ResizeMode::StandardScreen;
        return;
    }
    if (value == "fill") {
        preparation.resize = ResizeMode::StandardScreenFill;
        return;
    }
    // Splits at the first x only. "640x400x2" leaves "400x2" as the height and "640x" leaves an
    // empty one; ParseDecimal refuses both, so they end in the error below.
    const std::size_t times = value.find('x');
    if (times != std::string::npos) {
        const std::optional<int> width = ParseDecimal(std::string_view(value).substr(0, times));
        const std::optional<int> height = ParseDecimal(std::string_view(value).substr(times + 1));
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

// DitherMethodNamed decides which names are known, but the message spells them out by hand, so a
// new method's name has to be added there too.
DitherMethod parseDither(const std::string& value) {
    if (const std::optional<DitherMethod> method = DitherMethodNamed(value)) {
        return *method;
    }
    throw UsageError("--dither takes floyd-steinberg, atkinson, ordered or search, not '" + value + "'");
}

// "X,Y,WxH": the crop's top-left pixel and its size, at least one pixel each way.
PictureRectangle parseCrop(const std::string& value) {
    // A missing separator is passed along as npos from one search to the next, so the single test
    // of times covers all three.
    const std::size_t first = value.find(',');
    const std::size_t second = first == std::string::npos ? first : value.find(',', first + 1);
    const std::size_t times = second == std::string::npos ? second : value.find('x', second + 1);
    if (times != std::string::npos) {
        const std::string_view text(value);
        const std::optional<int> left = ParseDecimal(text.substr(0, first));
        // In "10,20,300x200" first is 2, second is 5 and times is 9: two characters from 3 give
        // "20" and three characters from 6 give "300".
        const std::optional<int> top = ParseDecimal(text.substr(first + 1, second - first - 1));
        const std::optional<int> width = ParseDecimal(text.substr(second + 1, times - second - 1));
        const std::optional<int> height = ParseDecimal(text.substr(times + 1));
        // Left and top may be 0 and cannot be negative, as ParseDecimal takes no sign. Whether the
        // rectangle lies inside the picture cannot be told here, where no picture is known.
        if (left && top && width && height && *width >= 1 && *height >= 1) {
            return {*left, *top, *width, *height};
        }
    }
    throw UsageError("--crop takes X,Y,WxH in the picture's pixels (W and H at least 1), not '" + value + "'");
}

// Text in the machine's letters, refused as an option's value at its first letter without a code.
std::string machineText(const std::string& text, const std::string& what) {
    // MachineCodesOf is called for its check alone: the codes are dropped and the text is returned
    // as typed. Its Error becomes a UsageError, so that a bad letter reaches the caller as the
    // same type as any other bad option value.
    try {
        MachineCodesOf(text, what);
    } catch (const Error& error) {
        throw UsageError(error.what());
    }
    return text;
}

// "COLUMN,ROW,TEXT": the text's first cell on the whole screen, then the text, commas and all.
PlacedText parsePlacedText(const std::string& value) {
    const std::size_t first = value.find(',');
    const std::size_t second = first == std::string::npos ? first : value.find(',', first + 1);
    if (second != std::string::npos) {
        const std::optional<int> column = ParseDecimal(std::string_view(value).substr(0, first));
        const std::optional<int> row = ParseDecimal(std::string_view(value).substr(first + 1, second - first - 1));
        // At least one character must follow the second comma, so "3,5," is refused. The column
        // and row are only read as numbers, not compared with the screen's size.
        if (column && row && second + 1 < value.size()) {
            // The label stops before the second comma: for "3,5,HELLO" it is "--text 3,5", which
            // tells several --text options apart in the message.
            const std::string what = "--text " + value.substr(0, second);
            return {{*column, *row}, machineText(value.substr(second + 1), what)};
        }
    }
    throw UsageError("--text takes COLUMN,ROW,TEXT, not '" + value + "'");
}

// The choice all also depends on a font having been given, which one value cannot show; the
// --glyphs entry of kRequirements tests that later.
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
    if (argument.name == "--crop") {
        preparation.crop = parseCrop(reader.valueFor(argument));
    } else if (argument.name == "--resize") {
        parseResize(reader.valueFor(argument), preparation);
    } else if (argument.name == "--upscale") {
        // A switch has to refuse an attached value, or "--upscale=no" would turn it on.
        RequireNoValue(argument);
        preparation.upscale = true;
    } else if (argument.name == "--levels") {
        const std::string value = reader.valueFor(argument);
        if (value != "auto") {
            throw UsageError("--levels takes auto, not '" + value + "'");
        }
        preparation.autoLevels = true;
    } else if (argument.name == "--brightness") {
        // The minus sign works in either form, "--brightness=-20" or "--brightness -20", because
        // the reader takes the next word as the value whatever it starts with.
        preparation.brightness = ParseNumber(argument, reader.valueFor(argument), -kToneRange, kToneRange);
    } else if (argument.name == "--contrast") {
        preparation.contrast = ParseNumber(argument, reader.valueFor(argument), -kToneRange, kToneRange);
    } else if (argument.name == "--gamma") {
        preparation.gamma = parseFraction(argument, reader.valueFor(argument), kLowestGamma, kHighestGamma);
    } else if (argument.name == "--sharpen") {
        preparation.sharpen = parseFraction(argument, reader.valueFor(argument), 0, kLargestSharpen);
    } else if (argument.name == "--threshold") {
        preparation.threshold = ParseNumber(argument, reader.valueFor(argument), 0, kLargestThreshold);
    } else if (argument.name == "--dither") {
        preparation.dither = parseDither(reader.valueFor(argument));
    } else if (argument.name == "--even-light") {
        RequireNoValue(argument);
        preparation.evenLight = true;
    } else if (argument.name == "--invert") {
        RequireNoValue(argument);
        preparation.invert = true;
    } else {
        // The reader has not been moved on this path, so the caller still has the option's own
        // name to refuse or handle.
        return false;
    }
    return true;
}

// An option that does something only beside others; given without them, it is refused rather than ignored.
struct Requirement {
    // Views a string literal, which lives as long as the program; InertOptions can therefore hand
    // this view out without tying it to any settings.
    std::string_view option;
    // Returns true when the option has something to do beside the others; asked only after the
    // option's name was found in given. A plain function pointer is enough as the lambdas capture
    // nothing, and it lets the table be constexpr.
    bool (*met)(const ConvertSettings& settings, const GivenOptions& given);
    // The whole message of the UsageError that FinishConvertSettings throws.
    const char* reason;
};

// The order counts, because the first unmet entry is the one reported or left out. --autostart
// stands before the options that need it, so the cause is named before its consequences. Each test
// looks one step back only: --compress-lines asks for Autostart, not for the standard screen
// behind it. The rule between --threshold and --dither is filed under --dither, so that is the one
// dropped when both are given.
constexpr Requirement kRequirements[] = {
    {"--autostart", [](const ConvertSettings& s, const GivenOptions&) { return s.options.StandardScreen; },
     "--autostart needs --standard-screen"},
    {"--compress-lines", [](const ConvertSettings& s, const GivenOptions&) { return s.options.Autostart; },
     "--compress-lines needs --autostart"},
    {"--inverted-tape", [](const ConvertSettings& s, const GivenOptions&) { return s.options.Autostart; },
     "--inverted-tape needs --autostart"},
    {"--border",
     [](const ConvertSettings& s, const GivenOptions&) {
         // Any one of these is enough; a resize to WxH alone does not count.
         return s.options.StandardScreen || s.preparation.resize == ResizeMode::StandardScreen ||
                s.preparation.resize == ResizeMode::StandardScreenFill;
     },
     "--border needs --standard-screen or --resize fit"},
    {"--caption", [](const ConvertSettings& s, const GivenOptions&) { return s.options.StandardScreen; },
     "--caption needs --standard-screen"},
    {"--address", [](const ConvertSettings& s, const GivenOptions&) { return !s.options.StandardScreen; },
     "--address cannot be used with --standard-screen, whose addresses are fixed"},
    {"--upscale",
     [](const ConvertSettings& s, const GivenOptions&) { return s.preparation.resize == ResizeMode::FitInside; },
     "--upscale needs --resize WxH"},
    {"--glyphs",
     [](const ConvertSettings& s, const GivenOptions& given) { return !s.allGlyphs || given.contains("--font"); },
     "--glyphs all needs --font"},
    {"--dither", [](const ConvertSettings&, const GivenOptions& given) { return !given.contains("--threshold"); },
     "--threshold and --dither cannot be used together"},
};

// What the preparation takes from the save options and the glyph choice.
void setUpPreparation(ConvertSettings& settings) {
    // This is a reference into settings, so the assignment below replaces settings.preparation
    // itself. fontGlyphs has to be set first for SetUpPreparation to see it.
    PreparationOptions& preparation = settings.preparation;
    preparation.fontGlyphs = settings.allGlyphs;
    preparation = SetUpPreparation(preparation, settings.options);
}

// Words read as options, without the checks that need them all: the settings, the names given, and where each
// option's words begin.
struct ReadWords {
    ConvertSettings settings;
    // A set, so an option given twice appears once here, though it has two entries in starts.
    GivenOptions given;
    std::vector<std::pair<std::string, std::size_t>> starts;
};

ReadWords readWords(const std::vector<std::string>& words) {
    ReadWords read;
    ArgumentReader reader(words);
    while (!reader.done()) {
        // Noted before next() moves the reader, so it is the index of the option word itself.
        // "--border white --auto" gives starts 0 and 2, and the second also marks where the words
        // of --border end.
        const std::size_t start = reader.position();
        const Argument argument = SplitArgument(reader.next());
        if (!ReadConvertSetting(argument, reader, read.settings)) {
            // Only conversion options are understood in this list, so a file name or "--font" is
            // refused as well.
            RefuseUnknownOption(argument);
        }
        read.given.insert(argument.name);
        read.starts.emplace_back(argument.name, start);
    }
    return read;
}

}  // namespace

Argument SplitArgument(const std::string& word) {
    const std::size_t equals = word.find('=');
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test. The split is at the first =, so "--text=1,2,A=B" keeps "1,2,A=B" whole, and
    // "--caption=" has an empty attached value rather than none.
    if (word.rfind("--", 0) != 0 || equals == std::string::npos) {
        return {word, std::nullopt};
    }
    return {word.substr(0, equals), word.substr(equals + 1)};
}

std::string ArgumentReader::valueFor(const Argument& argument) {
    // An attached value counts even when it is empty. Otherwise the following word is consumed,
    // dashes or not, so this must be called at most once for an option and only by the branch that
    // wants a value.
    if (argument.attachedValue) {
        return *argument.attachedValue;
    }
    if (done()) {
        throw UsageError("option " + argument.name + " needs a value");
    }
    return next();
}

void RequireNoValue(const Argument& argument) {
    // Tests whether a value is attached, not whether it has any text, so "--auto=" is refused too.
    if (argument.attachedValue) {
        throw UsageError("option " + argument.name + " takes no value");
    }
}

void RefuseUnknownOption(const Argument& argument) {
    throw UsageError("unknown option '" + argument.name + "'");
}

MachineId ParseMachine(const std::string& value) {
    if (const std::optional<MachineId> machine = MachineNamed(value)) {
        return *machine;
    }
    throw UsageError("--machine takes " + MachineOptionNames() + ", not '" + value + "'");
}

std::optional<int> ParseDecimal(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the loop cannot overflow.
    // Leading zeros count towards the nine.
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

int ParseNumber(const Argument& argument, const std::string& value, int lowest, int highest) {
    // One minus sign is taken off here and the rest must be bare digits: "--5" leaves "-5", which
    // ParseDecimal refuses, as it does "+5" and a lone "-".
    const bool negative = !value.empty() && value[0] == '-';
    const std::optional<int> magnitude = ParseDecimal(negative ? std::string_view(value).substr(1) : value);
    // Negating is free of overflow because the magnitude has at most nine digits.
    const std::optional<int> number =
        magnitude ? std::optional<int>(negative ? -*magnitude : *magnitude) : std::nullopt;
    if (!number || *number < lowest || *number > highest) {
        throw UsageError(argument.name + " takes a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not '" + value + "'");
    }
    return *number;
}

// Save options and those kept directly in settings are handled here, and other names fall through
// to readPreparationOption. Giving an option again overwrites its earlier value, except --text,
// which adds another line.
bool ReadConvertSetting(const Argument& argument, ArgumentReader& reader, ConvertSettings& settings) {
    SaveOptions& options = settings.options;
    if (argument.name == "--address") {
        // Stored as typed; FinishConvertSettings checks it through RequireAddressOption.
        options.AddressText = reader.valueFor(argument);
    } else if (argument.name == "--border") {
        options.Border = parseBorder(reader.valueFor(argument));
    } else if (argument.name == "--standard-screen") {
        RequireNoValue(argument);
        options.StandardScreen = true;
    } else if (argument.name == "--autostart") {
        RequireNoValue(argument);
        options.Autostart = true;
    } else if (argument.name == "--compress-lines") {
        RequireNoValue(argument);
        options.CompressLines = true;
    } else if (argument.name == "--inverted-tape") {
        RequireNoValue(argument);
        settings.tapeSignal = TapeSignal::Inverted;
    } else if (argument.name == "--background") {
        settings.background = parseBackground(reader.valueFor(argument));
        // "--background=white" leaves the colour equal to its default, so only this flag shows
        // that the user chose it and keeps AutoChosenBackground from choosing another.
        settings.backgroundGiven = true;
    } else if (argument.name == "--auto") {
        RequireNoValue(argument);
        settings.autoPreparation = true;
    } else if (argument.name == "--machine") {
        options.Machine = ParseMachine(reader.valueFor(argument));
    } else if (argument.name == "--glyphs") {
        settings.allGlyphs = parseGlyphs(reader.valueFor(argument));
    } else if (argument.name == "--caption") {
        settings.caption = machineText(reader.valueFor(argument), "--caption");
        // An empty caption stands for no caption in the settings, so one given on purpose has to
        // be refused rather than silently lost.
        if (settings.caption.empty()) {
            throw UsageError("--caption needs a text");
        }
    } else if (argument.name == "--text") {
        settings.texts.push_back(parsePlacedText(reader.valueFor(argument)));
    } else {
        return readPreparationOption(argument, reader, settings.preparation);
    }
    return true;
}

void RequireAddressOption(const std::string& text) {
    // Carries nothing but the address, and the address LoadAddressOf works out is dropped: only
    // whether it throws matters.
    SaveOptions options;
    options.AddressText = text;
    try {
        LoadAddressOf(options);
    } catch (const Error&) {
        throw UsageError("--address takes hexadecimal digits, at most eight significant, not '" + text + "'");
    }
}

void FinishConvertSettings(ConvertSettings& settings, const GivenOptions& given) {
    // Comes before the table, so a malformed address is reported ahead of a forbidden combination
    // such as --address with --standard-screen.
    if (given.contains("--address")) {
        RequireAddressOption(settings.options.AddressText);
    }
    for (const Requirement& requirement : kRequirements) {
        if (given.contains(requirement.option) && !requirement.met(settings, given)) {
            throw UsageError(requirement.reason);
        }
    }
    // Reached only when every check has passed; after a throw the preparation has not been set up.
    setUpPreparation(settings);
}

// Judges each rule against the same unchanged settings, so an option that would become inert once
// another is dropped does not show up yet.
std::vector<std::string_view> InertOptions(const ConvertSettings& settings, const GivenOptions& given) {
    std::vector<std::string_view> inert;
    for (const Requirement& requirement : kRequirements) {
        if (given.contains(requirement.option) && !requirement.met(settings, given)) {
            inert.push_back(requirement.option);
        }
    }
    return inert;
}

EffectiveOptions ReadEffectiveOptions(std::vector<std::string> words) {
    EffectiveOptions effective;
    // Each round either returns or removes every occurrence of one given option, so the loop ends.
    // For "--autostart --compress-lines" the first round drops --autostart, the second finds
    // --compress-lines inert and drops it, and the third returns with no words left.
    for (;;) {
        // Reading afresh from the remaining words puts a dropped option's setting back to its
        // default without any undo code.
        ReadWords read = readWords(words);
        ConvertSettings& settings = read.settings;
        GivenOptions& given = read.given;
        const auto& starts = read.starts;
        const std::vector<std::string_view> inert = InertOptions(settings, given);
        if (inert.empty()) {
            for (const Requirement& requirement : kRequirements) {
                // With each name in the table marked as given, the next InertOptions call also
                // judges options the user left out. --threshold is not in the table, so whether
                // --dither is greyed still depends on the words. The additions stay in this
                // round's local set.
                given.emplace(requirement.option);
            }
            for (const std::string_view greyed : InertOptions(settings, given)) {
                effective.greyed.emplace_back(greyed);
            }
            // Left until the greyed list is made, so that the rules see the resize mode as the
            // words gave it.
            setUpPreparation(settings);
            effective.settings = settings;
            effective.words = std::move(words);
            return effective;
        }
        // The first inert option is left out, with every word it took.
        const std::string_view leftOut = inert.front();
        effective.inert.emplace_back(leftOut);
        std::vector<std::string> kept;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            // An option's words run up to the next option's start, or to the end of the list for
            // the last. With "--border white --auto", leaving out --border skips words 0 and 1 and
            // keeps word 2.
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1].second : words.size();
            if (starts[k].first != leftOut) {
                kept.insert(kept.end(), words.begin() + static_cast<std::ptrdiff_t>(starts[k].second),
                            words.begin() + static_cast<std::ptrdiff_t>(end));
            }
        }
        words = std::move(kept);
    }
}

// Turns the ticked boxes into words and lets ReadEffectiveOptions apply the rules, so the window
// needs no second copy of them. With autostart ticked but not the standard screen, autostart is
// dropped, and compressLines then comes out disabled too.
OptionsEnabled EnabledOptions(const ConvertSettings& ticks) {
    std::vector<std::string> words;
    if (ticks.options.StandardScreen) {
        words.emplace_back("--standard-screen");
    }
    if (ticks.options.Autostart) {
        words.emplace_back("--autostart");
    }
    if (ticks.options.CompressLines) {
        words.emplace_back("--compress-lines");
    }
    words.emplace_back("--machine=" + std::string(Machine(ticks.options.Machine).optionName));
    // A resize to WxH adds no word, because it leaves the border as unavailable as no resize does.
    if (ticks.preparation.resize == ResizeMode::StandardScreen) {
        words.emplace_back("--resize=fit");
    } else if (ticks.preparation.resize == ResizeMode::StandardScreenFill) {
        words.emplace_back("--resize=fill");
    }
    const std::vector<std::string> greyed = ReadEffectiveOptions(words).greyed;
    const auto enabled = [&](std::string_view option) {
        return std::find(greyed.begin(), greyed.end(), option) == greyed.end();
    };
    return {.border = enabled("--border"),
            .pictureProgram = ticks.options.StandardScreen,
            .autostart = enabled("--autostart"),
            .compressLines = enabled("--compress-lines")};
}

// given can never hold "--font" here, since readWords refuses that word, so "--glyphs=all" throws.
ConvertSettings ParseConvertSettings(const std::vector<std::string>& words) {
    ReadWords read = readWords(words);
    FinishConvertSettings(read.settings, read.given);
    return read.settings;
}

bool EditsScreen(const ConvertSettings& settings) {
    return !settings.caption.empty() || !settings.texts.empty() || !settings.cells.empty();
}

bool AsksForPreparation(const ConvertSettings& settings) {
    return settings.autoPreparation || RequestsPreparation(settings.preparation);
}

AutoChoice ChosenPreparation(const MemoryPicture& picture, const ConvertSettings& settings,
                             const Transparency& transparency) {
    return ChosenPreparation(picture.rows(), settings, transparency);
}

namespace {

// Gives a view of the same pixels, with nothing copied: the start moves to the part's top left
// corner and the stride stays the whole picture's, so that stepping down a row still lands in the
// right column. The source pixels must outlive it.
PixelRows croppedRows(PixelRows picture, PictureRectangle part) {
    return {part.width, part.height, picture.row(part.top) + part.left, picture.stride};
}

AlphaPlane croppedAlpha(const AlphaPlane& alpha, PictureRectangle part) {
    AlphaPlane cropped{part.width, part.height, {}};
    // Each side is widened before multiplying, so the product is not computed in int.
    cropped.values.reserve(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
    for (int y = part.top; y < part.top + part.height; ++y) {
        // Rows lie one after another without padding. In a plane 100 wide, a part with top 2 and
        // left 5 starts at value 2 * 100 + 5 = 205.
        const auto row = alpha.values.begin() + static_cast<std::ptrdiff_t>(y) * alpha.width + part.left;
        cropped.values.insert(cropped.values.end(), row, row + part.width);
    }
    return cropped;
}

}  // namespace

AutoChoice ChosenPreparation(PixelRows picture, const ConvertSettings& settings, const Transparency& transparency) {
    if (!settings.autoPreparation) {
        return {settings.preparation, {}};
    }
    // The choice is made for the part used, as if it were the whole picture.
    const PictureRectangle part = CroppedPart({picture.width, picture.height}, settings.preparation);
    PreparationOptions asked = settings.preparation;
    // The rows passed on are already cut to the part, so a crop left in place would cut them a
    // second time. It is put back into the result below, which applies to the whole picture.
    asked.crop.reset();
    // croppedAlpha indexes the plane with the picture's coordinates, so a plane of another size
    // would give the wrong values or be read past its end.
    const bool alphaFits = transparency.alpha && transparency.alpha->width == picture.width &&
                           transparency.alpha->height == picture.height;
    // Kept in a named local because judgedAlpha may point at it until AutoPreparation returns. The
    // copy is made only when there is a crop; otherwise the loader's own plane is handed on.
    const AlphaPlane alpha =
        alphaFits && settings.preparation.crop ? croppedAlpha(*transparency.alpha, part) : AlphaPlane{};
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
    // The settings are captured by value, so the chooser can outlive the caller's object and does
    // not follow later changes to it.
    return BackgroundChooser([settings](const Transparency& transparency) {
        return AutoChosenBackground(settings, transparency).value_or(settings.background);
    });
}

ReadingReductionChooser ReadingReductionFor(const ConvertSettings& settings) {
    // Calls the overload that takes the preparation options, not itself. With the automatic choice
    // on, WithAutoResize comes first, so that the reduction goes by the size that choice will ask
    // for.
    return ReadingReductionFor(settings.autoPreparation ? WithAutoResize(settings.preparation) : settings.preparation);
}

}  // namespace mikropic
