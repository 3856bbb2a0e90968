/*
 * Turns the text of option values into the settings' types. Each parser accepts a few fixed words
 * or one strict written form and throws UsageError for the rest. Whole numbers within a value go
 * through ParseDecimal, so a sign, a blank or an empty piece makes the whole value fail. The
 * checks concern one value by itself; how it fits the picture or the other options is not looked
 * at here.
 */
#include "settings/option_values.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>

#include "core/error.h"
#include "editing/machine_text.h"

namespace mikropic {

namespace {

constexpr int kHexDigitsOfColour = 6;

bool isHexDigit(char character) {
    return (character >= '0' && character <= '9') || (character >= 'a' && character <= 'f') ||
           (character >= 'A' && character <= 'F');
}

// The value of plain decimal text (digits and at most one point, under 16 digits): its digits as a whole number,
// exact in a double, divided by the point's power of ten, also exact, so that the one rounding of the division
// gives the double nearest the text on every platform and in every locale.
double decimalValue(std::string_view text) {
    // The caller has already checked the characters and the length. "12.50" gives digits 1250 and
    // scale 100, hence 12.5; without a point the scale stays 1.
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

}  // namespace

MachineId ParseMachine(const std::string& value) {
    if (const std::optional<MachineId> machine = MachineNamed(value)) {
        return *machine;
    }
    throw UsageError("--machine takes " + MachineOptionNames() + ", not '" + value + "'");
}

BorderChoice ParseBorder(const std::string& value) {
    if (value == "black") {
        return BorderChoice::Black;
    }
    if (value == "white") {
        return BorderChoice::White;
    }
    throw UsageError("--border takes black or white, not '" + value + "'");
}

Colour ParseBackground(const std::string& value) {
    if (value == "black") {
        return kBlack;
    }
    if (value == "white") {
        return kWhite;
    }
    // These checks come before std::stoul, which by itself would accept leading blanks, a sign or
    // a shorter number. "#FF8000" passes and gives 0xFF8000.
    if (value.size() == 1 + kHexDigitsOfColour && value[0] == '#' &&
        std::all_of(value.begin() + 1, value.end(), isHexDigit)) {
        return static_cast<Colour>(std::stoul(value.substr(1), nullptr, 16));
    }
    throw UsageError("--background takes black, white or #RRGGBB, not '" + value + "'");
}

double ParseFraction(const Argument& argument, const std::string& value, double lowest, double highest) {
    // Twelve characters keep the digits exact in a double. The find and rfind results agree when
    // there is no point or just one, so "5", ".5" and "5." pass while "1.2.3" fails; a lone point
    // has no digits and is refused.
    const bool plain = !value.empty() && value.size() <= 12 &&
                       value.find_first_not_of("0123456789.") == std::string::npos &&
                       value.find('.') == value.rfind('.') && value != ".";
    // The -1 is only a filler: the test of plain below refuses the value whatever the bounds are.
    const double number = plain ? decimalValue(value) : -1;
    if (!plain || number < lowest || number > highest) {
        std::ostringstream text;
        text << argument.name << " takes a number from " << lowest << " to " << highest << ", not '" << value << "'";
        throw UsageError(text.str());
    }
    return number;
}

// The preparation is changed only once the value is accepted, and fit and fill leave its bounds as
// they were.
void ParseResize(const std::string& value, PreparationOptions& preparation) {
    if (value == "fit") {
        preparation.resize = ResizeMode::StandardScreen;
        return;
    }
    if (value == "fill") {
        preparation.resize = ResizeMode::StandardScreenFill;
        return;
    }
    // The first "x" splits the value, so "320x200" gives 320 and 200, while a second "x" lands in
    // the height and makes ParseDecimal refuse it.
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

DitherMethod ParseDither(const std::string& value) {
    if (const std::optional<DitherMethod> method = DitherMethodNamed(value)) {
        return *method;
    }
    throw UsageError("--dither takes floyd-steinberg, atkinson, ordered or search, not '" + value + "'");
}

PictureRectangle ParseCrop(const std::string& value) {
    const std::size_t first = value.find(',');
    // A failed search hands npos on, so the one test of times below covers all three separators.
    // Searching from npos + 1 would wrap round to 0 and start again at the beginning. In
    // "10,20,64x48" they are found at 2, 5 and 8.
    const std::size_t second = first == std::string::npos ? first : value.find(',', first + 1);
    const std::size_t times = second == std::string::npos ? second : value.find('x', second + 1);
    if (times != std::string::npos) {
        const std::string_view text(value);
        const std::optional<int> left = ParseDecimal(text.substr(0, first));
        const std::optional<int> top = ParseDecimal(text.substr(first + 1, second - first - 1));
        const std::optional<int> width = ParseDecimal(text.substr(second + 1, times - second - 1));
        const std::optional<int> height = ParseDecimal(text.substr(times + 1));
        // Left and top may be 0 and cannot be negative, as ParseDecimal takes no sign.
        if (left && top && width && height && *width >= 1 && *height >= 1) {
            return {*left, *top, *width, *height};
        }
    }
    throw UsageError("--crop takes X,Y,WxH in the picture's pixels (W and H at least 1), not '" + value + "'");
}

std::string ParseMachineText(const std::string& text, const std::string& what) {
    try {
        // Called only for its check: the codes are discarded and the text is returned unchanged.
        // Its Error becomes a UsageError with the same message, so callers meet one kind of
        // refusal.
        MachineCodesOf(text, what);
    } catch (const Error& error) {
        throw UsageError(error.what());
    }
    return text;
}

PlacedText ParsePlacedText(const std::string& value) {
    const std::size_t first = value.find(',');
    const std::size_t second = first == std::string::npos ? first : value.find(',', first + 1);
    if (second != std::string::npos) {
        const std::optional<int> column = ParseDecimal(std::string_view(value).substr(0, first));
        const std::optional<int> row = ParseDecimal(std::string_view(value).substr(first + 1, second - first - 1));
        // At least one character must follow the second comma. Later commas belong to the text:
        // "3,5,A,B" places "A,B" at column 3, row 5, and a refused letter is reported against
        // "--text 3,5".
        if (column && row && second + 1 < value.size()) {
            const std::string what = "--text " + value.substr(0, second);
            return {{*column, *row}, ParseMachineText(value.substr(second + 1), what)};
        }
    }
    throw UsageError("--text takes COLUMN,ROW,TEXT, not '" + value + "'");
}

bool ParseGlyphs(const std::string& value) {
    if (value == "all") {
        return true;
    }
    if (value == "blocks") {
        return false;
    }
    throw UsageError("--glyphs takes all or blocks, not '" + value + "'");
}

}  // namespace mikropic
