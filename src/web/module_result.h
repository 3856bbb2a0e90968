#pragma once

#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/bytes.h"
#include "core/error.h"
#include "core/memory_picture.h"
#include "settings/convert_settings.h"
#include "settings/option_rules.h"

namespace mikropic {

// Each of the module's calls leaves its outcome in one result that the worker reads before the next call: bytes
// or pixels, a text, and a status. The page never sees an exception: every failure becomes the text the command
// line would print.

// How a call ended; the numbers are the command line's exit codes, which the page shows the same way.
enum Status : int { kDone = 0, kFailed = 1, kUnusable = 2 };

struct Result {
    Status status = kDone;
    Bytes bytes;
    std::string text;
    int width = 0;
    int height = 0;
    // For a picture on transparency laid on another background than the automatic choice's: that one, as the
    // command line names it (a light logo laid on white is all white; the page offers the choice). Empty otherwise.
    std::string autoBackground;
};

inline Result g_result;

inline Result failure(Status status, std::string text) {
    Result result;
    result.status = status;
    result.text = std::move(text);
    return result;
}

// Runs one call's work; whatever it throws becomes the result's status and text.
template <typename Work>
int run(Work work) {
    g_result = Result{};
    try {
        work();
    } catch (const UsageError& error) {
        g_result = failure(kUnusable, error.what());
    } catch (const Error& error) {
        g_result = failure(kFailed, WithFullStop(error.what()));
    } catch (const std::bad_alloc&) {
        g_result = failure(kFailed, WithFullStop(kOutOfMemoryText));
    } catch (const std::exception& error) {
        g_result = failure(kFailed, WithFullStop(error.what()));
    }
    return g_result.status;
}

// The option words as the page sends them, one per line, exactly as the command line would take them.
inline std::vector<std::string> splitWords(const char* joined) {
    std::vector<std::string> words;
    const std::string text(joined);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        words.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return words;
}

// The settings the page's controls mean: its words less those of greyed controls, as the command line would
// take the words kept.
inline EffectiveOptions effectiveOptionsOf(const char* joined) {
    EffectiveOptions effective = ReadEffectiveOptions(splitWords(joined));
    // The page tells a bad address as the command line does, its controls being its command line's words.
    RequireAddressOption(effective.settings.options.addressText);
    return effective;
}

// The picture as four bytes a pixel (red, green, blue, opaque alpha), a canvas's own layout, with its size.
inline void tellPixels(const MemoryPicture& picture) {
    Bytes& pixels = g_result.bytes;
    pixels.resize(picture.colours().size() * 4);
    for (std::size_t i = 0; i < picture.colours().size(); ++i) {
        const Colour colour = picture.colours()[i];
        pixels[4 * i] = static_cast<char>(colour >> 16);
        pixels[4 * i + 1] = static_cast<char>(colour >> 8);
        pixels[4 * i + 2] = static_cast<char>(colour);
        pixels[4 * i + 3] = static_cast<char>(0xFF);
    }
    g_result.width = picture.width();
    g_result.height = picture.height();
}

}  // namespace mikropic
