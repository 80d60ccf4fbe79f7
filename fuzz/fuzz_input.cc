/*
 * Turns fuzz bytes into a board in memory and judges a program run on it. SplitParts cuts the
 * input, SetUpBoard files the parts and plants the faults, then RunWhole compares the host before
 * and after the run. A broken property aborts the process in Check.
 */
#include "fuzz/fuzz_input.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "util/fatal_error.h"

namespace quorl::fuzz {

std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t count) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  // Stops one short of count, so the last part keeps further separators: with count 2,
  // "a~~~~b~~~~c" gives "a" and "b~~~~c".
  while (parts.size() + 1 < count) {
    size_t end = rest.find(kPartSeparator);
    if (end == std::string_view::npos) break;
    parts.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + std::string_view(kPartSeparator).size());
  }
  parts.emplace_back(rest);
  parts.resize(count);
  return parts;
}

void SetUpBoard(MemoryHost& host, const std::string& configuration, const std::string& statistics,
                const std::string& drop_file, const std::string& faults) {
  static constexpr int kFaults[] = {ENOSPC, EIO, EACCES, EROFS, EDQUOT, EMFILE, ENOENT, EPERM};
  unsigned char fault_bytes[3] = {};
  // Unsigned bytes keep the remainders below from going negative; byte 0 as 7 makes write 2 fail.
  for (size_t i = 0; i < faults.size() && i < 3; ++i) fault_bytes[i] = faults[i];
  host.failWrite = fault_bytes[0] % 5;
  host.fault = kFaults[fault_bytes[1] % (sizeof kFaults / sizeof kFaults[0])];
  const unsigned list_mode = (fault_bytes[2] & 1) != 0 ? 0444 : 0644;

  host.env["QUORL_DRIVE_C"] = "/c";
  host.AddFile("QUORL.CFG", configuration);
  if (!statistics.empty()) host.AddFile("QUORL.STA", statistics);
  host.AddFile("BBS/WCWORK/NODE1/DOOR.SYS", drop_file);
  host.AddFile("BBS/DISP/DOORS.BBS", "old list\r\n", list_mode);
  host.AddFile("/c/bbs/wcwork/node1/door.sys", drop_file);
  host.AddFile("/c/bbs/disp/doors.bbs", "old list\r\n", list_mode);
}

bool RunWhole(MemoryHost& host, int files, const std::function<void()>& run) {
  const MemoryHost::Tree before = host.tree();
  bool completed = false;
  // Only the fatal error counts as a failed run; another exception passes through to the caller.
  try {
    run();
    completed = true;
  } catch (const FatalError&) {
  }
  Check(host.open_scratch_files() == 0, "a scratch file is left behind");
  // After a first rename a failed run may leave changes, so the trees are compared only without
  // one.
  Check(completed || host.renames() > 0 || host.tree() == before, "a failed run changed files");
  Check(!completed || host.renames() == files, "a completed run did not replace all its files");
  return completed;
}

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

}  // namespace quorl::fuzz
