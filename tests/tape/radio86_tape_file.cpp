// radio86_tape_file ADDRESS DATA OUT.rk: writes the Radio-86RK tape image that loads the bytes of the file DATA
// at the hexadecimal ADDRESS, and prints the checksum the monitor should report for it (four hex digits).
// A helper for scripts/check-radio86, which plays such files in an emulator.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>

#include "core/error.h"
#include "core/hex_text.h"
#include "tape/radio86_tape.h"

namespace {

mikropic::Bytes readWholeFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        throw mikropic::Error(mikropic::CannotOpenFileText(name));
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: radio86_tape_file ADDRESS DATA OUT.rk\n";
        return 2;
    }
    try {
        const std::int32_t address = mikropic::ParseHexText(argv[1]);
        const mikropic::Bytes data = readWholeFile(argv[2]);
        if (data.empty()) {
            throw mikropic::Error(std::string(argv[2]) + " is empty: a tape file loads at least one byte");
        }
        std::ofstream out(argv[3], std::ios::binary);
        out << mikropic::BuildRadio86TapeImage(address, data);
        out.close();
        if (!out) {
            throw mikropic::Error(std::string("Cannot write ") + argv[3]);
        }
        std::printf("%04X\n", static_cast<unsigned>(mikropic::Radio86Checksum(data)));
    } catch (...) {
        std::cerr << "radio86_tape_file: " << mikropic::FailureText(std::current_exception()) << '\n';
        return 1;
    }
    return 0;
}
