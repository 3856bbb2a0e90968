/*
 * Splits option words into name and value and reads whole numbers strictly, refusing bad input
 * with UsageError or, in ParseDecimal, an empty result that the caller must turn into a message.
 */
#include "settings/option_words.h"

namespace mikropic {

Argument SplitArgument(const std::string& word) {
    const std::size_t equals = word.find('=');
    // Only the first "=" splits, so "--caption=a=b" has the value "a=b". "--caption=" has an empty
    // value, which still counts as attached.
    if (word.rfind("--", 0) != 0 || equals == std::string::npos) {
        return {word, std::nullopt};
    }
    return {word.substr(0, equals), word.substr(equals + 1)};
}

std::string ArgumentReader::valueFor(const Argument& argument) {
    if (argument.attachedValue) {
        return *argument.attachedValue;
    }
    if (done()) {
        throw UsageError("option " + argument.name + " needs a value");
    }
    // The next word is taken whatever it looks like, even one that begins with "--".
    return next();
}

void RequireNoValue(const Argument& argument) {
    if (argument.attachedValue) {
        throw UsageError("option " + argument.name + " takes no value");
    }
}

void RefuseUnknownOption(const Argument& argument) {
    throw UsageError("unknown option '" + argument.name + "'");
}

std::optional<int> ParseDecimal(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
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
    const bool negative = !value.empty() && value[0] == '-';
    // The sign comes off first because ParseDecimal refuses it; a lone "-" leaves empty text and
    // is refused.
    const std::optional<int> magnitude = ParseDecimal(negative ? std::string_view(value).substr(1) : value);
    const std::optional<int> number =
        magnitude ? std::optional<int>(negative ? -*magnitude : *magnitude) : std::nullopt;
    if (!number || *number < lowest || *number > highest) {
        throw UsageError(argument.name + " takes a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + ", not '" + value + "'");
    }
    return *number;
}

}  // namespace mikropic
