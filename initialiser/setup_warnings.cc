#include "initialiser/setup_warnings.h"

#include <deque>
#include <sstream>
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

// The failures found, each written as a text.
class Failures {
 public:
  std::ostream& Add(RecorderFailure::Kind kind) {
    kinds_.push_back(kind);
    return texts_.emplace_back();
  }
  std::vector<RecorderFailure> Take() {
    std::vector<RecorderFailure> failures;
    for (size_t i = 0; i < kinds_.size(); ++i) {
      std::string text = texts_[i].str();
      while (text.ends_with('\n')) text.pop_back();
      failures.push_back({kinds_[i], std::move(text)});
    }
    return failures;
  }

 private:
  std::vector<RecorderFailure::Kind> kinds_;
  std::deque<std::ostringstream> texts_;
};

// The drop file's name of every node, the root and \WCWORK\NODE<n>\DOOR.SYS,
// within the board's longest name: the first node whose name is too long.
void WarnOfLongDropFileNames(const Board& board, Failures& failures) {
  const size_t longest_root = kMaxFileNameLength - DropFilePath(kLastNode).size();
  if (board.root.size() <= longest_root) return;
  int first = 1;  // nodes with as many digits have names as long
  while ((board.root + DropFilePath(first)).size() <= kMaxFileNameLength) first *= 10;
  failures.Add(RecorderFailure::kLongDropFileNames)
      << "the board root on line 2 of " << kConfigurationFile << " has " << board.root.size()
      << " characters, so for nodes " << first << " to " << kLastNode
      << " the drop file's name (the root and " << DropFilePath(first) << ", or longer) has "
      << (board.root + DropFilePath(first)).size() << " characters or more, more than the "
      << kMaxFileNameLength << " the board's names may have: quorl will stop there with \""
      << error_text::kBadFileName << "\"; shorten the board root to at most " << longest_root
      << " characters.\n";
}

// A door count that is no number is read as 0: a board without doors.
void WarnOfACountThatIsNoNumber(Host& host, const Board& board, Failures& failures) {
  if (board.doorCount != 0) return;
  const std::string line = ReadDoorCountLine(host);
  if (StartsWithNumber(line)) return;
  failures.Add(RecorderFailure::kCountNoNumber)
      << "line 3 of " << kConfigurationFile << ", " << Quoted(line)
      << ", is not a number, so the board has no doors: quorl will stop with \""
      << error_text::kSubscriptOutOfRange << "\" for every door; write the number of doors "
      << "on line 3.\n";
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
    failures.Add(RecorderFailure::kMissingDirectory)
        << "the board root on line 2 of " << kConfigurationFile << ", "
        << NameAndPath(board.root, root_path) << ", names no directory: quorl will stop "
        << "with \"" << error_text::kPathNotFound
        << "\", and this run on DOORS.BBS; write an existing directory on line 2 (a blank "
        << "at its end counts).\n";
  } else if (!IsDirectory(host, display_path)) {
    failures.Add(RecorderFailure::kMissingDirectory)
        << "the display directory " << NameAndPath(display, display_path)
        << " does not exist: quorl will stop with \"" << error_text::kPathNotFound
        << "\", and this run on DOORS.BBS; make the directory.\n";
  }
}

// A CR or LF inside a name: the door lists show it as a blank.
void WarnOfLineEndsInNames(const Board& board, Failures& failures) {
  for (int door = 1; door <= board.namedDoors; ++door) {
    const std::string_view name = board.doors[door].name;
    if (!HasLineEnd(name)) continue;
    failures.Add(RecorderFailure::kLineEndInName)
        << "the name of door " << door << " in " << kConfigurationFile << ", " << Quoted(name)
        << ", holds a line end (CR or LF) that does not end its line: the "
        << "door lists show it as a blank, and QUORL.STA keeps it; remove it from the "
        << "name.\n";
  }
}

// Every file the settings name is written into a directory that must exist.
void WarnOfMissingOutputDirectories(Host& host, const Settings& settings, Failures& failures) {
  const auto check = [&](std::string_view key, const std::string& path) {
    const std::string directory = DirectoryOf(path);
    if (host.Inspect(directory).kind == EntryInfo::kDirectory) return;
    failures.Add(RecorderFailure::kMissingOutputDirectory)
        << key << " = " << Quoted(path) << " in " << ShownPath(settings.path) << ": the directory "
        << Quoted(ShownPath(directory))
        << " does not exist: quorl will leave the file unwritten (the door still runs; exit "
        << "status 1), and quorlset will stop with \"" << error_text::kPathNotFound
        << "\" there; make the directory" << kCheckHint << ".\n";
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
    failures.Add(RecorderFailure::kMissingNames)
        << kConfigurationFile << " names only " << board.namedDoors << " of its " << doors
        << " doors: quorl will stop with \"" << error_text::kInputPastEnd
        << "\"; add a name line for every door, or lower the number of doors on line 3.\n";
  }

  const std::string drive_variable = DriveVariable(board.root);
  if (!drive_variable.empty()) {
    std::optional<std::string> drive = DriveRoot(host, drive_variable.back());
    if (!drive || drive->empty()) {
      failures.Add(RecorderFailure::kDriveVariable)
          << "the board root's drive " << drive_variable.back() << " has no directory, as "
          << drive_variable << " is not set: quorl will stop"
          << " with \"" << error_text::kPathNotFound << "\"; set " << drive_variable
          << " to the directory of drive " << drive_variable.back()
          << " in the environment the board starts quorl in.\n";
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
