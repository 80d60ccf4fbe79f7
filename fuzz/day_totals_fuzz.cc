// The log's day totals (and the same bytes as its callers' totals) beside a
// log of any bytes: counting the uses from them completes, whatever the
// totals hold. Then the totals that
// a count writes for the log's first lines, the rest of the log its tail:
// the uses of every period the count was asked for are the log reader's.
//
// Parts (kPartSeparator between them): the controls, the log, the totals.
// Control byte 0: the first day counted, that many days before today;
// byte 1: the longest tail, times 64 bytes; byte 2: where the log is cut
// for the totals written, in 256ths of its length.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/configuration.h"
#include "fuzz/fuzz_input.h"
#include "history/day_totals.h"
#include "history/door_uses.h"
#include "history/log_reader.h"
#include "history/periods.h"
#include "host/memory_host.h"
#include "util/fatal_error.h"

using quorl::fuzz::Check;

namespace {

constexpr quorl::Date kToday{2026, 12, 14};

unsigned char Control(const std::string& controls, size_t at) {
  return at < controls.size() ? static_cast<unsigned char>(controls[at]) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = quorl::fuzz::SplitParts(data, size, 3);
  const std::string& controls = parts[0];
  const std::string& log = parts[1];
  const int first_day = quorl::DayNumber(kToday) - Control(controls, 0);
  const size_t tail_limit = Control(controls, 1) * size_t{64};

  quorl::MemoryHost host;
  host.AddFile("QUORL.CFG", "board\r\nBBS\r\n5\r\nOne\r\nTwo\r\nThree\r\nFour\r\nFive\r\n");
  quorl::TextStore texts;
  const quorl::Board board =
      quorl::ReadConfiguration(host, texts, quorl::NameLines::kRequired);
  host.AddFile("QUORL.LOG", log);
  host.AddFile("QUORL.LOG.days", parts[2]);
  host.AddFile("QUORL.LOG.callers", parts[2]);
  try {
    // The same bytes as the callers' totals: every line handed on is whole.
    Check(!quorl::CountFromCallerTotals(
               host, "QUORL.LOG",
               [](const quorl::CallerTotal& total) {
                 Check(total.count >= 1 && quorl::IsLogTime(total.lastTime),
                       "a line of callers' totals handed on that is none");
               },
               [](const quorl::LogEntry&) {}, tail_limit)
               .has_value(),
          "the callers' totals in memory could not be written");
    quorl::DoorUses uses(board, kToday);
    Check(!quorl::CountFromDayTotals(host, "QUORL.LOG", uses, first_day, tail_limit).has_value(), "the totals in memory could not be written");
  } catch (const quorl::FatalError&) {
    Check(false, "counting from totals in memory failed");
  }

  // Totals of the log's first whole lines, written by the count itself.
  // A record that spans lines is counted by the log reader alone: such logs
  // are left out of the comparison.
  if (log.find('"') != std::string::npos) return 0;
  const size_t cut_at = log.size() * Control(controls, 2) / 256;
  const size_t line_end = log.rfind('\n', cut_at);
  host.AddFile("QUORL.LOG", line_end == std::string::npos ? "" : log.substr(0, line_end + 1));
  host.Remove("QUORL.LOG.days");
  quorl::DoorUses first(board, kToday);
  Check(!quorl::CountFromDayTotals(host, "QUORL.LOG", first, INT_MIN, 0).has_value(), "the totals in memory could not be written");
  host.AddFile("QUORL.LOG", log);

  quorl::DoorUses from_totals(board, kToday), from_log(board, kToday);
  Check(!quorl::CountFromDayTotals(host, "QUORL.LOG", from_totals, first_day, tail_limit).has_value(), "the totals in memory could not be written");
  quorl::LogReader reader(host, "QUORL.LOG");
  quorl::LogEntry entry;
  while (reader.Next(&entry)) from_log.Count(entry);
  for (int p = 0; p < quorl::kLogPeriods; ++p) {
    const auto period = static_cast<quorl::Period>(p);
    if (quorl::PeriodWindow(period, kToday).first < first_day) continue;
    for (int door = 1; door <= 5; ++door) {
      Check(from_totals.Uses(door, period) == from_log.Uses(door, period),
            "the totals and the log count other uses");
    }
  }
  return 0;
}
