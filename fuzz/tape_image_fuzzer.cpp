// Any bytes as a tape image: inspection never throws and says why bytes fit no layout; a layout's screen lies
// inside the bytes; the preview either draws it or refuses with the conversion error; the tape sound always has
// the length its bytes call for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/error.h"
#include "tape/screen_preview.h"
#include "tape/tape_audio.h"
#include "tape/tape_inspect.h"
#include "tape/tape_report.h"

namespace {

void checkInspection(const mikropic::Bytes& bytes, const mikropic::TapeInspection& inspection) {
    const bool fits = inspection.layout != mikropic::TapeLayout::None;
    if (fits == !inspection.reason.empty() || inspection.reason.find('\n') != std::string::npos) {
        std::abort();
    }
    const auto cells = static_cast<std::size_t>(inspection.columns) * static_cast<std::size_t>(inspection.rows);
    if (fits && (inspection.screenOffset > bytes.size() || cells > bytes.size() - inspection.screenOffset)) {
        std::abort();
    }
}

void checkPreview(const mikropic::Bytes& bytes) {
    try {
        const mikropic::MemoryPicture preview = mikropic::RenderScreenPreview(bytes, 1);
        if (preview.width() % mikropic::kCellDots != 0) {
            std::abort();
        }
    } catch (const mikropic::Error&) {
    }
}

// At 8000 samples a second a half-bit is exactly 4 samples, behind and before 4000 samples of silence.
void checkSound(const mikropic::Bytes& bytes) {
    const mikropic::Bytes wav = mikropic::TapeAudioWav(bytes, {mikropic::kLowestTapeSampleRate, false});
    const std::size_t halfBits = (mikropic::kTapeLeaderBytes + 1 + bytes.size()) * 16;
    if (wav.size() != 44 + 2 * (8000 + 4 * halfBits)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const mikropic::Bytes bytes(reinterpret_cast<const char*>(data), size);
    checkInspection(bytes, mikropic::InspectTapeImage(bytes));
    mikropic::InspectionReport(mikropic::InspectTapeImage(bytes));
    checkPreview(bytes);
    checkSound(bytes);
    return 0;
}
