#pragma once

#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "screen/machine.h"

namespace mikropic {

// The tape signal as the family's monitors read it: each byte most significant bit first, each bit two
// half-periods of opposite level (1: high then low, 0: low then high) as long as the machine's description
// says (1 ms a bit on the Mikrosha), behind a leader of 0x00 bytes and the sync byte.
inline constexpr int kTapeLeaderBytes = 256;
inline constexpr std::uint8_t kTapeSyncByte = 0xE6;
inline constexpr int kTapeSilenceMilliseconds = 500;
inline constexpr std::int16_t kTapeAmplitude = 24576;

inline constexpr int kDefaultTapeSampleRate = 44100;
inline constexpr int kLowestTapeSampleRate = 8000;
inline constexpr int kHighestTapeSampleRate = 192000;
// "The file is <size> bytes long; a <machine> tape image holds at most <LongestTapeImage(machine)>".
std::string TapeFileTooLongText(std::uint64_t size, MachineId machine);

struct TapeAudioOptions {
    int sampleRate = kDefaultTapeSampleRate;
    // Swaps high and low, for a playback chain that inverts the signal on its way to the machine.
    bool inverted = false;
    // Whose tape routine the signal is timed for.
    MachineId machine = kDefaultMachine;
};

// A WAV file (16-bit mono PCM) of the tape signal for the file's bytes: silence, the leader, the sync byte,
// every byte of the file, silence. Half-bit k begins at sample round(k × rate / H) after the leader's
// start, H the machine's half-bits a second, so the half-bits are whole samples long yet the timing never
// drifts. Throws Error for a rate outside
// 8000..192000 Hz or a file longer than the machine's LongestTapeImage, which also bounds the audio's size in
// memory.
Bytes TapeAudioWav(const Bytes& file, const TapeAudioOptions& options = {});

}  // namespace mikropic
