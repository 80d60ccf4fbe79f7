#ifndef QUORL_BOARD_CONFIGURATION_H_
#define QUORL_BOARD_CONFIGURATION_H_

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/door_table.h"
#include "host/host.h"
#include "util/text_reader.h"

namespace quorl {

inline constexpr const char kConfigurationFile[] = "QUORL.CFG";

// The board's files, named by the board root followed by these paths. The
// drop file is the node's own: \WCWORK\NODE<n>\DOOR.SYS, node 1 unless the
// board says otherwise.
std::string DropFilePath(int node);
inline constexpr const char kDoorScreenPath[] = "\\DISP\\DOORS.BBS";
inline constexpr const char kRipListPath[] = "\\DISP\\DOORS.RIP";

// QUORL.CFG, in the current directory: a comment line, the board root, the
// number of doors N as a number item, then one door name per line.
struct Configuration {
  std::string boardRoot;  // put in front of the board paths, taken whole
  Number doorCount = 0;   // N as read, not rounded
  std::vector<DoorEntry> doors;
  int missingNames = 0;  // the initialiser's form: doors whose name line the file lacks

  // The bytes the door texts are views into, kept as long as the
  // configuration: the files read (this one and the statistics), and texts
  // made during the run (today's date, the caller's name).
  std::deque<TextReader> files;
  std::deque<std::string> madeTexts;
  std::string_view Keep(std::string text) { return madeTexts.emplace_back(std::move(text)); }

  // Moving keeps every view valid (a deque's elements stay where they are);
  // a copy would point into the original, so there is none.
  Configuration() = default;
  Configuration(Configuration&&) = default;
  Configuration& operator=(Configuration&&) = default;
  Configuration(const Configuration&) = delete;
  Configuration& operator=(const Configuration&) = delete;
};

enum class NameLines {
  kRequired,  // the recorder: a missing name line is "Input past end of file"
  kOptional   // the initialiser: doors past the end of the file keep an empty
              // name; every name read gets its name padding
};

Configuration ReadConfiguration(Host& host, NameLines names);

}  // namespace quorl

#endif  // QUORL_BOARD_CONFIGURATION_H_
