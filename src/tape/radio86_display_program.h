#pragma once

#include <cstdint>

#include "core/bytes.h"
#include "tape/display_programs.h"

namespace mikropic {

// The Radio-86RK monitor's tape loader keeps the address it returns to, low byte first, at 76C7..76C8, the top
// of its stack. A file whose last two bytes land there makes the loader return into the file once the last byte
// is in, before the monitor prints its report or sums the data: the file starts itself after `I` Enter.
inline constexpr std::int32_t kRadio86LoaderReturnAddress = 0x76C7;
// 7600..76C6, which such a file covers, is the monitor's working area: the file carries the values the monitor
// needs there during the load and after it.
inline constexpr std::int32_t kRadio86MonitorAreaAddress = 0x7600;
// The monitor's tape-polarity flag in that area (as on the Mikrosha, see tape/display_programs.h).
inline constexpr std::int32_t kRadio86TapePolarityFlagAddress = 0x762E;
// The picture travels directly below that area, and the program directly below the picture.
std::int32_t Radio86PictureCopyAddress();

// How the program shows the picture until a key is pressed: as the monitor shows its screen (30 rows of 10
// lines), or in 38 rows of 8 lines, with eight blank rows below the picture.
enum class Radio86Display { Plain, Compressed };

// Where a file loads and what it loads.
struct Radio86ProgramFile {
    std::int32_t Address = 0;
    Bytes Data;
};

// The 8080 program alone, as it runs at its address in the file (which depends on its length only).
Bytes Radio86DisplayProgram(Radio86Display display);

// The values the file lays over the monitor's working area (7600..76C6) for the signal.
Bytes Radio86MonitorArea(TapeSignal signal);

// The file that shows the Radio-86RK's standard screen (its length asserted) itself: the program, the picture's copy,
// the monitor's working area with the tape-polarity flag for the signal, and the program's address over the loader's
// return address; it ends at 76C8.
Radio86ProgramFile BuildRadio86ProgramFile(const Bytes& screen, Radio86Display display, TapeSignal signal);

// The whole .rk image of that file (BuildRadio86TapeImage of its address and data).
Bytes BuildRadio86ProgramTapeImage(const Bytes& screen, Radio86Display display, TapeSignal signal);

}  // namespace mikropic
