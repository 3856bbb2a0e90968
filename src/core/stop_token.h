#pragma once

// Cancelling long work: the standard library's stop token. The WebAssembly build's library (emscripten's
// libc++) has none; there a token that is never stopped stands in, since the page's worker never cancels a
// conversion midway: a newer request waits for it.
#if __has_include(<stop_token>)
#include <stop_token>

namespace mikropic {
using StopToken = std::stop_token;
}  // namespace mikropic
#else
namespace mikropic {
class StopToken {
  public:
    bool stop_requested() const noexcept { return false; }
};
}  // namespace mikropic
#endif
