/*
 * Turns a tape file's bytes into a WAV recording of the tape signal. TapeAudioWav checks the rate
 * and the length before it builds anything, then sends the bytes through tapeBytes and
 * halfBitLevels and writes each level as a run of samples between two equal silences. The length
 * in the WAV header and the samples written both come from halfBitStart, so they agree; a change
 * to one must keep the other in step.
 */
#include "tape/tape_audio.h"

#include <string>
#include <vector>

#include "core/error.h"
#include "tape/tape_image.h"

namespace mikropic {

namespace {

constexpr int kBitsPerSample = 16;
constexpr int kBytesPerSample = kBitsPerSample / 8;
constexpr int kChannels = 1;
constexpr std::uint16_t kPcmFormat = 1;
constexpr std::uint32_t kWavHeaderLength = 44;

// Shifting gives the same bytes on a host of either byte order: 44100 is 0xAC44, so four bytes
// come out as 44 AC 00 00. byteCount is at most 4, the width of value.
void appendLittleEndian(Bytes& out, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void appendWavHeader(Bytes& out, int sampleRate, std::uint32_t dataLength) {
    out += "RIFF";
    // The RIFF size leaves out the tag and the size field itself, hence 8 less than the header: 36
    // plus the data.
    appendLittleEndian(out, kWavHeaderLength - 8 + dataLength, 4);
    out += "WAVE";
    out += "fmt ";
    appendLittleEndian(out, 16, 4);
    appendLittleEndian(out, kPcmFormat, 2);
    appendLittleEndian(out, kChannels, 2);
    appendLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    appendLittleEndian(out, static_cast<std::uint32_t>(sampleRate * kChannels * kBytesPerSample), 4);
    appendLittleEndian(out, kChannels * kBytesPerSample, 2);
    appendLittleEndian(out, kBitsPerSample, 2);
    out += "data";
    appendLittleEndian(out, dataLength, 4);
}

// The bytes on the tape: the leader, the sync byte and the file.
Bytes tapeBytes(const Bytes& file) {
    Bytes bytes(kTapeLeaderBytes, '\0');
    bytes += static_cast<char>(kTapeSyncByte);
    bytes += file;
    return bytes;
}

// Where half-bit k begins, counted in samples from the leader's start: rounded from the exact time, so that
// rounding never adds up along the file.
std::int64_t halfBitStart(std::int64_t halfBit, int sampleRate, int halfBitsPerSecond) {
    // At 44100 Hz and 2000 half-bits a second one lasts 22.05 samples: half-bit 9 begins at 198
    // and half-bit 10 at 221, so that one gets 23 samples where most get 22. The 64-bit halfBit
    // keeps the product from overflowing in a long file.
    return (halfBit * sampleRate + halfBitsPerSecond / 2) / halfBitsPerSecond;
}

// The level of each half-bit, in order: a 1 bit is high then low, a 0 bit low then high.
std::vector<bool> halfBitLevels(const Bytes& bytes) {
    std::vector<bool> high;
    high.reserve(bytes.size() * 16);
    for (const char byte : bytes) {
        for (int bit = 7; bit >= 0; --bit) {
            const bool one = ((static_cast<unsigned char>(byte) >> bit) & 1) != 0;
            high.push_back(one);
            high.push_back(!one);
        }
    }
    return high;
}

}  // namespace

std::string TapeFileTooLongText(std::uint64_t size, MachineId machine) {
    return "The file is " + std::to_string(size) + " bytes long; a " + std::string(Machine(machine).name) +
           " tape image holds at most " + std::to_string(LongestTapeImage(Machine(machine)));
}

Bytes TapeAudioWav(const Bytes& file, const TapeAudioOptions& options) {
    const int rate = options.sampleRate;
    const int halfBitsPerSecond = Machine(options.machine).tapeHalfBitsPerSecond;
    if (rate < kLowestTapeSampleRate || rate > kHighestTapeSampleRate) {
        throw Error("The sample rate must be " + std::to_string(kLowestTapeSampleRate) + " to " +
                    std::to_string(kHighestTapeSampleRate) + " Hz");
    }
    // This bound also lets the sample count fit 32 bits: the longest Mikrosha file, 65544 bytes,
    // makes about 101 million samples at 192000 Hz.
    if (file.size() > LongestTapeImage(Machine(options.machine))) {
        throw Error(TapeFileTooLongText(file.size(), options.machine));
    }
    const std::vector<bool> levels = halfBitLevels(tapeBytes(file));
    const std::int64_t silence = std::int64_t{rate} * kTapeSilenceMilliseconds / 1000;
    // The start of the half-bit after the last one is the length of the whole signal.
    const std::int64_t signal = halfBitStart(static_cast<std::int64_t>(levels.size()), rate, halfBitsPerSecond);
    const auto samples = static_cast<std::uint32_t>(2 * silence + signal);

    const int high = options.inverted ? -kTapeAmplitude : kTapeAmplitude;
    Bytes wav;
    wav.reserve(kWavHeaderLength + std::size_t{samples} * kBytesPerSample);
    appendWavHeader(wav, rate, samples * kBytesPerSample);
    wav.append(static_cast<std::size_t>(silence * kBytesPerSample), '\0');
    for (std::size_t k = 0; k < levels.size(); ++k) {
        // The cast keeps the two's complement bits that signed PCM wants: -24576 becomes 0xA000,
        // written 00 A0.
        const auto level = static_cast<std::uint16_t>(levels[k] ? high : -high);
        const auto halfBit = static_cast<std::int64_t>(k);
        // Each half-bit ends where the next begins, so no sample is skipped or written twice.
        for (std::int64_t s = halfBitStart(halfBit, rate, halfBitsPerSecond);
             s < halfBitStart(halfBit + 1, rate, halfBitsPerSecond); ++s) {
            appendLittleEndian(wav, level, kBytesPerSample);
        }
    }
    wav.append(static_cast<std::size_t>(silence * kBytesPerSample), '\0');
    return wav;
}

}  // namespace mikropic
