#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mikropic {

enum ExitCode { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// Runs the command line on the arguments after the program name, printing to out and err; returns the exit
// code. Never throws.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace mikropic
