#include "tape/tape_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/error.h"
#include "support/bytes_matchers.h"
#include "tape/radio86_tape.h"
#include "tape/tape_inspect.h"

namespace mikropic {
namespace {

using test_support::SameBytes;

std::uint32_t littleEndian(const Bytes& bytes, std::size_t offset, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The fields of a 44-byte PCM WAV header, as text, so that a mismatch shows every field.
std::string headerText(const Bytes& wav) {
    return wav.substr(0, 4) + " " + std::to_string(littleEndian(wav, 4, 4)) + " " + wav.substr(8, 4) + " " +
           wav.substr(12, 4) + " fmt-length " + std::to_string(littleEndian(wav, 16, 4)) + " format " +
           std::to_string(littleEndian(wav, 20, 2)) + " channels " + std::to_string(littleEndian(wav, 22, 2)) +
           " rate " + std::to_string(littleEndian(wav, 24, 4)) + " byte-rate " +
           std::to_string(littleEndian(wav, 28, 4)) + " align " + std::to_string(littleEndian(wav, 32, 2)) + " bits " +
           std::to_string(littleEndian(wav, 34, 2)) + " " + wav.substr(36, 4) + " " +
           std::to_string(littleEndian(wav, 40, 4));
}

std::vector<std::int16_t> samplesOf(const Bytes& wav) {
    std::vector<std::int16_t> samples;
    for (std::size_t offset = 44; offset + 1 < wav.size(); offset += 2) {
        samples.push_back(static_cast<std::int16_t>(littleEndian(wav, offset, 2)));
    }
    return samples;
}

// Reads the signal back as a tape input would: from the first sound on, each bit's level is taken in the
// middle of each of its halves at the exact bit time, a 1 being high then low and a 0 low then high. Stops
// at the trailing silence; a bit whose halves are not opposite ends the decoding with a note.
struct Decoded {
    Bytes bytes;
    std::string fault;
};

Decoded decode(const std::vector<std::int16_t>& samples, int rate, int halfBitsPerSecond = 2000) {
    std::size_t first = 0;
    while (first < samples.size() && samples[first] == 0) {
        ++first;
    }
    std::size_t last = samples.size();
    while (last > first && samples[last - 1] == 0) {
        --last;
    }
    const double samplesPerHalfBit = static_cast<double>(rate) / halfBitsPerSecond;
    auto levelAt = [&](double halfBits) {
        return samples[first + static_cast<std::size_t>(std::floor(halfBits * samplesPerHalfBit))];
    };
    Decoded decoded;
    int bits = 0;
    int byte = 0;
    for (long bit = 0; first + static_cast<std::size_t>((2 * bit + 1.5) * samplesPerHalfBit) < last; ++bit) {
        const std::int16_t firstHalf = levelAt(2 * bit + 0.5);
        const std::int16_t secondHalf = levelAt(2 * bit + 1.5);
        if (firstHalf == secondHalf || firstHalf == 0 || secondHalf == 0) {
            decoded.fault = "bit " + std::to_string(bit) + " has no transition in its middle";
            return decoded;
        }
        byte = byte << 1 | (firstHalf > 0 ? 1 : 0);
        if (++bits == 8) {
            decoded.bytes += static_cast<char>(byte);
            bits = 0;
            byte = 0;
        }
    }
    return decoded;
}

// Every byte value, some twice, and the sync byte inside the file.
Bytes sampleFile() {
    Bytes file;
    for (int value = 0; value < 256; ++value) {
        file += static_cast<char>(value);
    }
    return file + "\xE6\x00\xFF" + file;
}

Bytes onTape(const Bytes& file) {
    return Bytes(256, '\0') + "\xE6" + file;
}

class TapeAudioRateTest : public ::testing::TestWithParam<int> {};

// 44100 Hz does not divide into whole half-bits (22.05 samples): the file must still come back whole, which
// fails within a few bytes if the rounded lengths add up.
TEST_P(TapeAudioRateTest, DecodesBackToLeaderSyncAndFile) {
    const int rate = GetParam();
    const Bytes file = sampleFile();
    const Decoded decoded = decode(samplesOf(TapeAudioWav(file, {rate, false})), rate);
    EXPECT_EQ(decoded.fault, "");
    EXPECT_TRUE(SameBytes(onTape(file), decoded.bytes));
}

INSTANTIATE_TEST_SUITE_P(Rates, TapeAudioRateTest, ::testing::Values(8000, 22050, 44100, 48000, 96000));

struct LengthCase {
    int rate;
    std::uint32_t silenceSamples;
    std::uint32_t totalSamples;
};

class TapeAudioLengthTest : public ::testing::TestWithParam<LengthCase> {};

// A 4-byte file is 261 bytes on tape, 4176 half-bits: 92080.8 samples at 44100 Hz, rounded to 92081.
TEST_P(TapeAudioLengthTest, HeaderAndLengthFollowTheRate) {
    const LengthCase& length = GetParam();
    const Bytes wav = TapeAudioWav(Bytes("\x76\xD0\x00\x00", 4), {length.rate, false});
    const std::uint32_t data = 2 * length.totalSamples;
    EXPECT_EQ(headerText(wav), "RIFF " + std::to_string(36 + data) +
                                   " WAVE fmt  fmt-length 16 format 1 channels 1 rate " + std::to_string(length.rate) +
                                   " byte-rate " + std::to_string(2 * length.rate) + " align 2 bits 16 data " +
                                   std::to_string(data));
    EXPECT_EQ(wav.size(), 44 + data);
    const std::vector<std::int16_t> samples = samplesOf(wav);
    const std::vector<std::int16_t> silence(length.silenceSamples, 0);
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.begin() + length.silenceSamples), silence);
    EXPECT_EQ(std::vector<std::int16_t>(samples.end() - length.silenceSamples, samples.end()), silence);
    EXPECT_NE(samples[length.silenceSamples], 0);
    EXPECT_NE(samples[length.totalSamples - length.silenceSamples - 1], 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, TapeAudioLengthTest,
                         ::testing::Values(LengthCase{44100, 22050, 22050 + 92081 + 22050},
                                           LengthCase{48000, 24000, 24000 + 100224 + 24000},
                                           LengthCase{22050, 11025, 11025 + 46040 + 11025},
                                           LengthCase{8000, 4000, 4000 + 16704 + 4000}));

// Every run of one level in the signal between the silences is one or two half-bits long.
void expectHalfBitsOf(const std::vector<std::int16_t>& samples, std::size_t silence, std::size_t halfBit) {
    std::size_t position = silence;
    const std::size_t end = samples.size() - silence;
    while (position < end) {
        std::size_t run = 1;
        while (position + run < end && samples[position + run] == samples[position]) {
            ++run;
        }
        ASSERT_TRUE(run == halfBit || run == 2 * halfBit) << "run of " << run << " at sample " << position;
        position += run;
    }
}

// At 44 kHz a half-bit is exactly 22 samples, so every run of one level is 22 or 44 samples long.
TEST(TapeAudioWavTest, HalfBitsAre22SamplesAt44000Hz) {
    expectHalfBitsOf(samplesOf(TapeAudioWav(sampleFile(), {44000, false})), 22000, 22);
}

// The Radio-86RK's monitor reads a bit a tenth shorter: 20 samples a half-bit at 44 kHz, as MAME plays its .rk
// files; at 44100 Hz the file still decodes back whole at its speed.
TEST(TapeAudioWavTest, Radio86HalfBitsAre20SamplesAt44000Hz) {
    expectHalfBitsOf(samplesOf(TapeAudioWav(sampleFile(), {44000, false, MachineId::Radio86})), 22000, 20);
    const Decoded decoded =
        decode(samplesOf(TapeAudioWav(sampleFile(), {44100, false, MachineId::Radio86})), 44100, 2200);
    EXPECT_EQ(decoded.fault, "");
    EXPECT_TRUE(SameBytes(onTape(sampleFile()), decoded.bytes));
}

TEST(TapeAudioWavTest, StartsWithTheLeaderLowThenHighAtFullAmplitude) {
    const std::vector<std::int16_t> samples = samplesOf(TapeAudioWav(Bytes(), {44000, false}));
    EXPECT_EQ(samples[22000], -kTapeAmplitude);
    EXPECT_EQ(samples[22021], -kTapeAmplitude);
    EXPECT_EQ(samples[22022], kTapeAmplitude);
}

TEST(TapeAudioWavTest, InvertedSwapsEveryLevelAndKeepsTheSilence) {
    const std::vector<std::int16_t> standard = samplesOf(TapeAudioWav(sampleFile(), {44100, false}));
    const std::vector<std::int16_t> inverted = samplesOf(TapeAudioWav(sampleFile(), {44100, true}));
    ASSERT_EQ(standard.size(), inverted.size());
    for (std::size_t i = 0; i < standard.size(); ++i) {
        ASSERT_EQ(inverted[i], -standard[i]) << "sample " << i;
    }
}

// Each machine's bound is its own format's longest file: the Radio-86RK's carries three bytes before its
// two-byte checksum where the Mikrosha's carries four grid-size and closing bytes.
TEST(TapeAudioWavTest, RefusesRatesOutsideTheRangeAndOverlongFiles) {
    const struct {
        int rate;
        std::size_t fileLength;
        MachineId machine;
        const char* text;
    } cases[] = {
        {7999, 10, MachineId::Mikrosha, "The sample rate must be 8000 to 192000 Hz"},
        {192001, 10, MachineId::Radio86, "The sample rate must be 8000 to 192000 Hz"},
        {44100, 0x10009, MachineId::Mikrosha,
         "The file is 65545 bytes long; a Mikrosha tape image holds at most 65544"},
        {44100, 0x1000A, MachineId::Radio86,
         "The file is 65546 bytes long; a Radio-86RK tape image holds at most 65545"},
    };
    for (const auto& c : cases) {
        try {
            TapeAudioWav(Bytes(c.fileLength, '\0'), {c.rate, false, c.machine});
            ADD_FAILURE() << "no error for rate " << c.rate;
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.text);
        }
    }
    EXPECT_NO_THROW(TapeAudioWav(Bytes(0x10008, '\0'), {kLowestTapeSampleRate, false}));
    const Bytes largestRadio86 = BuildRadio86TapeImage(0, Bytes(0x10000, '\x17'));
    ASSERT_EQ(65545U, largestRadio86.size());
    EXPECT_EQ(65545U, InspectKnownTapeImage(largestRadio86, MachineId::Radio86).fileLength);
    EXPECT_NO_THROW(TapeAudioWav(largestRadio86, {kLowestTapeSampleRate, false, MachineId::Radio86}));
}

}  // namespace
}  // namespace mikropic
