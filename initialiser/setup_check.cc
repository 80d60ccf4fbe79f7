#include "initialiser/setup_check.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/configuration.h"
#include "board/drop_file.h"
#include "board/error_sites.h"
#include "board/file_names.h"
#include "board/quorl_notes.h"
#include "board/settings.h"
#include "board/settings_outputs.h"
#include "board/statistics.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "history/log_text.h"
#include "history/suspect_door.h"
#include "initialiser/setup_warnings.h"
#include "util/date_text.h"
#include "util/fatal_error.h"
#include "util/operator_text.h"

namespace quorl {
namespace {

constexpr const char kPrefix[] = "quorlset --check: ";

class Checker {
 public:
  Checker(Host& host, std::ostream& out) : host_(host), out_(out) {}

  void Problem(std::string line) {
    // The hint to run this very check is left out.
    for (size_t at; (at = line.find(kCheckHint)) != std::string::npos;) {
      line.erase(at, std::string_view(kCheckHint).size());
    }
    out_ << kPrefix << line << "\n";
    ++problems_;
  }

  // Runs a step of a program; its fatal error is a problem.
  template <typename Body>
  bool Step(const Body& step) {
    try {
      step();
      return true;
    } catch (const FatalError& error) {
      Problem(std::string(error.text()) + ": " +
              (error.detail().empty() ? "" : OnOneLine(error.detail())));
      return false;
    }
  }

  // A file or directory that quorl replaces or adds to: it must belong to
  // the quorl directory's owner, or be writable by everyone.
  void CheckOwner(const std::string& what, const std::string& path) {
    const EntryInfo info = host_.Inspect(path);
    if (info.kind == EntryInfo::kNone || info.owner < 0 || owner_ < 0) return;
    if (info.owner == owner_ || (info.mode & 0002) != 0) return;
    Problem(what + " " + Quoted(ShownPath(path)) + " belongs to user " +
            std::to_string(info.owner) + (info.owner == 0 ? " (root)" : "") +
            ", the quorl directory to user " + std::to_string(owner_) +
            ": quorl run as the board's user cannot write it; chown " + std::to_string(owner_) +
            " " + ShownPath(path) + " (or make the board's user own the quorl directory)");
  }

  bool Run() {
    const EntryInfo quorl_dir = host_.Inspect(".");
    owner_ = quorl_dir.owner;
    Settings settings;
    Step([&] { settings = ReadSettings(host_); });

    TextStore texts;
    std::optional<Board> board;
    if (!Step([&] { board = ReadConfiguration(host_, texts, NameLines::kOptional); })) {
      return Verdict();
    }
    std::ostringstream warnings;
    WarnOfRecorderFailures(host_, *board, settings, warnings);
    std::istringstream lines(warnings.str());
    for (std::string line; std::getline(lines, line);) {
      static constexpr std::string_view kWarning = "quorlset: warning: ";
      Problem(line.starts_with(kWarning) ? line.substr(kWarning.size()) : line);
    }
    Step([&] { CheckSettingsOutputs(host_, settings, *board); });
    const std::string today = DateText(host_.Today());
    Step([&] {
      Board loaded = *board;
      LoadStatistics(host_, texts, today, loaded);
    });
    CheckDropFiles(settings, *board);
    if (settings.history) NoteSuspectDoors(settings, *board);

    // What quorl replaces, and the directories its scratch files go to.
    CheckOwner("the quorl directory's", ".");
    CheckOwner("the statistics", kStatisticsFile);
    CheckOwner("the configuration", kConfigurationFile);
    for (const char* name : {kDisplayDirectory, kDoorScreenPath, kRipListPath}) {
      std::string path;
      try {
        path = HostPath(host_, board->root + name, site::kCreateForWriting);
      } catch (const FatalError&) {
        continue;  // told above
      }
      CheckOwner("the board's", path);
    }
    for (const SettingsOutput& output : OutputsOf(settings)) {
      CheckOwner(output.key + "'s directory", DirectoryOf(output.path));
      CheckOwner(output.key, output.path);
    }
    return Verdict();
  }

 private:
  // The drop file of each node: quorl reads it where the board writes it
  // when a caller opens a door, so before any caller comes only its
  // directory can be checked. Some node's directory must exist.
  void CheckDropFiles(const Settings& settings, const Board& board) {
    std::optional<DropFileChoice> chosen;
    if (!Step([&] { chosen = ChooseDropFile(host_, settings); })) return;
    // QUORL_DROPFILE names one file for every node.
    const bool one = host_.GetEnv(kDropFileVariable).has_value();
    std::string first;
    for (int node = 1; node <= kLastNode; ++node) {
      std::string path = one ? chosen->path : settings.dropFile.path;
      if (!one && !path.empty()) {
        const std::string number = std::to_string(node);
        for (size_t at = path.find("{node}"); at != std::string::npos; at = path.find("{node}")) {
          path.replace(at, 6, number);
        }
      } else if (!one) {
        try {
          path = MapDrive(host_, board.root + DropFilePath(node), site::kOpenForReading);
        } catch (const FatalError&) {
          return;  // the drive: told above
        }
      }
      if (first.empty()) first = path;
      if (IsDirectory(host_, DirectoryOf(path))) return;
      if (one) break;
    }
    Problem("no node's drop file directory exists (node 1's drop file is " +
            Quoted(ShownPath(first)) +
            "): quorl reads the drop file that the board writes there for each caller; set "
            "[dropfile] path in the settings to where the board writes it");
  }

  // A door whose last sessions through quorl look broken stops no quorl
  // run, but the sysop should see it before the callers do.
  void NoteSuspectDoors(const Settings& settings, const Board& board) {
    Step([&] {
      DoorUses uses(board, host_.Today());
      ReadHistory(host_, LogPath(settings), uses, 0);
      for (int door = 1; door < static_cast<int>(board.doors.size()); ++door) {
        if (const std::optional<std::string> reason = SuspectReason(uses.LastSessions(door))) {
          out_ << kPrefix << "note: door " << door << " ("
               << ShownLogText(LogText(board.doors[door].name)) << ") looks broken: " << *reason
               << " (quorlstat shows its sessions)\n";
        }
      }
    });
  }

  bool Verdict() {
    if (problems_ == 0) {
      out_ << kPrefix << "everything quorl needs is in place: the next quorl N will work\n";
    } else {
      out_ << kPrefix << problems_ << (problems_ == 1 ? " thing" : " things")
           << " to fix before quorl N will work\n";
    }
    return problems_ == 0;
  }

  Host& host_;
  std::ostream& out_;
  long owner_ = -1;
  int problems_ = 0;
};

}  // namespace

bool CheckSetup(Host& host, std::ostream& out) {
  const bool ready = Checker(host, out).Run();
  out << RecentNotesText(host, "quorlset --check");  // what quorl has told the sysop lately
  return ready;
}

}  // namespace quorl
