#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mikropic {

// The one exception type for expected failures (a bad address, an unreadable picture, a failed write).
// what() is the exact text the user sees, UTF-8, without the full stop the front ends may add.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& text) : std::runtime_error(text) {}
};

// The text of a failure to get memory, whichever part of the program it stops.
inline constexpr char kOutOfMemoryText[] = "Out of memory";

// The text of a failure that carries no text of its own.
inline constexpr char kUnknownFailureText[] = "Unknown error";

// The user's text for whatever a front end caught: an Error's own text, kOutOfMemoryText for a failure to get
// memory, another standard exception's what(), kUnknownFailureText for anything else. Without the full stop.
std::string UserText(std::exception_ptr failure);

// The front ends' display rule: a full stop is added when the text's last character sorts after ".".
// Comparing the last byte is enough for UTF-8: every continuation byte of a multi-byte letter is above 0x7F.
std::string WithFullStop(std::string_view text);

}  // namespace mikropic
