#include "initialiser/setup_check.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/configuration.h"
#include "board/drop_file.h"
#include "board/error_sites.h"
#include "board/file_names.h"
#include "board/node_placeholder.h"
#include "board/quorl_notes.h"
#include "board/settings.h"
#include "board/settings_outputs.h"
#include "board/statistics.h"
#include "history/day_totals.h"
#include "history/door_uses.h"
#include "history/history_summary.h"
#include "history/log_text.h"
#include "history/log_writer.h"
#include "history/settings_check.h"
#include "history/suspect_door.h"
#include "initialiser/dry_run_host.h"
#include "initialiser/setup_warnings.h"
#include "recorder/pending_record.h"
#include "recorder/recorder_run.h"
#include "recorder/use_queue.h"
#include "util/byte_sink.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"
#include "util/files.h"
#include "util/operator_text.h"

namespace quorl {
namespace {

constexpr const char kPrefix[] = "quorlset --check: ";

// A path as a word of a shell command.
std::string Word(const std::string& path) {
  if (path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                             "/._-+:=@%,") == std::string::npos) {
    return path;
  }
  if (kPathSeparator == '\\') return "\"" + path + "\"";
  std::string word = "'";
  for (char c : path) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// A file the run writes, as the sysop knows it.
struct WrittenFile {
  std::string what;  // "the statistics QUORL.STA", "[[bulletin]] 2 ansi"
  std::string path;
  bool replacedOutput = false;  // a door list form or a bulletin's file
};

std::vector<WrittenFile> FilesOfTheRun(Host& host, const Settings& settings, const Board* board) {
  std::vector<WrittenFile> files = {
      {std::string("the statistics ") + kStatisticsFile, kStatisticsFile},
      {std::string("the pending record ") + kPendingFile, kPendingFile},
      {std::string("the queue's flag ") + kQueueFlagFile, kQueueFlagFile}};
  if (board != nullptr) {
    for (const char* name : {kDoorScreenPath, kRipListPath}) {
      try {
        const std::string_view shown(name);
        files.push_back({"the board's " + std::string(shown.substr(shown.find_last_of('\\') + 1)),
                         HostPath(host, board->root + name, site::kCreateForWriting)});
      } catch (const FatalError&) {
      }
    }
  }
  const std::vector<SettingsOutput> outputs = HistoryOutputsOf(settings);
  const auto key_at = [&](SettingPlace place) {
    for (const SettingsOutput& output : outputs) {
      if (output.place.line == place.line && output.place.column == place.column) {
        return output.key;
      }
    }
    return std::string("output");
  };
  for (const ListForm& list : settings.lists) {
    files.push_back({"[lists] " + std::string(DisplayFormName(list.form)), list.path, true});
  }
  if (settings.history) {
    files.push_back({"[history] file", LogPath(settings)});
    files.push_back({"[history] file's day totals", DayTotalsPath(LogPath(settings))});
  }
  for (size_t i = 0; i < settings.bulletins.size(); ++i) {
    for (const BulletinOutput& output : settings.bulletins[i].outputs) {
      files.push_back({"[[bulletin]] " + std::to_string(i + 1) + " " + key_at(output.place),
                       output.path, true});
    }
  }
  if (settings.web) files.push_back({"[web] html", settings.web->html});
  return files;
}

// "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// A file the board writes for each caller, as quorl reads it: every line
// one name, so that whichever line the form names the caller on, there is
// one.
std::string DropFileForTheCheck() {
  std::string bytes;
  for (int line = 0; line < 60; ++line) bytes += "1\r\n";
  return bytes;
}

class Checker {
 public:
  Checker(Host& host, const SetupCheckOptions& options)
      : host_(host), options_(options), dry_(host) {
    user_ = host.RunningUser();
    userName_ = user_ >= 0 ? host.UserName(user_) : std::string();
    if (options.dropFile) {
      dry_.env[kDropFileVariable] = WithNode(*options.dropFile, 1);
      dry_.env[kNodeVariable] = "1";
    }
  }

  std::vector<SetupFinding> Run() {
    Settings settings;
    try {
      CheckDropFileVariables(dry_);
      settings = ReadSettings(dry_);
    } catch (const FatalError& error) {
      Problem(TextAndDetail(error));
      return std::move(found_);
    }
    TextStore texts;
    std::optional<Board> board;
    try {
      board = ReadConfiguration(dry_, texts, NameLines::kOptional);
    } catch (const FatalError&) {
      // The run below stops on it and says why.
    }
    if (board) CheckDropFile(settings, *board);

    // A log that is not one quorl writes is left alone, and the run goes on.
    if (settings.history) {
      DryRunHost probe(host_);
      probe.env = dry_.env;
      try {
        AppendLinesToLog(probe, LogPath(settings),
                         SevenColumnLogLine({host_.Now(), 1, 1, "door", "caller"}));
      } catch (const FatalError& error) {
        if (!IsLogRefusal(error)) throw;
        Problem(TextAndDetail(error) + "; move it away, and quorl begins a new log (mv " +
                Word(LogPath(settings)) + " " + Word(LogPath(settings) + ".old") + ")");
        logRefused_ = true;
      }
    }

    LinesSink report;  // the run's lines for the operator, one a failure
    RunOutcome outcome = RunOutcome::kRecorded;
    try {
      outcome = RecordDoorUse(dry_, "1", settings, report);
    } catch (const FatalError& error) {
      Problem(TextAndDetail(error) +
              FixOfFile(error, FilesOfTheRun(dry_, settings, board ? &*board : nullptr)));
    }
    // quorlstat --bulletins replaces the web page each night.
    if (settings.web) {
      try {
        ReplaceFile(dry_, "[web] html", settings.web->html, [](TextWriter&) {});
      } catch (const FatalError& error) {
        Problem(TextAndDetail(error));
      }
    }
    const std::vector<WrittenFile> files = FilesOfTheRun(dry_, settings, board ? &*board : nullptr);
    TellRefusals(files);
    // A file of the settings that the run would not replace as it stands (a
    // read-only one, say): the run tells it only on standard error, and
    // stops at the first fatal error of its own, so each is opened here as
    // the run opens it.
    bool outputs_told = false;
    for (const WrittenFile& file : files) {
      if (!file.replacedOutput) continue;
      DryRunHost probe(host_);
      try {
        ReplacementFile opened(probe, file.what, file.path);
      } catch (const FatalError& error) {
        Problem(TextAndDetail(error) + FixOfFile(error, files));
        outputs_told = true;
      }
    }
    if (outcome == RunOutcome::kIncomplete && dry_.refusals().empty() && !logRefused_ &&
        !outputs_told) {
      // An output the run left unwritten for a reason of its own: its line.
      for (const std::string& line : report.lines()) Problem(line);
    }
    if (board) {
      for (const RecorderFailure& failure : RecorderFailures(host_, *board, settings)) {
        // The others are the run's own, told above.
        if (failure.kind == RecorderFailure::kLongDropFileNames) Problem(failure.text);
        if (failure.kind == RecorderFailure::kLineEndInName) Note(failure.text);
      }
      if (settings.history) NoteSuspectDoors(settings, *board);
    }
    if (user_ == 0) {
      const EntryInfo dir = host_.Inspect(".");
      const std::string owner = dir.owner > 0 ? host_.UserName(dir.owner) : std::string();
      if (!owner.empty()) {
        Note(
            "checked as root, who may write any file; the board runs quorl as its own user: "
            "sudo -u " +
            owner + " quorlset --check");
      }
    }
    return std::move(found_);
  }

 private:
  void Problem(std::string line) { Add(SetupFinding::Kind::kProblem, std::move(line)); }
  void Note(std::string line) { Add(SetupFinding::Kind::kNote, std::move(line)); }
  void Add(SetupFinding::Kind kind, std::string line) {
    // The hint to run this very check is left out.
    for (size_t at; (at = line.find(kCheckHint)) != std::string::npos;) {
      line.erase(at, std::string_view(kCheckHint).size());
    }
    while (line.ends_with('\n')) line.pop_back();
    if (told_.insert(line).second) found_.push_back({kind, std::move(line)});
  }

  std::string User() const { return userName_.empty() ? "this user" : "user " + userName_; }

  // What the files of the run in `path` (a directory, or a file when
  // `file`) are to the sysop: "[lists] ansi's directory 'TEXT'".
  std::string Named(const std::vector<WrittenFile>& files, const std::string& path, bool file) {
    std::vector<std::string> whats;
    const std::string key = dry_.Key(path);
    for (const WrittenFile& written : files) {
      if (dry_.Key(file ? written.path : DirectoryOf(written.path)) == key) {
        whats.push_back(written.what);
      }
    }
    const std::string shown = Quoted(ShownPath(path));
    if (file) return (whats.empty() ? "the file" : Listed(whats)) + " " + shown;
    if (whats.empty()) return "the directory " + shown;
    if (whats.size() == 1) return whats[0] + "'s directory " + shown;
    return "the directory " + shown + " of " + Listed(whats);
  }

  // How this user comes to change `path` (a directory, or a file), which
  // the system refused with `error`.
  std::string Fix(const std::string& path, bool file, int error) {
    const std::string word = Word(path);
    if (error == EROFS) {
      return "is on a file system mounted read-only: remount it read-write (sudo mount -o "
             "remount,rw \"$(findmnt -no TARGET -T " +
             word + ")\")";
    }
    if (error == ENOENT) {
      std::string existing = DirectoryOf(path);
      for (int up = 0; up < 64 && host_.Inspect(existing).kind == EntryInfo::kNone; ++up) {
        existing = DirectoryOf(existing);
      }
      if (kPathSeparator == '\\') return "does not exist: make it (mkdir " + word + ")";
      if (host_.CheckAccess(existing, Host::kMayWrite | Host::kMaySearch) == 0 ||
          userName_.empty()) {
        return "does not exist: make it (mkdir -p " + word + ")";
      }
      return "does not exist, and " + User() + " may not make it in " +
             Quoted(ShownPath(existing)) + ": sudo install -d -o " + userName_ + " " + word;
    }
    if (error == ENOTDIR) {
      return "is not a directory (a file of that name stands on its path): name a directory "
             "that exists";
    }
    const EntryInfo info = host_.Inspect(path);
    if (kPathSeparator == '\\') {
      return "is not writable by " + User() + (file ? ": attrib -r " + word : "");
    }
    if (info.owner >= 0 && info.owner == user_) {
      return "is not writable by " + User() + ", its owner: chmod u+w" + (file ? "" : "x") + " " +
             word;
    }
    const std::string owner = info.owner >= 0 ? host_.UserName(info.owner) : std::string();
    return "is not writable by " + User() +
           (owner.empty() ? "" : " (it belongs to user " + owner + ")") +
           (userName_.empty() ? ": let the board's user write it"
                              : ": sudo chown " + userName_ + " " + word);
  }

  // The command that fixes a file of the run that the run stopped on, as
  // it is now: one that may not be written or read, or a directory in its
  // place.
  std::string FixOfFile(const FatalError& error, const std::vector<WrittenFile>& files) {
    for (const WrittenFile& file : files) {
      if (error.detail().find(Quoted(ShownPath(file.path))) == std::string::npos &&
          error.detail().find(Quoted(file.path)) == std::string::npos) {
        continue;
      }
      const EntryInfo info = host_.Inspect(file.path);
      const std::string word = Word(file.path);
      if (kPathSeparator == '\\') {
        return info.kind == EntryInfo::kFile && (info.mode & 0222) == 0 ? "; attrib -r " + word
                                                                        : "";
      }
      const bool own = info.owner >= 0 && info.owner == user_;
      if (info.kind == EntryInfo::kDirectory) {
        return "; quorl keeps a file there: move the directory away (mv " + word + " " +
               Word(file.path + ".old") + ")";
      }
      if (info.kind == EntryInfo::kNone && file.path == kStatisticsFile) {
        return "; quorlset makes it (with every count at 0)";
      }
      if (info.kind != EntryInfo::kFile) return "";
      const bool read = host_.CheckAccess(file.path, Host::kMayRead) != 0;
      const bool write = (info.mode & 0222) == 0;
      if (!read && !write) return "";
      if (!own && !userName_.empty() && !write) return "; sudo chown " + userName_ + " " + word;
      return std::string("; ") + (own ? "" : "sudo ") + "chmod u+" + (read ? "r" : "") +
             (write ? "w" : "") + " " + word;
      return "";
    }
    return "";
  }

  void TellRefusals(const std::vector<WrittenFile>& files) {
    std::set<std::string> told;  // each directory or file once
    for (const Refusal& refusal : dry_.refusals()) {
      const bool file = refusal.step == Refusal::Step::kAppend;
      if (!told.insert(dry_.Key(refusal.path) + (file ? "" : "/")).second) continue;
      if (refusal.step == Refusal::Step::kRoom) {
        std::uint64_t free = 0;
        host_.FreeSpace(refusal.path, &free);
        Problem(Named(files, refusal.path, false) + " is on a full file system (" +
                std::to_string(free) +
                " bytes free, fewer than the run writes there): free "
                "room on it");
        continue;
      }
      Problem(Named(files, refusal.path, file) + " " + Fix(refusal.path, file, refusal.error));
    }
  }

  // The drop file the board writes for the next caller is taken as there,
  // where the run reads it, when it is not there yet; what can be known before a caller comes is its
  // directory. Some node's directory must exist, or be one that the board
  // makes at a node's first door.
  void CheckDropFile(const Settings& settings, const Board& board) {
    DropFileChoice chosen;
    try {
      chosen = ChooseDropFile(dry_, settings);
    } catch (const FatalError&) {
      return;  // the run tells it
    }
    std::string node1 = chosen.path;
    if (node1.empty()) {
      try {
        node1 = MapDrive(dry_, board.root + chosen.boardPath, site::kOpenForReading);
      } catch (const FatalError&) {
        return;  // the drive: the run tells it
      }
    }
    // One that is there (the last caller's) is read as the run reads it: a
    // board that writes it in another form than quorl reads fails the check
    // as it would fail the run.
    if (host_.Inspect(node1).kind != EntryInfo::kFile) dry_.Plant(node1, DropFileForTheCheck());

    // The drop file of each node: one path for all, a pattern, or the board's.
    const bool one = !options_.dropFile && host_.GetEnv(kDropFileVariable).has_value();
    const std::string pattern = options_.dropFile ? *options_.dropFile : settings.dropFile.path;
    std::vector<std::string> paths;
    if (one || (!pattern.empty() && !HasNodeField(pattern))) {
      paths.push_back(node1);
    } else {
      for (int node = 1; node <= kLastNode; ++node) {
        try {
          paths.push_back(pattern.empty() ? MapDrive(dry_, board.root + DropFilePath(node),
                                                     site::kOpenForReading)
                                          : WithNode(pattern, node));
        } catch (const FatalError&) {
          return;
        }
      }
    }
    for (const std::string& path : paths) {
      if (IsDirectory(host_, DirectoryOf(path))) return;
    }
    const std::string dir = DirectoryOf(paths.front());
    const bool per_node = pattern.empty() || HasNodeField(DirectoryOf(pattern)) ||
                          (one && LastPartOf(dir).find('1') != std::string_view::npos);
    if (per_node && paths.size() > 0 && IsDirectory(host_, DirectoryOf(dir))) {
      Note("node 1's drop file directory " + Quoted(ShownPath(dir)) +
           " is not there yet: a board that makes a node's directory at its first door "
           "(ENiGMA makes drop/node<N>) writes the drop file there then; if yours does not, "
           "name where it writes it ([dropfile] path, or quorlset --check --dropfile PATH)");
      return;
    }
    Problem("no node's drop file directory exists (node 1's drop file is " +
            Quoted(ShownPath(paths.front())) +
            "): quorl reads the drop file that the board writes there for each caller; set "
            "[dropfile] path in the settings to where the board writes it (or, when the door "
            "script passes it, check with quorlset --check --dropfile PATH)");
  }

  // A door whose last sessions through quorl look broken stops no quorl
  // run, but the sysop should see it before the callers do.
  void NoteSuspectDoors(const Settings& settings, const Board& board) {
    try {
      DoorUses uses(board, host_.Today());
      ReadHistory(host_, LogPath(settings), uses, 0);
      for (int door = 1; door < static_cast<int>(board.doors.size()); ++door) {
        if (const std::optional<std::string> reason = SuspectReason(uses.LastSessions(door))) {
          Note("door " + std::to_string(door) + " (" +
               ShownLogText(LogText(board.doors[door].name)) + ") looks broken: " + *reason +
               " (quorlstat shows its sessions)");
        }
      }
    } catch (const FatalError&) {
      // A log that cannot be read is told by the run.
    }
  }

  Host& host_;
  const SetupCheckOptions& options_;
  DryRunHost dry_;
  long user_ = -1;
  std::string userName_;
  bool logRefused_ = false;
  std::vector<SetupFinding> found_;
  std::set<std::string> told_;
};

}  // namespace

std::vector<SetupFinding> FindSetupProblems(Host& host, const SetupCheckOptions& options) {
  return Checker(host, options).Run();
}

bool CheckSetup(Host& host, ByteSink& out, const SetupCheckOptions& options) {
  int problems = 0;
  for (const SetupFinding& finding : FindSetupProblems(host, options)) {
    const bool note = finding.kind == SetupFinding::Kind::kNote;
    out.Append(kPrefix + std::string(note ? "note: " : "") + finding.line + "\n");
    if (!note) ++problems;
  }
  if (problems == 0) {
    out.Append(std::string(kPrefix) +
               "everything quorl needs is in place: the next quorl N will work\n");
  } else {
    out.Append(kPrefix + std::to_string(problems) + (problems == 1 ? " thing" : " things") +
               " to fix before quorl N will work\n");
  }
  out.Append(RecentNotesText(host, "quorlset --check"));  // what quorl has told the sysop lately
  return problems == 0;
}

}  // namespace quorl
