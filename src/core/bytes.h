#pragma once

#include <string>

namespace mikropic {

// A byte sequence as the tape image and its parts are built: by appending, 0x00 bytes are data.
using Bytes = std::string;

}  // namespace mikropic
