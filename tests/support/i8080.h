#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mikropic::test_support {

// A small 8080 for running a display program in a test: 64 KB of memory, the instructions the programs use, and
// the machine around them as hooks. A CALL or JMP to a trapped address (the monitor's entry points) is recorded
// and, for a CALL, returns at once; a write or read at a device address (the display and DMA controllers) is
// recorded and, for a read, answered by the device hook. Any other instruction stops the run as a fault.
class I8080 {
  public:
    struct Access {
        int address;
        int value;
    };

    std::array<std::uint8_t, 0x10000> memory{};
    std::set<int> traps;
    std::set<int> devices;
    std::function<int(int address)> deviceRead = [](int) { return 0xFF; };

    // What happened, in order.
    std::vector<int> trapsReached;
    // HL as each trapped address was reached.
    std::vector<int> hlAtTraps;
    std::vector<Access> deviceWrites;
    // Addresses written in memory (not devices), for checking what a program leaves alone.
    std::vector<int> memoryWrites;
    std::string fault;

    void load(int address, const std::string& bytes) {
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            memory[static_cast<std::size_t>((address + static_cast<int>(k)) & 0xFFFF)] =
                static_cast<std::uint8_t>(bytes[k]);
        }
    }

    // Runs from pc until a JMP to a trapped address, a fault, or the step bound.
    void run(int start, int stackTop, long maxSteps) {
        m_pc = start;
        m_sp = stackTop;
        for (long step = 0; step < maxSteps && fault.empty(); ++step) {
            if (!this->step()) {
                return;
            }
        }
        if (fault.empty()) {
            fault = "no end within the step bound";
        }
    }

    int a() const { return m_reg[7]; }

  private:
    // B C D E H L (M) A, as the 8080 numbers them.
    std::array<int, 8> m_reg{};
    int m_pc = 0;
    int m_sp = 0;
    bool m_zero = false;

    int fetch() { return memory[static_cast<std::size_t>(m_pc++ & 0xFFFF)]; }
    int fetchWord() {
        const int low = fetch();
        return low | fetch() << 8;
    }
    int pair(int high) const {
        return m_reg[static_cast<std::size_t>(high)] << 8 | m_reg[static_cast<std::size_t>(high) + 1];
    }
    void setPair(int high, int value) {
        m_reg[static_cast<std::size_t>(high)] = (value >> 8) & 0xFF;
        m_reg[static_cast<std::size_t>(high) + 1] = value & 0xFF;
    }
    int read(int address) {
        address &= 0xFFFF;
        if (devices.count(address) != 0) {
            return deviceRead(address) & 0xFF;
        }
        return memory[static_cast<std::size_t>(address)];
    }
    void write(int address, int value) {
        address &= 0xFFFF;
        if (devices.count(address) != 0) {
            deviceWrites.push_back({address, value & 0xFF});
            return;
        }
        memoryWrites.push_back(address);
        memory[static_cast<std::size_t>(address)] = static_cast<std::uint8_t>(value);
    }
    int registerOrMemory(int index) { return index == 6 ? read(pair(4)) : m_reg[static_cast<std::size_t>(index)]; }
    void setRegisterOrMemory(int index, int value) {
        if (index == 6) {
            write(pair(4), value);
        } else {
            m_reg[static_cast<std::size_t>(index)] = value & 0xFF;
        }
    }
    void push(int word) {
        m_sp = (m_sp - 2) & 0xFFFF;
        write(m_sp, word & 0xFF);
        write(m_sp + 1, word >> 8);
    }
    int pop() {
        const int word = read(m_sp) | read(m_sp + 1) << 8;
        m_sp = (m_sp + 2) & 0xFFFF;
        return word;
    }
    // 16-bit register pairs BC, DE, HL at 0, 2, 4; anything else (SP) is not used by the programs.
    void stepPair(int opcode, int delta) {
        const int high = ((opcode >> 4) & 3) * 2;
        setPair(high, (pair(high) + delta) & 0xFFFF);
    }

    void reachTrap(int target) {
        trapsReached.push_back(target);
        hlAtTraps.push_back(pair(4));
    }

    bool jumpTo(int target) {
        if (traps.count(target) != 0) {
            reachTrap(target);
            return false;
        }
        m_pc = target;
        return true;
    }

    bool step() {
        const int opcode = fetch();
        if (opcode >= 0x40 && opcode < 0x80 && opcode != 0x76) {  // MOV
            setRegisterOrMemory((opcode >> 3) & 7, registerOrMemory(opcode & 7));
            return true;
        }
        switch (opcode) {
            case 0x01:
            case 0x11:
            case 0x21:  // LXI
                setPair(((opcode >> 4) & 3) * 2, fetchWord());
                return true;
            case 0x02:
            case 0x12:  // STAX
                write(pair(((opcode >> 4) & 3) * 2), a());
                return true;
            case 0x03:
            case 0x13:
            case 0x23:  // INX
                stepPair(opcode, 1);
                return true;
            case 0x0B:
            case 0x1B:
            case 0x2B:  // DCX
                stepPair(opcode, -1);
                return true;
            case 0x2C:  // INR L
                m_reg[5] = (m_reg[5] + 1) & 0xFF;
                m_zero = m_reg[5] == 0;
                return true;
            case 0x06:
            case 0x0E:
            case 0x16:
            case 0x1E:
            case 0x26:
            case 0x2E:
            case 0x36:
            case 0x3E:  // MVI
                setRegisterOrMemory((opcode >> 3) & 7, fetch());
                return true;
            case 0xAF:  // XRA A
                m_reg[7] = 0;
                m_zero = true;
                return true;
            case 0xB0:
            case 0xB1:
            case 0xB2:
            case 0xB3:
            case 0xB4:
            case 0xB5:
            case 0xB7:  // ORA
                m_reg[7] |= registerOrMemory(opcode & 7);
                m_zero = m_reg[7] == 0;
                return true;
            case 0xE6:  // ANI
                m_reg[7] &= fetch();
                m_zero = m_reg[7] == 0;
                return true;
            case 0xFE:  // CPI
                m_zero = m_reg[7] == fetch();
                return true;
            case 0xC3:  // JMP
                return jumpTo(fetchWord());
            case 0xC2:
            case 0xCA: {  // JNZ, JZ
                const int target = fetchWord();
                return (m_zero == (opcode == 0xCA)) ? jumpTo(target) : true;
            }
            case 0xCD: {  // CALL
                const int target = fetchWord();
                if (traps.count(target) != 0) {
                    reachTrap(target);
                    return true;
                }
                push(m_pc);
                m_pc = target;
                return true;
            }
            case 0xC9:  // RET
                m_pc = pop();
                return true;
            default:
                fault = "opcode " + std::to_string(opcode) + " at " + std::to_string(m_pc - 1) + " is not known here";
                return false;
        }
    }
};

}  // namespace mikropic::test_support
