#pragma once

#include <string>

#include "tape/tape_inspect.h"

namespace mikropic {

// The inspection as text for a person, one fact per line and a closing "consistent: yes" or "consistent: no";
// for bytes in no layout the single line of NoLayoutMessage. A machine other than the default one is named first.
// Notes do not make a file inconsistent.
std::string InspectionReport(const TapeInspection& inspection);

}  // namespace mikropic
