/*
 * Builds a Radio-86RK tape file from an address and the bytes to load, sealing it with the
 * checksum computed over those bytes alone.
 */
#include "tape/radio86_tape.h"

#include <cassert>

#include "core/hex_text.h"
#include "tape/tape_layout.h"

namespace mikropic {

std::uint16_t Radio86Checksum(const Bytes& data) {
    assert(!data.empty());
    unsigned low = 0;
    unsigned high = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const unsigned value = static_cast<unsigned char>(data[i]);
        const unsigned lowSum = low + value;
        low = lowSum & 0xFF;
        // Stopping here keeps the last byte out of the high sum: FF 02 gives high FF and low 101
        // cut to 01, so FF01.
        if (i + 1 == data.size()) {
            break;
        }
        high = (high + value + (lowSum >> 8)) & 0xFF;
    }
    return static_cast<std::uint16_t>(high << 8 | low);
}

Bytes BuildRadio86TapeImage(std::int32_t address, const Bytes& data) {
    assert(!data.empty());
    Bytes image = AddressBytes(address) + AddressBytes(OffsetAddress(address, data.size() - 1)) + data;
    for (const unsigned char closing : kRadio86Closing) {
        image += static_cast<char>(closing);
    }
    image += AddressBytes(Radio86Checksum(data));
    return image;
}

}  // namespace mikropic
