#ifndef QUORL_BOARD_FILE_NAMES_H_
#define QUORL_BOARD_FILE_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"
#include "util/fatal_error.h"

namespace quorl {

// The system names its files as the board does: "QUORL.STA" in the current
// directory, or a board path such as "C:\BBS\DISP\DOORS.BBS". These functions
// turn such a name into a path on this machine:
// - every backslash becomes "/";
// - a leading drive "C:" becomes the value of the environment variable
//   QUORL_DRIVE_C (the letter upper-cased); when it is unset the name is
//   "Path not found";
// - a part of the path that does not exist under its exact name matches an
//   existing entry whose name equals it ignoring case, as DOS matches names.

// The longest name the board can use, in characters.
inline constexpr size_t kMaxFileNameLength = 129;

// Fails with "Bad file name" for a name the board could not use: one holding
// "+,:;<=>[]| or a control character, a * or ? in its last part, or longer
// than kMaxFileNameLength. A drive colon is allowed.
void CheckFileName(std::string_view name, Location where);

// The drive rule: the directory that drive `letter` of a board path stands
// for. On a system with drives (Windows) it is the drive itself; elsewhere
// the environment variable QUORL_DRIVE_<letter> (upper case) names it.
// Nothing when neither does.
inline constexpr const char kDriveVariablePrefix[] = "QUORL_DRIVE_";
std::optional<std::string> DriveRoot(Host& host, char letter);

// The environment variable that stands for the drive of a name
// ("QUORL_DRIVE_C" for "c:\BBS"), or "" for a name without a drive.
std::string DriveVariable(std::string_view name);

// The name with the drive replaced and backslashes turned into slashes.
std::string MapDrive(Host& host, std::string_view name, Location where);

// The path of an existing entry that the mapped path names, matching each
// part ignoring case where the exact name is absent. A last part that matches
// nothing is kept as spelled (for a file about to be created); a directory
// part that matches nothing is "Path not found". `name` is the name the path
// was mapped from, for the operator's detail.
std::string ResolvePath(Host& host, std::string_view name, const std::string& path, Location where);

// The entry of directory `dir` whose name equals `name` ignoring case (the
// first in byte order when several do), or "" when there is none: one read
// of the directory.
std::string EntryIgnoringCase(Host& host, const std::string& dir, const std::string& name);

// Whether a mapped path names an existing directory, each part matched as
// ResolvePath matches it.
bool IsDirectory(Host& host, const std::string& path);

// All three steps: the host path of a name as the system spells it.
std::string HostPath(Host& host, std::string_view name, Location where);

}  // namespace quorl

#endif  // QUORL_BOARD_FILE_NAMES_H_
