#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion/save_options.h"

namespace mikropic {

// What the command line asks for.
struct CommandLine {
    enum class Action { Help, Convert };

    Action action = Action::Help;
    std::string picturePath;
    std::optional<std::string> outputPath;  // unset: the window's rule, from the picture's path
    SaveOptions options;
};

// A command line that cannot be understood; what() says why, for the first line of the usage message.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws UsageError.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text that --help prints: every option and the exit codes.
std::string UsageText();

}  // namespace mikropic
