// Any bytes as a JPEG file: decoding either gives a picture of the size the reduction promises, within the
// picture bounds, or fails with one of the readers' two texts. Frames over 512 x 512 are stopped when their size
// is asked for, before any pixel memory is taken, so that a run stays fast whatever the bytes claim; the header
// bound before it is exercised in full.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "core/error.h"
#include "core/picture.h"
#include "jpeg/jpeg_decoder.h"

namespace {

constexpr int kLargestFuzzedSide = 512;
constexpr char kTooLargeToFuzz[] = "too large to fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks the reduction, so that every scaled IDCT is reached.
    if (size == 0) {
        return 0;
    }
    const int reduction = 1 << (data[0] % 4);
    int expectedWidth = 0;
    int expectedHeight = 0;
    const mikropic::ReadingReductionChooser chooser = [&](int width, int height) {
        if (width > kLargestFuzzedSide || height > kLargestFuzzedSide) {
            throw mikropic::Error(kTooLargeToFuzz);
        }
        expectedWidth = mikropic::ReducedReadingSide(width, reduction);
        expectedHeight = mikropic::ReducedReadingSide(height, reduction);
        return reduction;
    };
    try {
        const mikropic::MemoryPicture picture = mikropic::DecodeJpeg(std::span(data + 1, size - 1), chooser);
        if (picture.width() != expectedWidth || picture.height() != expectedHeight ||
            picture.colours().size() != static_cast<std::size_t>(expectedWidth) * expectedHeight) {
            std::abort();
        }
    } catch (const mikropic::Error& error) {
        const std::string_view text = error.what();
        if (text != mikropic::kBitmapNotValidText && text != mikropic::kStreamReadErrorText &&
            text != kTooLargeToFuzz && !text.starts_with(mikropic::kPictureTooLargeStart)) {
            std::abort();
        }
    }
    return 0;
}
