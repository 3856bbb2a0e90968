#include "tape/radio86_tape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "support/bytes_matchers.h"

namespace mikropic {
namespace {

using test_support::ByteString;
using test_support::SameBytes;

Bytes Ramp(int first, int count, int step) {
    Bytes data;
    for (int i = 0; i < count; ++i) {
        data += static_cast<char>((first + i * step) & 0xFF);
    }
    return data;
}

// Each sum is what the Radio-86RK monitor printed after loading these bytes from tape in the emulator.
struct ChecksumCase {
    const char* name;
    Bytes data;
    std::uint16_t printed;
};

void PrintTo(const ChecksumCase& c, std::ostream* out) {
    *out << c.name;
}

class MonitorChecksum : public ::testing::TestWithParam<ChecksumCase> {};

TEST_P(MonitorChecksum, IsWhatTheMonitorPrinted) {
    const ChecksumCase& c = GetParam();
    EXPECT_EQ(c.printed, Radio86Checksum(c.data)) << std::hex << "expected " << c.printed;
}

INSTANTIATE_TEST_SUITE_P(
    Measured, MonitorChecksum,
    ::testing::Values(ChecksumCase{"Bytes11To20", Ramp(0x11, 16, 1), 0x6988},
                      // The last byte's carry out of the low byte is lost; only one byte leaves the high byte 0.
                      ChecksumCase{"OneByteFF", ByteString({0xFF}), 0x00FF},
                      ChecksumCase{"TwoBytesFF", ByteString({0xFF, 0xFF}), 0xFFFE},
                      ChecksumCase{"FiveZeros", Bytes(5, '\0'), 0x0000},
                      ChecksumCase{"Bytes00ToFF", Ramp(0, 256, 1), 0xFF80},
                      ChecksumCase{"ThousandMixedBytes", Ramp(11, 1000, 37), 0xD754},
                      ChecksumCase{"SmallProgram",
                                   ByteString({0x21, 0x80, 0x7A, 0x36, 0x17, 0x23, 0x36, 0x2A, 0xC3, 0x08, 0x00}),
                                   0xB8B6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Radio86TapeImage, AddressesDataTrailerAndChecksumHighByteFirst) {
    const Bytes data = Ramp(0x11, 16, 1);
    const Bytes expected = ByteString({0x00, 0x00, 0x00, 0x0F}) + data + ByteString({0x00, 0x00, 0xE6, 0x69, 0x88});
    EXPECT_TRUE(SameBytes(expected, BuildRadio86TapeImage(0, data)));
}

TEST(Radio86TapeImage, AddressesAreModulo10000AndTheEndWraps) {
    const Bytes data = ByteString({0xFF, 0xFF});
    const Bytes trailer = ByteString({0x00, 0x00, 0xE6, 0xFF, 0xFE});
    EXPECT_TRUE(SameBytes(ByteString({0x76, 0xD0, 0x76, 0xD1}) + data + trailer, BuildRadio86TapeImage(0x176D0, data)));
    EXPECT_TRUE(SameBytes(ByteString({0xFF, 0xFF, 0x00, 0x00}) + data + trailer, BuildRadio86TapeImage(0xFFFF, data)));
}

}  // namespace
}  // namespace mikropic
