/*
 * Builds both display programs and overwrites the byte at offset 0x2E of each with the flag of the
 * tape signal: 0x00 for Inverted, the standard constant otherwise.
 */
#include "tape/tape_polarity.h"

namespace mikropic {

std::uint8_t TapePolarityFlag(TapeSignal signal) {
    return signal == TapeSignal::Inverted ? kInvertedTapePolarity : kStandardTapePolarity;
}

DisplayPrograms DisplayProgramsFor(TapeSignal signal) {
    DisplayPrograms programs = BuildDisplayPrograms();
    const char flag = static_cast<char>(TapePolarityFlag(signal));
    programs.CompressedDisplayProgram[kTapePolarityFlagOffset] = flag;
    programs.PlainDisplayProgram[kTapePolarityFlagOffset] = flag;
    return programs;
}

}  // namespace mikropic
