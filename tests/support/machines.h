#pragma once

#include "screen/machine.h"

namespace mikropic::test_support {

// The machines whose files the tests build by hand, read from the one table of machines.
inline const MachineDescription& Mikrosha() {
    return Machine(MachineId::Mikrosha);
}

inline const MachineDescription& Radio86() {
    return Machine(MachineId::Radio86);
}

}  // namespace mikropic::test_support
