#pragma once

#include "core/bytes.h"
#include "screen/machine.h"
#include "tape/tape_inspect.h"

namespace mikropic {

// Reads bytes in the Radio-86RK's tape format (.rk) for the machine as its monitor reads them: the range's bytes,
// one or more 00 and the E6 before the checksum, the checksum, whatever follows unread. The machine's standard
// screen, a file that shows itself (on a machine with the Radio-86RK's display programs), or free size in rows of
// the screen's width. As InspectTapeImage promises.
TapeInspection InspectRadio86TapeImage(const Bytes& image, const MachineDescription& machine);

}  // namespace mikropic
