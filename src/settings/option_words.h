#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace mikropic {

// Option words as every front end reads them: "--name value" or "--name=value", the refusals in the command
// line's words, and the whole numbers options take.

// Options that cannot be understood; what() says why, in the command line's words.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One option word, "--name value" or "--name=value" alike.
struct Argument {
    std::string name;
    std::optional<std::string> attachedValue;
};

// Splits "--name=value"; any other word is a name without an attached value.
Argument SplitArgument(const std::string& word);

// The words in order; an option's value is the attached one or the next word.
class ArgumentReader {
  public:
    explicit ArgumentReader(const std::vector<std::string>& words) : m_words(words) {}

    bool done() const { return m_next >= m_words.size(); }
    // How many words have been read.
    std::size_t position() const { return m_next; }
    const std::string& next() { return m_words[m_next++]; }
    // Throws UsageError("option <name> needs a value") when there is none.
    std::string valueFor(const Argument& argument);

  private:
    const std::vector<std::string>& m_words;
    std::size_t m_next = 0;
};

// Throws UsageError("option <name> takes no value") for "--name=value".
void RequireNoValue(const Argument& argument);

// Throws UsageError("unknown option '<name>'").
[[noreturn]] void RefuseUnknownOption(const Argument& argument);

// A whole decimal number as options take it: one to nine digits, no sign, no blanks.
std::optional<int> ParseDecimal(std::string_view text);

// A whole number with an optional minus sign (one to nine digits, no blanks), within lowest..highest;
// UsageError naming the option and the range otherwise.
int ParseNumber(const Argument& argument, const std::string& value, int lowest, int highest);

}  // namespace mikropic
