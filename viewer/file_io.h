// Whole-file reads and writes, with the system's reason on failure.
#ifndef QUORL_VIEWER_FILE_IO_H_
#define QUORL_VIEWER_FILE_IO_H_

#include <string>
#include <string_view>

namespace quorlview {

// On failure these return false and put the reason (strerror) in `error`.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error);
bool WriteWholeFile(const std::string& path, std::string_view contents, std::string& error);

// The day the file was last changed, local time, as CCYYMMDD; empty when it
// cannot be told.
std::string ModificationDate(const std::string& path);

}  // namespace quorlview

#endif  // QUORL_VIEWER_FILE_IO_H_
