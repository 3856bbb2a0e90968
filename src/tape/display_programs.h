#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "conversion/save_options.h"

namespace mikropic {

// Length of each display program image, loaded at 7600..76CF.
inline constexpr int kDisplayProgramLength = 0xD0;

// Offset (target 762E) of the byte that lands on the monitor's tape-polarity flag during loading.
inline constexpr int kTapePolarityFlagOffset = 0x2E;
// The flag's value for the standard tape signal. The monitor sets this flag when it meets the sync byte and
// XORs it into every byte read after it, so the image must carry the very value the monitor already holds;
// any other value garbles the rest of the load.
inline constexpr std::uint8_t kStandardTapePolarity = 0xFF;

// The two fixed 208-byte images; empty until BuildDisplayPrograms has filled them.
struct DisplayPrograms {
    Bytes CompressedDisplayProgram;
    Bytes PlainDisplayProgram;
};

// Both images, decoded from their hex digit pairs.
DisplayPrograms BuildDisplayPrograms();

// The compressed image when standard screen, picture program, autostart and compress lines are all set; the
// plain one when the first three are; an empty sequence otherwise.
Bytes SelectDisplayProgram(const SaveOptions& options, const DisplayPrograms& programs);

}  // namespace mikropic
