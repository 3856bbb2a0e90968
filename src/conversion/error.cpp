/*
 * Turns caught failures into the text shown to the user and punctuates it.
 */
#include "conversion/error.h"

#include <new>

namespace mikropic {

std::string UserText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        // Handlers are tried in order, so bad_alloc must stay ahead of its base std::exception to
        // get its own text.
        return error.what();
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryText;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return kUnknownFailureText;
    }
}

std::string WithFullStop(std::string_view text) {
    std::string shown(text);
    // "Read error" gains a full stop, while text ending in "." or ")" does not; unsigned
    // comparison keeps UTF-8 bytes above ".".
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) {
        shown += '.';
    }
    return shown;
}

}  // namespace mikropic
