#include "initialiser/setup_warnings.h"

#include <string>

#include "board/drop_file.h"
#include "board/file_names.h"
#include "util/fatal_error.h"

namespace quorl {
namespace {

constexpr const char kWarning[] = "quorlset: warning: ";

}  // namespace

void WarnOfRecorderFailures(Host& host, const Board& board, std::ostream& warnings) {
  const std::string drop_file_path = DropFilePath(1);
  const std::string drop_file = board.root + drop_file_path;
  if (drop_file.size() > kMaxFileNameLength) {
    const size_t longest_root = kMaxFileNameLength - drop_file_path.size();
    warnings << kWarning << "the board root on line 2 of " << kConfigurationFile << " has "
             << board.root.size() << " characters, so the drop file's name (the root and "
             << drop_file_path << ") has " << drop_file.size() << ", more than the "
             << kMaxFileNameLength << " the board's names may have: quorl will stop with \""
             << error_text::kBadFileName << "\"; shorten the board root to at most " << longest_root
             << " characters.\n";
  }

  if (const int doors = LastDoor(board.doorCount); board.namedDoors < doors) {
    warnings << kWarning << kConfigurationFile << " names only " << board.namedDoors
             << " of its " << doors << " doors: quorl will stop with \""
             << error_text::kInputPastEnd << "\"; add a name line for every door, or lower "
             << "the number of doors on line 3.\n";
  }

  const std::string drive_variable = DriveVariable(board.root);
  if (!drive_variable.empty()) {
    std::optional<std::string> drive = DriveRoot(host, drive_variable.back());
    if (!drive || drive->empty()) {
      warnings << kWarning << "the board root's drive " << drive_variable.back()
               << " has no directory, as " << drive_variable << " is not set: quorl will stop"
               << " with \"" << error_text::kPathNotFound << "\"; set " << drive_variable
               << " to the directory of drive " << drive_variable.back()
               << " in the environment the board starts quorl in.\n";
    }
  }
}

}  // namespace quorl
