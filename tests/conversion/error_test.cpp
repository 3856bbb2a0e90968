/*
 * Checks the wording of failures shown to the user: when a message gains a final full stop, and
 * which text stands for each kind of exception.
 */
#include "conversion/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace mikropic {
namespace {

TEST(WithFullStop, AddsAStopOnlyAfterACharacterThatSortsAfterIt) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // The last byte is compared with the full stop, 0x2E. A closing bracket (0x29) and a hyphen
    // (0x2D) sort before it and stay bare, a slash (0x2F) gains one, and so do Cyrillic letters,
    // whose UTF-8 bytes are above 127.
    for (const Case& c : {Case{"File access denied", "File access denied."}, Case{"I/O error 28", "I/O error 28."},
                          Case{"Unknown picture file extension (.png)", "Unknown picture file extension (.png)"},
                          Case{"'$12G4' is not a valid integer value", "'$12G4' is not a valid integer value."},
                          Case{"Нет файла", "Нет файла."}, Case{"Done.", "Done."}, Case{"a-", "a-"},
                          Case{"path/", "path/."}, Case{"", ""}}) {
        EXPECT_EQ(c.shown, WithFullStop(c.text)) << c.text;
    }
}

// Catches whatever type is thrown, even an int, and keeps it alive for UserText; a callable that
// returns normally gives a null pointer.
std::exception_ptr thrownBy(const std::function<void()>& failing) {
    try {
        failing();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

TEST(UserText, NamesEveryKindOfFailureAFrontEndCatches) {
    struct Case {
        const char* what;
        std::function<void()> failing;
        const char* text;
    };
    const Case cases[] = {
        {"our error", [] { throw Error("Bitmap image is not valid"); }, "Bitmap image is not valid"},
        {"no memory", [] { throw std::bad_alloc(); }, "Out of memory"},
        {"an array too long", [] { throw std::bad_array_new_length(); }, "Out of memory"},
        {"a standard exception", [] { throw std::length_error("vector too long"); }, "vector too long"},
        {"anything else", [] { throw 42; }, "Unknown error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, UserText(thrownBy(c.failing))) << c.what;
    }
}

}  // namespace
}  // namespace mikropic
