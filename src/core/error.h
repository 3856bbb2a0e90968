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

// What every picture reader says of a file it cannot read as a picture (the window's text, whatever the kind),
// and of a file that ends before its picture does.
inline constexpr char kBitmapNotValidText[] = "Bitmap image is not valid";
inline constexpr char kStreamReadErrorText[] = "Stream read error";

// "Cannot open file <name>": a file that is missing, unreadable or not a file at all.
std::string CannotOpenFileText(std::string_view name);

// The text of a failure that carries no text of its own.
inline constexpr char kUnknownFailureText[] = "Unknown error";

// The user's text for any exception a front end catches: an Error's own text, kOutOfMemoryText for a failed
// allocation, what() of any other standard exception, kUnknownFailureText for the rest. Never throws.
std::string FailureText(const std::exception_ptr& failure) noexcept;

// The front ends' display rule: a full stop is added when the text's last character sorts after ".".
// Comparing the last byte is enough for UTF-8: every continuation byte of a multi-byte letter is above 0x7F.
std::string WithFullStop(std::string_view text);

}  // namespace mikropic
