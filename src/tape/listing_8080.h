#pragma once

#include "core/bytes.h"

namespace mikropic {

// The low and high byte of a 16-bit word, as the 8080 stores it, low byte first.
inline int LowByte(int word) {
    return word & 0xFF;
}

inline int HighByte(int word) {
    return (word >> 8) & 0xFF;
}

// An 8080 listing being assembled at a fixed address.
class Listing {
  public:
    explicit Listing(int origin) : m_origin(origin) {}

    int here() const { return m_origin + static_cast<int>(m_code.size()); }
    const Bytes& code() const { return m_code; }

    void op(int opcode) { m_code += static_cast<char>(opcode); }
    void op(int opcode, int byte) {
        op(opcode);
        op(byte & 0xFF);
    }
    void opWord(int opcode, int word) {
        op(opcode);
        op(LowByte(word));
        op(HighByte(word));
    }

  private:
    int m_origin;
    Bytes m_code;
};

// 8080 opcodes the display programs use.
enum Opcode : int {
    LxiB = 0x01,
    StaxB = 0x02,
    InxB = 0x03,
    LxiD = 0x11,
    StaxD = 0x12,
    InxD = 0x13,
    DcxD = 0x1B,
    LxiH = 0x21,
    InxH = 0x23,
    DcxH = 0x2B,
    InrL = 0x2C,
    MviL = 0x2E,
    MviM = 0x36,
    MovAB = 0x78,
    MovAD = 0x7A,
    MovAH = 0x7C,
    MovAM = 0x7E,
    XraA = 0xAF,
    OraE = 0xB3,
    Jnz = 0xC2,
    Jmp = 0xC3,
    Jz = 0xCA,
    Call = 0xCD,
    Ani = 0xE6,
    Cpi = 0xFE,
};

}  // namespace mikropic
