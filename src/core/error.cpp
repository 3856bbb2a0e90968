/*
 * Turns failures into the text a user reads, keeping no state between calls.
 */
#include "core/error.h"

#include <new>

namespace mikropic {

std::string WithFullStop(std::string_view text) {
    std::string shown(text);
    // Compared unsigned, since a UTF-8 byte above 0x7F may be negative as a char; "e" gains a
    // stop, ")" does not.
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) {
        shown += '.';
    }
    return shown;
}

std::string CannotOpenFileText(std::string_view name) {
    return "Cannot open file " + std::string(name);
}

std::string FailureText(const std::exception_ptr& failure) noexcept {
    try {
        // Rethrown so that the handlers can sort it by type, which needs a non-null pointer;
        // bad_alloc is caught before its base std::exception.
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryText;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return kUnknownFailureText;
    }
}

}  // namespace mikropic
