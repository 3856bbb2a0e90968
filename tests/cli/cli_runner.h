#pragma once

#include <sys/wait.h>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bmp/bmp_writer.h"
#include "cli/cli.h"
#include "support/temporary_folder.h"

namespace mikropic::test_support {

// What one run of the command line printed and returned.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs the command line in this process, as main() does, catching what it prints.
inline Outcome RunCli(const std::vector<std::string>& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const int exitCode = RunCommandLine(arguments, out, err);
    return {exitCode, out.str(), err.str()};
}

// What convert and the other commands print for each file they write.
inline std::string Saved(const std::string& path) {
    return "Файл сохранен (" + path + ")\n";
}

// Runs a command with "--output tape" added, expecting it to save; returns what it wrote to stderr.
inline std::string SaveTo(const std::string& tape, std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), {"--output", tape});
    const Outcome outcome = RunCli(arguments);
    EXPECT_EQ(0, outcome.exitCode) << outcome.err;
    EXPECT_EQ(Saved(tape), outcome.out);
    return outcome.err;
}

// An opaque picture of the given 0xRRGGBB colours, row by row, for Qt's writers.
inline QImage ImageOf(int width, int height, const std::vector<QRgb>& colours) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, colours[static_cast<std::size_t>(y * width + x)] | 0xFF000000);
        }
    }
    return image;
}

// A 24-bit bitmap file of the given colours.
inline void WriteBitmap(const std::string& path, int width, int height, const std::vector<std::uint32_t>& colours) {
    const std::vector<std::uint8_t> file = WriteRgb24Bmp(width, height, colours);
    WriteFile(path, std::string(file.begin(), file.end()));
}

// The exit code of the built program run through the shell with its output dropped, as scripts see it.
inline int ProgramExitCode(const std::string& arguments) {
    const int status = std::system((std::string(MIKROPIC_CLI_PATH) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace mikropic::test_support
