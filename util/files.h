#ifndef QUORL_UTIL_FILES_H_
#define QUORL_UTIL_FILES_H_

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "host/host.h"
#include "util/text_reader.h"

namespace quorl {

// How long a run waits for another run on the same board to finish: far
// longer than any run takes.
inline constexpr std::chrono::milliseconds kBoardLockWait{5000};

// Takes the board lock for the rest of the run (until the returned object is
// destroyed). When another run still holds it after kBoardLockWait, the run
// fails with "Permission denied" before anything is read or written.
std::unique_ptr<BoardLock> LockBoard(Host& host);

// Opens an existing file, named as the system names it, for reading.
TextReader OpenForReading(Host& host, std::string_view name);
// Opens an existing file by its path as the operating system names it.
TextReader OpenPathForReading(Host& host, const std::string& path);
// Opens the file at `path`, which the system names `name`.
TextReader OpenForReading(Host& host, std::string_view name, const std::string& path);

// Replaces a file, named as the system names it, with exactly `bytes`, or
// creates it. The bytes go to a scratch file in the same directory, which is
// synced and then renamed over the old one, keeping its permissions and, as
// far as the running user may set them, its owner and group: a reader sees
// either the old file or the new one, never a part of either. A symbolic
// link stays; the file it names is replaced, in that file's own directory.
// When anything fails the old file stays whole, the scratch file is removed,
// and the failure is fatal.
void ReplaceFile(Host& host, std::string_view name, std::string_view bytes);

// Scratch files are named ".quorl-" and six letters or digits. One that a
// crashed run left behind is removed by the next replacement in its
// directory; nothing else in a directory is ever touched.
inline constexpr char kScratchPrefix[] = ".quorl-";
bool IsScratchName(std::string_view name);
void RemoveScratchFiles(Host& host, const std::string& dir);

}  // namespace quorl

#endif  // QUORL_UTIL_FILES_H_
