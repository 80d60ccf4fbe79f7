// The board's files by the names the board gives them ("QUORL.STA",
// "C:\BBS\DISP\DOORS.BBS"), found on this machine by the rules of
// file_names.h.
#ifndef QUORL_BOARD_BOARD_FILES_H_
#define QUORL_BOARD_BOARD_FILES_H_

#include <memory>
#include <string_view>

#include "board/door_table.h"
#include "host/host.h"
#include "publish/publish.h"
#include "util/files.h"
#include "util/text_reader.h"

namespace quorl {

// The largest a board file read whole can be: a line of the longest text for
// each of the statistics' four lines per door and the configuration's three
// lines ahead of the doors. A larger file is refused before it is read.
inline constexpr size_t kMaxBoardFileSize =
    (3 + 4 * static_cast<size_t>(kMaxDoorIndex + 1)) * (kMaxTextLength + 2);

TextReader OpenBoardFile(Host& host, std::string_view name);
// The same file opened to be read a piece at a time.
// `path`, when given, is where the file was found.
std::unique_ptr<ReadableFile> OpenBoardFileToRead(Host& host, std::string_view name,
                                                  std::string* path = nullptr);
void ReplaceBoardFile(Host& host, std::string_view name, const WriteBytes& write);
// The file that ReplaceBoardFile replaces, found by the rules for names.
ReplaceTarget FindBoardFile(Host& host, std::string_view name);
// A screen that replaces a board file whole, in the board's own codes
// (DOORS.BBS, DOORS.RIP).
void PublishBoardScreen(Host& host, std::string_view name, const Rendering& screen);

}  // namespace quorl

#endif  // QUORL_BOARD_BOARD_FILES_H_
