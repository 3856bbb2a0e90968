#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace mikropic::test_support {

// What one run of the command line printed and returned.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the command line in this process, as main() does, catching what it prints.
inline Outcome RunCli(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunCommandLine(arguments, out, err);
    return {exitCode, out.str(), err.str()};
}

}  // namespace mikropic::test_support
