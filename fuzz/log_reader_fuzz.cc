// The history log as any bytes, read forwards and backwards: both give the
// same entries, in opposite orders, and skip the same lines. Then one use is
// appended: a log the writer refuses is left as it was; otherwise the log
// read again holds every entry it held, maybe the last line completed, and
// the new use last.
//
// Byte 0 chooses how many bytes a read gives (as a file cut into pieces;
// times 64 with lines added);
// byte 1 how many 256-byte runs of whole lines follow the rest of the input,
// so that its lines fall across the backward reader's 64 KB blocks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "history/log_reader.h"
#include "history/log_writer.h"
#include "host/memory_host.h"

using quorl::fuzz::Check;

namespace {

struct Read {
  std::vector<std::string> entries;
  long skipped = 0;
};

std::string Show(const quorl::LogEntry& entry) {
  return std::string(entry.time) + "|" + (entry.node ? std::to_string(*entry.node) : "") + "|" +
         std::to_string(entry.door) + "|" + std::string(entry.name) + "|" +
         std::string(entry.caller) + "|" + std::to_string(entry.day);
}

Read Forward(quorl::MemoryHost& host) {
  Read read;
  quorl::LogReader log(host, "QUORL.LOG");
  quorl::LogEntry entry;
  while (log.Next(&entry)) read.entries.push_back(Show(entry));
  read.skipped = log.skipped();
  return read;
}

Read Backward(quorl::MemoryHost& host) {
  Read read;
  quorl::BackwardLogReader log(host, "QUORL.LOG");
  quorl::LogEntry entry;
  while (log.Previous(&entry)) read.entries.push_back(Show(entry));
  read.skipped = log.skipped();
  return {std::vector<std::string>(read.entries.rbegin(), read.entries.rend()), read.skipped};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::string log(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::string line = "2026-12-14T21:07:33+01:00,1,2,Two,Jane Doe of the fuzzer\r\n";
  for (size_t runs = data[1] * size_t{256}; log.size() < size - 2 + runs;) log += line;
  quorl::MemoryHost host;
  host.AddFile("QUORL.LOG", log);
  // Small pieces on small logs; on a log of many blocks, pieces of 64 bytes up.
  host.readPiece = data[0] == 0 ? SIZE_MAX : data[1] == 0 ? data[0] : data[0] * size_t{64};
  const Read forward = Forward(host);
  const Read backward = Backward(host);
  Check(forward.entries == backward.entries, "the two directions give other entries");
  Check(forward.skipped == backward.skipped, "the two directions skip other lines");

  const quorl::LoggedUse use{{{2027, 1, 2}, 3, 4, 5, 60}, 7, 8, "Door", "Caller"};
  try {
    quorl::AppendToLog(host, "QUORL.LOG", use);
  } catch (const quorl::FatalError& error) {
    Check(quorl::IsLogRefusal(error), "appending to a log in memory failed");
    Check(host.FileAt("QUORL.LOG") == log, "a refused log was changed");
    return 0;
  }
  const Read after = Forward(host);
  Check(after.entries.size() == forward.entries.size() + 1 ||
            after.entries.size() == forward.entries.size() + 2,
        "the append did not add its entry (and at most the completed last line)");
  Check(std::equal(forward.entries.begin(), forward.entries.end(), after.entries.begin()),
        "the append lost or changed an entry");
  Check(
      after.entries.back() == "2027-01-02T03:04:05+01:00|7|8|Door|Caller|" + std::to_string(20820),
      "the new use is not the log's last entry");
  return 0;
}
