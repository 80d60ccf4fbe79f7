#include "initialiser/setup_warnings.h"

#include <string>
#include <string_view>
#include <vector>

#include "board/drop_file.h"
#include "board/file_names.h"
#include "util/byte_scan.h"
#include "util/fatal_error.h"
#include "util/operator_text.h"
#include "util/parse_number.h"

namespace quorl {
namespace {

constexpr const char kWarning[] = "quorlset: warning: ";

// The failures found, each with its text.
class Failures {
 public:
  void Add(RecorderFailure::Kind kind, std::string text) {
    failures_.push_back({kind, std::move(text)});
  }
  std::vector<RecorderFailure> Take() { return std::move(failures_); }

 private:
  std::vector<RecorderFailure> failures_;
};

// An error text as a warning quotes what quorl will report: "Path not found".
std::string ErrorTextInQuotes(const char* text) {
  return std::string("\"") + text + "\"";
}

// The drop file's name of every node, the root and \WCWORK\NODE<n>\DOOR.SYS,
// within the board's longest name: the first node whose name is too long.
void WarnOfLongDropFileNames(const Board& board, Failures& failures) {
  const size_t longest_root = kMaxFileNameLength - DropFilePath(kLastNode).size();
  if (board.root.size() <= longest_root) return;
  int first = 1;  // nodes with as many digits have names as long
  while ((board.root + DropFilePath(first)).size() <= kMaxFileNameLength) first *= 10;
  failures.Add(RecorderFailure::kLongDropFileNames,
               "the board root on line 2 of " + std::string(kConfigurationFile) + " has " +
                   std::to_string(board.root.size()) + " characters, so for nodes " +
                   std::to_string(first) + " to " + std::to_string(kLastNode) +
                   " the drop file's name (the root and " + DropFilePath(first) +
                   ", or longer) has " + std::to_string((board.root + DropFilePath(first)).size()) +
                   " characters or more, more than the " + std::to_string(kMaxFileNameLength) +
                   " the board's names may have: quorl will stop there with " +
                   ErrorTextInQuotes(error_text::kBadFileName) +
                   "; shorten the board root to at most " + std::to_string(longest_root) +
                   " characters.");
}

// A door count that is no number is read as 0: a board without doors.
void WarnOfACountThatIsNoNumber(Host& host, const Board& board, Failures& failures) {
  if (board.doorCount != 0) return;
  const std::string line = ReadDoorCountLine(host);
  if (StartsWithNumber(line)) return;
  failures.Add(RecorderFailure::kCountNoNumber,
               "line 3 of " + std::string(kConfigurationFile) + ", " + Quoted(line) +
                   ", is not a number, so the board has no doors: quorl will stop with " +
                   ErrorTextInQuotes(error_text::kSubscriptOutOfRange) +
                   " for every door; write the number of doors on line 3.");
}

// The board root and its display directory must exist; a blank at the end of
// line 2 is part of the root.
void WarnOfMissingDirectories(Host& host, const Board& board, Failures& failures) {
  if (!DriveVariable(board.root).empty()) {
    const std::optional<std::string> drive = DriveRoot(host, board.root[0]);
    if (!drive || drive->empty()) return;  // told above
  }
  const std::string display = board.root + kDisplayDirectory;
  const std::string root_path = MapDrive(host, board.root, site::kCreateForWriting);
  const std::string display_path = MapDrive(host, display, site::kCreateForWriting);
  if (!IsDirectory(host, root_path)) {
    failures.Add(RecorderFailure::kMissingDirectory,
                 "the board root on line 2 of " + std::string(kConfigurationFile) + ", " +
                     NameAndPath(board.root, root_path) + ", names no directory: quorl will " +
                     "stop with " + ErrorTextInQuotes(error_text::kPathNotFound) +
                     ", and this run on DOORS.BBS; write an existing directory on line 2 (a "
                     "blank at its end counts).");
  } else if (!IsDirectory(host, display_path)) {
    failures.Add(RecorderFailure::kMissingDirectory,
                 "the display directory " + NameAndPath(display, display_path) +
                     " does not exist: quorl will stop with " +
                     ErrorTextInQuotes(error_text::kPathNotFound) +
                     ", and this run on DOORS.BBS; make the directory.");
  }
}

// A CR or LF inside a name: the door lists show it as a blank.
void WarnOfLineEndsInNames(const Board& board, Failures& failures) {
  for (int door = 1; door <= board.namedDoors; ++door) {
    const std::string_view name = board.doors[door].name;
    if (!HasLineEnd(name)) continue;
    failures.Add(RecorderFailure::kLineEndInName,
                 "the name of door " + std::to_string(door) + " in " +
                     std::string(kConfigurationFile) + ", " + Quoted(name) +
                     ", holds a line end (CR or LF) that does not end its line: the door lists "
                     "show it as a blank, and QUORL.STA keeps it; remove it from the name.");
  }
}

// Every file the settings name is written into a directory that must exist.
void WarnOfMissingOutputDirectories(Host& host, const Settings& settings, Failures& failures) {
  const auto check = [&](std::string_view key, const std::string& path) {
    const std::string directory = DirectoryOf(path);
    if (host.Inspect(directory).kind == EntryInfo::kDirectory) return;
    failures.Add(RecorderFailure::kMissingOutputDirectory,
                 std::string(key) + " = " + Quoted(path) + " in " + ShownPath(settings.path) +
                     ": the directory " + Quoted(ShownPath(directory)) +
                     " does not exist: quorl will leave the file unwritten (the door still "
                     "runs; exit status 1), and quorlset will stop with " +
                     ErrorTextInQuotes(error_text::kPathNotFound) + " there; make the directory" +
                     kCheckHint + ".");
  };
  for (const ListForm& list : settings.lists) check(DisplayFormName(list.form), list.path);
  if (settings.history) check("[history] file", settings.history->file);
  for (const Bulletin& bulletin : settings.bulletins) {
    for (const BulletinOutput& output : bulletin.outputs) {
      check(output.kind == BulletinOutput::Kind::kBoardCodes ? "bbs"
            : output.kind == BulletinOutput::Kind::kJson     ? "json"
                                                             : DisplayFormName(output.form),
            output.path);
    }
  }
}

}  // namespace

std::vector<RecorderFailure> RecorderFailures(Host& host, const Board& board,
                                              const Settings& settings) {
  Failures failures;
  WarnOfLongDropFileNames(board, failures);

  if (const int doors = LastDoor(board.doorCount); board.namedDoors < doors) {
    failures.Add(RecorderFailure::kMissingNames,
                 std::string(kConfigurationFile) + " names only " +
                     std::to_string(board.namedDoors) + " of its " + std::to_string(doors) +
                     " doors: quorl will stop with " +
                     ErrorTextInQuotes(error_text::kInputPastEnd) +
                     "; add a name line for every door, or lower the number of doors on line 3.");
  }

  const std::string drive_variable = DriveVariable(board.root);
  if (!drive_variable.empty()) {
    std::optional<std::string> drive = DriveRoot(host, drive_variable.back());
    if (!drive || drive->empty()) {
      const std::string drive(1, drive_variable.back());
      failures.Add(RecorderFailure::kDriveVariable,
                   "the board root's drive " + drive + " has no directory, as " + drive_variable +
                       " is not set: quorl will stop with " +
                       ErrorTextInQuotes(error_text::kPathNotFound) + "; set " + drive_variable +
                       " to the directory of drive " + drive +
                       " in the environment the board starts quorl in.");
    }
  }

  WarnOfACountThatIsNoNumber(host, board, failures);
  WarnOfMissingDirectories(host, board, failures);
  WarnOfLineEndsInNames(board, failures);
  WarnOfMissingOutputDirectories(host, settings, failures);
  return failures.Take();
}

void WarnOfRecorderFailures(Host& host, const Board& board, const Settings& settings,
                            ByteSink& warnings) {
  for (const RecorderFailure& failure : RecorderFailures(host, board, settings)) {
    warnings.Append(kWarning + failure.text + "\n");
  }
}

}  // namespace quorl
