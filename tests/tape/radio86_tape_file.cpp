// radio86_tape_file ADDRESS DATA OUT.rk: writes the Radio-86RK tape image that loads the bytes of the file DATA
// at the hexadecimal ADDRESS, and prints the checksum the monitor should report for it (four hex digits).
// radio86_tape_file --shows-itself [--compressed] SCREEN OUT.rk: writes the tape image that shows the 2340 codes
// of the file SCREEN itself after `I` Enter, and prints its load address (four hex digits).
// A helper for scripts/check-radio86 and scripts/check-radio86-program, which play such files in an emulator.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

#include "core/error.h"
#include "core/hex_text.h"
#include "screen/machine.h"
#include "support/machines.h"
#include "tape/radio86_display_program.h"
#include "tape/radio86_tape.h"

namespace {

mikropic::Bytes readWholeFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        throw mikropic::Error(mikropic::CannotOpenFileText(name));
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeWholeFile(const char* name, const mikropic::Bytes& bytes) {
    std::ofstream out(name, std::ios::binary);
    out << bytes;
    out.close();
    if (!out) {
        throw mikropic::Error(std::string("Cannot write ") + name);
    }
}

// Writes the file that loads DATA at ADDRESS; returns its checksum.
unsigned writeDataFile(const char* addressText, const char* dataName, const char* outName) {
    const std::int32_t address = mikropic::ParseHexText(addressText);
    const mikropic::Bytes data = readWholeFile(dataName);
    if (data.empty()) {
        throw mikropic::Error(std::string(dataName) + " is empty: a tape file loads at least one byte");
    }
    writeWholeFile(outName, mikropic::BuildRadio86TapeImage(address, data));
    return mikropic::Radio86Checksum(data);
}

// Writes the file that shows SCREEN itself; returns its load address.
unsigned writeShowingFile(mikropic::Radio86Display display, const char* screenName, const char* outName) {
    const mikropic::Bytes screen = readWholeFile(screenName);
    if (screen.size() != static_cast<std::size_t>(mikropic::test_support::Mikrosha().screenLength())) {
        throw mikropic::Error(std::string(screenName) + " does not hold the 2340 codes of a standard screen");
    }
    const mikropic::Radio86ProgramFile file =
        mikropic::BuildRadio86ProgramFile(screen, display, mikropic::TapeSignal::Standard);
    writeWholeFile(outName, mikropic::BuildRadio86TapeImage(file.Address, file.Data));
    return static_cast<unsigned>(file.Address);
}

}  // namespace

int main(int argc, char** argv) {
    const bool showsItself = argc >= 2 && std::string_view(argv[1]) == "--shows-itself";
    const bool compressed = showsItself && argc >= 3 && std::string_view(argv[2]) == "--compressed";
    if (argc != (compressed ? 5 : 4)) {
        std::cerr << "usage: radio86_tape_file ADDRESS DATA OUT.rk\n"
                     "       radio86_tape_file --shows-itself [--compressed] SCREEN OUT.rk\n";
        return 2;
    }
    try {
        const unsigned printed = showsItself ? writeShowingFile(compressed ? mikropic::Radio86Display::Compressed
                                                                           : mikropic::Radio86Display::Plain,
                                                                argv[argc - 2], argv[argc - 1])
                                             : writeDataFile(argv[1], argv[2], argv[3]);
        std::printf("%04X\n", printed);
    } catch (...) {
        std::cerr << "radio86_tape_file: " << mikropic::FailureText(std::current_exception()) << '\n';
        return 1;
    }
    return 0;
}
