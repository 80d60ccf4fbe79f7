/*
 * Builds a board's configuration and statistics as two strings in one loop over the doors, then
 * writes them out. Both get the same name for a door. Each value is worked out from the door
 * number alone, so no random state is needed to repeat a board.
 */
#include "bench/bench_board.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace quorl::bench {
namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // The flush brings out write errors still in the buffer; a failed open shows here too, since the
  // stream stays failed.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

constexpr const char* kWords[] = {"Legend", "of the", "Red",    "Dragon", "Trade",   "Wars",
                                  "2002",   "Barren", "Realms", "Elite",  "Usurper", "Pit"};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];

// A name of two to five words and the door number: 10 to about 40 bytes.
std::string DoorName(int door) {
  std::string name;
  // Door 1: the seed is 2654435761, 1 modulo 4, so three words; shifts by 3, 7 and 11 pick entries
  // 6, 3 and 3, giving "2002 Dragon Dragon 1".
  unsigned seed = static_cast<unsigned>(door) * 2654435761u;
  int words = 2 + static_cast<int>(seed % 4);
  for (int w = 0; w < words; ++w) {
    name += kWords[(seed >> (4 * w + 3)) % kWordCount];
    name += ' ';
  }
  return name + std::to_string(door);
}

std::string LastUser(int door) {
  constexpr const char* kUsers[] = {"MIRROWEN SOFTWARE", "Jane Doe", "Sysop", "Night Owl Caller"};
  return kUsers[door % 4];
}

}  // namespace

void MakeBenchBoard(const std::string& dir, int doors) {
  std::string config =
      "Door statistics for the benchmark board\r\nBBS\r\n" + std::to_string(doors) + "\r\n";
  std::string statistics;
  for (int door = 1; door <= doors; ++door) {
    std::string name = DoorName(door);
    config += name + "\r\n";
    // Every tenth door has the wider range: door 10 gets 79190 % 20000 = 19190, door 1 gets 919.
    int uses = (door * 7919) % (door % 10 == 0 ? 20000 : 1000);
    char date[16];
    // Days end at 28, so the date exists in every month.
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", 1 + door % 12, 1 + door % 28, 1994);
    statistics +=
        name + "\r\n" + LastUser(door) + "\r\n" + date + "\r\n " + std::to_string(uses) + " \r\n";
  }
  const fs::path root(dir);
  WriteFile(root / "QUORL.CFG", config);
  WriteFile(root / "QUORL.STA", statistics);
  WriteFile(root / "BBS/WCWORK/NODE1/DOOR.SYS",
            "COM1:\r\n38400\r\n8\r\n1\r\n38400\r\nY\r\nY\r\nY\r\nY\r\nJane Doe\r\n"
            "Springfield, IL\r\n");
  fs::create_directories(root / "BBS/DISP");
}

}  // namespace quorl::bench
