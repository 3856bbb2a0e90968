/*
 * Checks the two functions that prepare failure messages for display: one ends a text with a full
 * stop where its last character calls for it, the other turns a caught exception of any type into
 * text. Both tests run through a table of inputs and expected texts.
 */
#include "core/error.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace mikropic {
namespace {

TEST(WithFullStop, AddsAStopOnlyAfterACharacterThatSortsAfterIt) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // Only the last character decides. ')' and '-' sort before '.', so those texts stay as they
    // are, while '/' comes just after it and gets a stop. The Cyrillic text ends in a byte above
    // 0x7F, which must be compared as unsigned to sort after '.'. An empty text has no last
    // character and stays empty.
    for (const Case& c : {Case{"File access denied", "File access denied."}, Case{"I/O error 28", "I/O error 28."},
                          Case{"Unknown picture file extension (.png)", "Unknown picture file extension (.png)"},
                          Case{"'$12G4' is not a valid integer value", "'$12G4' is not a valid integer value."},
                          Case{"Нет файла", "Нет файла."}, Case{"Done.", "Done."}, Case{"a-", "a-"},
                          Case{"path/", "path/."}, Case{"", ""}}) {
        EXPECT_EQ(c.shown, WithFullStop(c.text)) << c.text;
    }
}

TEST(FailureText, NamesEveryKindOfFailureTheFrontEndsCatch) {
    struct Case {
        std::exception_ptr failure;
        const char* text;
    };
    // Exceptions with a message of their own keep it, but bad_alloc gets a fixed text in place of
    // its what(). The thrown int is no std::exception and has no message, so it gets the fallback
    // text.
    for (const Case& c : {Case{std::make_exception_ptr(Error("Stream read error")), "Stream read error"},
                          Case{std::make_exception_ptr(std::bad_alloc()), kOutOfMemoryText},
                          Case{std::make_exception_ptr(std::length_error("vector too long")), "vector too long"},
                          Case{std::make_exception_ptr(42), kUnknownFailureText}}) {
        EXPECT_EQ(c.text, FailureText(c.failure));
    }
}

}  // namespace
}  // namespace mikropic
