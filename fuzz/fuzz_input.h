#ifndef QUORL_FUZZ_FUZZ_INPUT_H_
#define QUORL_FUZZ_FUZZ_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/memory_host.h"

namespace quorl::fuzz {

// The parts of one fuzz input are separated by this; a missing part is empty.
inline constexpr char kPartSeparator[] = "~~~~";

std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t count);

// A board in memory: QUORL.CFG and QUORL.STA in the current directory, the
// drop file below both "BBS" and the drive C: root "\BBS" (whose directories
// are in lower case on disk, as DOS names match), the display directories
// ready. `faults` plants a failing write and a read-only door list:
// byte 0 the write that fails (0 none), byte 1 its errno, byte 2 bit 0 a
// read-only DOORS.BBS.
void SetUpBoard(MemoryHost& host, const std::string& configuration, const std::string& statistics,
                const std::string& drop_file, const std::string& faults);

// Runs `run` (a whole program run on `host`) and returns whether it
// completed. It must complete or raise the fatal error; either way it leaves
// no scratch file, and when it fails before it replaced a file it changed
// nothing. A run that completes replaced `files` files.
bool RunWhole(MemoryHost& host, int files, const std::function<void()>& run);

// Aborts with `what` on standard error when `ok` is false.
void Check(bool ok, const char* what);

}  // namespace quorl::fuzz

#endif  // QUORL_FUZZ_FUZZ_INPUT_H_
