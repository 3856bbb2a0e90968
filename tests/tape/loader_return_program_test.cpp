// The display programs of the machines whose monitor is the Radio-86RK's or derived from it, run on a small 8080:
// what the bytes do, checked against facts read from each monitor's code (and proven in the emulator by
// scripts/machine/prove-machine), not against the program's own bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/bytes_matchers.h"
#include "support/i8080.h"
#include "tape/radio86_display_program.h"
#include "tape/radio86_tape.h"
#include "tape/tape_image.h"
#include "tape/tape_inspect.h"
#include "tape/tape_report.h"

namespace mikropic {
namespace {

using test_support::I8080;
using test_support::SameBytes;

// What each monitor's code shows.
struct MonitorFacts {
    MachineId machine;
    const char* name;
    int screenAddress;
    int workingArea;
    int loaderReturn;
    int polarityFlag;
    int readKey;
    int resetDisplay;
    int warmStart;
    int warmStartHL;  // what HL carries there, -1 for nothing
    int displayCommandPort;
    int dmaModePort;
    int fourthParameter;  // the monitor's own display set-up's
    bool displayOffAfterLoad;
};

constexpr MonitorFacts kMonitors[] = {
    {MachineId::Radio86, "Radio86", 0x76D0, 0x7600, 0x76C7, 0x762E, 0xF803, 0xF82D, 0xF86C, -1, 0xC001, 0xE008, 0x93,
     false},
    {MachineId::Apogee, "Apogee", 0xE1D0, 0xE100, 0xE1C7, 0xE12E, 0xF803, 0xF82D, 0xF875, -1, 0xEF01, 0xF008, 0xD3,
     false},
    {MachineId::Partner, "Partner", 0x76D0, 0x7600, 0x76C7, 0x7607, 0xF803, 0xF82D, 0xF74A, 0x422C, 0xD801, 0xDB08,
     0xD9, true},
};

constexpr int kScreenLength = 78 * 30;
constexpr int kCompressedFrameLength = 78 * 38;

struct ProgramCase {
    MonitorFacts monitor;
    Radio86Display display;
};

std::string CaseName(const ProgramCase& c) {
    return std::string(c.monitor.name) + (c.display == Radio86Display::Plain ? "Plain" : "Compressed");
}

void PrintTo(const ProgramCase& c, std::ostream* out) {
    *out << CaseName(c);
}

std::vector<ProgramCase> AllCases() {
    std::vector<ProgramCase> cases;
    for (const MonitorFacts& monitor : kMonitors) {
        for (const Radio86Display display : {Radio86Display::Plain, Radio86Display::Compressed}) {
            cases.push_back({monitor, display});
        }
    }
    return cases;
}

// A screen whose codes say where they are, so a misplaced copy shows; the first is the machine's attribute,
// where it has one.
Bytes NumberedScreen(MachineId machine) {
    Bytes screen;
    for (int i = 0; i < kScreenLength; ++i) {
        screen += static_cast<char>((i * 7 + 1) & 0x7F);
    }
    if (const auto attribute = Machine(machine).screenAttribute) {
        screen[0] = static_cast<char>(*attribute);
    }
    return screen;
}

// The 8080 after the loader has put the file in memory and returned through its last two bytes.
I8080 RunFile(const MonitorFacts& monitor, const Radio86ProgramFile& file) {
    I8080 cpu;
    cpu.load(file.address, file.data);
    cpu.traps = {monitor.readKey, monitor.resetDisplay, monitor.warmStart};
    const int dma = monitor.dmaModePort;
    cpu.devices = {monitor.displayCommandPort, monitor.displayCommandPort - 1, dma, dma - 4, dma - 3};
    const int display = monitor.displayCommandPort;
    cpu.deviceRead = [display](int address) { return address == display ? 0x20 : 0xFF; };  // a frame ended
    const int start = cpu.memory[static_cast<std::size_t>(monitor.loaderReturn)] |
                      cpu.memory[static_cast<std::size_t>(monitor.loaderReturn + 1)] << 8;
    cpu.run(start, monitor.loaderReturn + 2, 200000);
    return cpu;
}

// The values written at one device address, in order.
std::vector<int> WrittenAt(const I8080& cpu, int address) {
    std::vector<int> values;
    for (const I8080::Access& access : cpu.deviceWrites) {
        if (access.address == address) {
            values.push_back(access.value);
        }
    }
    return values;
}

class LoaderReturnProgram : public ::testing::TestWithParam<ProgramCase> {
  protected:
    const MonitorFacts& monitor = GetParam().monitor;
    const Bytes screen = NumberedScreen(monitor.machine);
    const Radio86ProgramFile file =
        BuildRadio86ProgramFile(monitor.machine, screen, GetParam().display, TapeSignal::Standard);
    const bool compressed = GetParam().display == Radio86Display::Compressed;

    int landingAt(int address) const {
        return static_cast<unsigned char>(file.data.at(static_cast<std::size_t>(address - file.address)));
    }

    I8080 runFile() const { return RunFile(monitor, file); }
};

TEST_P(LoaderReturnProgram, EndsOverTheLoadersReturnAddressWithTheProgramsStart) {
    EXPECT_EQ(monitor.loaderReturn + 1, file.address + static_cast<int>(file.data.size()) - 1);
    EXPECT_EQ(file.address, landingAt(monitor.loaderReturn) | landingAt(monitor.loaderReturn + 1) << 8);
    // The picture's copy lies directly below the working area, the program below it.
    EXPECT_TRUE(SameBytes(
        screen,
        file.data.substr(static_cast<std::size_t>(monitor.workingArea - kScreenLength - file.address), screen.size())));
    EXPECT_EQ(0xFF, landingAt(monitor.polarityFlag)) << "the standard signal's polarity flag";
}

TEST_P(LoaderReturnProgram, ShowsTheScreenUntilAKeyThenGoesBackToTheMonitor) {
    const I8080 cpu = runFile();
    ASSERT_EQ("", cpu.fault);
    std::vector<int> expected;
    if (monitor.displayOffAfterLoad && !compressed) {
        expected.push_back(monitor.resetDisplay);  // the loader left the display dark
    }
    expected.push_back(monitor.readKey);
    if (compressed) {
        expected.push_back(monitor.resetDisplay);  // back to the monitor's rows
    }
    expected.push_back(monitor.warmStart);
    EXPECT_EQ(expected, cpu.trapsReached);
    if (monitor.warmStartHL >= 0) {
        ASSERT_FALSE(cpu.hlAtTraps.empty());
        EXPECT_EQ(monitor.warmStartHL, cpu.hlAtTraps.back());
    }
    const Bytes shown(reinterpret_cast<const char*>(cpu.memory.data()) + monitor.screenAddress, kScreenLength);
    EXPECT_TRUE(SameBytes(screen, shown));
}

TEST_P(LoaderReturnProgram, WritesNothingButTheScreenAndItsFrame) {
    const I8080 cpu = runFile();
    ASSERT_EQ("", cpu.fault);
    const int frame = file.address - kCompressedFrameLength;
    for (const int address : cpu.memoryWrites) {
        const bool onScreen = address >= monitor.screenAddress && address < monitor.screenAddress + kScreenLength;
        const bool inFrame = compressed && address >= frame && address < file.address;
        ASSERT_TRUE(onScreen || inFrame) << std::hex << "a write at " << address;
    }
}

TEST_P(LoaderReturnProgram, HidesTheCursorBelowTheLastRow) {
    const I8080 cpu = runFile();
    const std::vector<I8080::Access> load = {
        {monitor.displayCommandPort, 0x80}, {monitor.displayCommandPort - 1, 0}, {monitor.displayCommandPort - 1, 63}};
    const auto found = std::search(
        cpu.deviceWrites.begin(), cpu.deviceWrites.end(), load.begin(), load.end(),
        [](const I8080::Access& x, const I8080::Access& y) { return x.address == y.address && x.value == y.value; });
    EXPECT_NE(cpu.deviceWrites.end(), found);
}

// Only the compressed program sets the display controller and the DMA controller up itself.
TEST(LoaderReturnMachines, CompressedShowsAFrameOf38RowsOf8Lines) {
    for (const MonitorFacts& monitor : kMonitors) {
        SCOPED_TRACE(monitor.name);
        const Bytes screen = NumberedScreen(monitor.machine);
        const Radio86ProgramFile file =
            BuildRadio86ProgramFile(monitor.machine, screen, Radio86Display::Compressed, TapeSignal::Standard);
        const I8080 cpu = RunFile(monitor, file);
        ASSERT_EQ("", cpu.fault);
        // 78 codes, 38 rows with one of retrace, 8 lines with the underline on the last, the monitor's mode but
        // lines counted from the row's first; then the cursor.
        EXPECT_EQ((std::vector<int>{77, 37, 0x77, monitor.fourthParameter & 0x7F, 0, 63}),
                  WrittenAt(cpu, monitor.displayCommandPort - 1));
        const int frame = file.address - kCompressedFrameLength;
        EXPECT_EQ((std::vector<int>{frame & 0xFF, frame >> 8}), WrittenAt(cpu, monitor.dmaModePort - 4));
        EXPECT_EQ((std::vector<int>{(kCompressedFrameLength - 1) & 0xFF, (kCompressedFrameLength - 1) >> 8 | 0x40}),
                  WrittenAt(cpu, monitor.dmaModePort - 3));
        const Bytes shown(reinterpret_cast<const char*>(cpu.memory.data()) + frame, kCompressedFrameLength);
        EXPECT_TRUE(SameBytes(screen + Bytes(kCompressedFrameLength - kScreenLength, '\0'), shown));
        // The plain program leaves the controllers as the monitor set them, but for the cursor.
        const Radio86ProgramFile plain =
            BuildRadio86ProgramFile(monitor.machine, screen, Radio86Display::Plain, TapeSignal::Standard);
        EXPECT_EQ((std::vector<int>{0, 63}), WrittenAt(RunFile(monitor, plain), monitor.displayCommandPort - 1));
    }
}

// The tape image is read back as the file that shows itself, its checksum the monitor's, for either signal;
// the inverted signal changes the polarity flag alone.
TEST_P(LoaderReturnProgram, IsReadBackAsAConsistentAutostartFile) {
    const TapeLayout layout = compressed ? TapeLayout::AutostartCompressed : TapeLayout::AutostartPlain;
    for (const TapeSignal signal : {TapeSignal::Standard, TapeSignal::Inverted}) {
        const Bytes image = BuildRadio86ProgramTapeImage(monitor.machine, screen, GetParam().display, signal);
        const TapeInspection inspection = InspectTapeImage(image, monitor.machine);
        EXPECT_EQ(layout, inspection.layout) << inspection.reason;
        EXPECT_EQ(Radio86Checksum(image.substr(4, image.size() - 9)), inspection.checksum);
        EXPECT_TRUE(SameBytes(screen, image.substr(inspection.screenOffset, screen.size())));
        EXPECT_EQ(TapePolarityFlag(signal), inspection.polarityFlag);
        EXPECT_TRUE(inspection.warnings.empty());
        EXPECT_NE(std::string::npos, InspectionReport(inspection).find("\nconsistent: yes\n"));
    }
    Radio86ProgramFile inverted =
        BuildRadio86ProgramFile(monitor.machine, screen, GetParam().display, TapeSignal::Inverted);
    EXPECT_EQ(0x00, static_cast<unsigned char>(
                        inverted.data.at(static_cast<std::size_t>(monitor.polarityFlag - inverted.address))));
    inverted.data[static_cast<std::size_t>(monitor.polarityFlag - inverted.address)] = static_cast<char>(0xFF);
    EXPECT_TRUE(SameBytes(file.data, inverted.data));
}

// A file whose loader's return address is spoilt no longer shows itself, and inspect says so at the machine's
// own address.
TEST_P(LoaderReturnProgram, ASpoiltReturnAddressIsWarnedOfAtTheMachinesAddress) {
    Bytes data = file.data;
    data[data.size() - 2] = static_cast<char>(data[data.size() - 2] + 1);
    const TapeInspection inspection = InspectTapeImage(BuildRadio86TapeImage(file.address, data), monitor.machine);
    ASSERT_EQ(1U, inspection.warnings.size());
    char where[16];
    std::snprintf(where, sizeof where, "%04X..%04X", monitor.loaderReturn, monitor.loaderReturn + 1);
    EXPECT_NE(std::string::npos, inspection.warnings[0].find(std::string("return address at ") + where))
        << inspection.warnings[0];
}

INSTANTIATE_TEST_SUITE_P(Machines, LoaderReturnProgram, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return CaseName(info.param); });

// What the converter writes for a file that shows itself on each of these machines is that file.
TEST(LoaderReturnMachines, TheConverterWritesTheMachinesOwnFile) {
    for (const MonitorFacts& monitor : kMonitors) {
        const Bytes screen = NumberedScreen(monitor.machine);
        for (const bool compressed : {false, true}) {
            const Radio86Display display = compressed ? Radio86Display::Compressed : Radio86Display::Plain;
            EXPECT_TRUE(
                SameBytes(BuildRadio86ProgramTapeImage(monitor.machine, screen, display, TapeSignal::Standard),
                          BuildShowingTapeImage(Machine(monitor.machine), screen, compressed, TapeSignal::Standard)))
                << monitor.name;
        }
    }
}

}  // namespace
}  // namespace mikropic
