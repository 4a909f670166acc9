// A record of the conformance run, for replaying it elsewhere.
//
// When GAUGES_CONFORMANCE_TRACE names a file, the conformance runner writes
// every case's operations there as it runs them: each host, module load,
// gauge install and removal, the host variables as they change, every update
// with every element's value bits, every mouse event with its outcome and the
// key events it sends (with whatever the case's own listeners did in
// between), and every callback called straight by a pattern sweep. The
// 32-bit runner (tests/emu32) replays the file on the Windows modules in a
// CPU emulator and compares bit for bit. Without the variable, nothing is
// recorded.
#pragma once

#include "frame/gauge_records.h"

namespace conformance::trace {

// Records one straight call of an element's callback: the variable record it
// read (one of the element's own), the value set in it and the result.
void direct_call(const ELEMENT_HEADER* element, const MODULE_VAR& var, double input, double result);

}  // namespace conformance::trace
