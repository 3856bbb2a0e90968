#pragma once

#include "core/bytes.h"
#include "screen/machine.h"
#include "tape/tape_inspect.h"

namespace mikropic {

// Reads bytes in the Mikrosha's tape format (.rkm) for the machine: a free-size picture with its grid-size bytes,
// the machine's standard screen, or, on a machine with the Mikrosha's display programs, an autostart file with
// one of them in front of the screen. As InspectTapeImage promises.
TapeInspection InspectMikroshaTapeImage(const Bytes& image, const MachineDescription& machine);

}  // namespace mikropic
