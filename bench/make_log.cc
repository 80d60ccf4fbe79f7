// quorl_make_log DIR LINES DAYS YYYY-MM-DD [CALLERS DOOR]: writes
// DIR/QUORL.LOG, a history log of LINES entries spread evenly over the DAYS
// days that end with the date, for the doors of DIR/QUORL.CFG, a few doors
// played far more than the rest, as on a real board, by 500 callers. With
// CALLERS and DOOR every entry is a use of door DOOR, by CALLERS callers in
// turn ("Caller 0" to "Caller CALLERS-1"). The same arguments give the same
// bytes.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "board/configuration.h"
#include "board/door_table.h"
#include "history/log_text.h"
#include "history/periods.h"
#include "host/host.h"

namespace {

std::string Quoted(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 5 && argc != 7) || !quorl::ParseIsoDate(argv[4])) {
    std::fprintf(stderr, "usage: quorl_make_log DIR LINES DAYS YYYY-MM-DD [CALLERS DOOR]\n");
    return 2;
  }
  try {
    const std::string dir = argv[1];
    const long lines = std::atol(argv[2]);
    const int days = std::atoi(argv[3]);
    const int last_day = quorl::DayNumber(*quorl::ParseIsoDate(argv[4]));
    const long callers = argc == 7 ? std::max(std::atol(argv[5]), 1L) : 0;
    const int one_door = argc == 7 ? std::atoi(argv[6]) : 0;
    std::unique_ptr<quorl::Host> host = quorl::NewSystemHost(dir);
    quorl::TextStore texts;
    const quorl::Board board = quorl::ReadConfiguration(*host, texts, quorl::NameLines::kRequired);
    const int doors = quorl::LastDoor(board.doorCount);
    std::FILE* log = std::fopen((dir + "/QUORL.LOG").c_str(), "wb");
    if (log == nullptr) return std::perror("QUORL.LOG"), 1;
    std::fputs("time,node,door,name,caller\r\n", log);
    unsigned seed = 12345;
    for (long i = 0; i < lines; ++i) {
      seed = seed * 1103515245 + 12345;
      const unsigned r = (seed >> 8) % 1000;
      // Half the plays go to the first eighth of the doors.
      const int door = one_door > 0 && one_door <= doors
                           ? one_door
                           : 1 + static_cast<int>(r < 500 ? r % std::max(doors / 8, 1) : r % doors);
      const int day = last_day - days + 1 + static_cast<int>(i * days / lines);
      const long second = (i * 86400L * days / lines) % 86400;
      const quorl::Date date = quorl::DateOfDay(day);
      std::fprintf(log, "%04d-%02d-%02dT%02ld:%02ld:%02ld+01:00,%d,%d,%s,%s\r\n", date.year,
                   date.month, date.day, second / 3600, second / 60 % 60, second % 60,
                   static_cast<int>(i % 4) + 1, door,
                   Quoted(quorl::LogText(board.doors[door].name)).c_str(),
                   ("Caller " + std::to_string(callers > 0 ? i % callers : seed % 500)).c_str());
    }
    if (std::fclose(log) != 0) return std::perror("QUORL.LOG"), 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorl_make_log: %s\n", e.what());
    return 1;
  }
  return 0;
}
