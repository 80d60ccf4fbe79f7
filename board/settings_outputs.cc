#include "board/settings_outputs.h"

#include <algorithm>
#include <optional>

#include "board/configuration.h"
#include "board/drop_file.h"
#include "board/error_sites.h"
#include "board/file_names.h"
#include "board/statistics.h"
#include "util/operator_text.h"
#include "util/path_key.h"

namespace quorl {
namespace {

// A file as far as it can be told apart from another: its spellings before
// and after links, and what is there.
struct Known {
  std::string what;  // how the operator is told of it
  std::string spelling;
  std::string target;  // spelling of what the links finally name
  EntryInfo info;
};

// What the run's check knows of the board: the working directory, asked once.
struct Checker {
  Host& host;
  std::string cwd;

  Known Identify(std::string what, const std::string& path) const {
    Known known{std::move(what), PathKey(cwd, path), {}, {}};
    std::string target_path;
    if (host.FollowLinks(path, &target_path, &known.info) != 0) target_path = path;
    known.target = PathKey(cwd, target_path);
    return known;
  }

  // The board's own files as far as they can be found. A name that HostPath
  // cannot map here is left out, and harmlessly: it is a name the system
  // refuses (no file has it), a drive without its variable (quorl knows no
  // file by it, and writes none), or a directory that is not there (no file
  // is there, and an output spelled the same cannot be written there either,
  // as no output makes a directory). Where the run writes that file itself,
  // that write stops it with this same error.
  void AddBoardFile(std::vector<Known>& files, std::string what, std::string_view name) const {
    try {
      files.push_back(Identify(std::move(what), HostPath(host, name, site::kOpenForReading)));
    } catch (const FatalError&) {
    }
  }
};

// By name, or as one regular file (a hard link, a name in another case).
bool Same(const Known& a, const Known& b) {
  if (a.spelling == b.spelling || a.target == b.target) return true;
  return a.info.identity && b.info.identity && *a.info.identity == *b.info.identity;
}

}  // namespace

std::vector<SettingsOutput> OutputsOf(const Settings& settings) {
  std::vector<SettingsOutput> outputs;
  for (const ListForm& list : settings.lists) {
    outputs.push_back({std::string(DisplayFormName(list.form)), list.path, list.place});
  }
  if (settings.history) {
    outputs.push_back({"[history] file", settings.history->file, settings.history->place});
  }
  return outputs;
}

void CheckSettingsOutputs(Host& host, const Settings& settings, const Board& board,
                          std::span<const SettingsOutput> more,
                          std::span<const KeptFile> kept) {
  std::vector<SettingsOutput> outputs = OutputsOf(settings);
  outputs.insert(outputs.end(), more.begin(), more.end());
  // In the file's order, so that a clash is told at the later of two lines.
  std::stable_sort(outputs.begin(), outputs.end(), [](const auto& a, const auto& b) {
    return std::pair(a.place.line, a.place.column) < std::pair(b.place.line, b.place.column);
  });
  if (outputs.empty()) return;

  const Checker check{host, host.WorkingDirectory()};
  std::vector<Known> own;  // what no output may be
  check.AddBoardFile(own, std::string("the board's ") + kConfigurationFile, kConfigurationFile);
  check.AddBoardFile(own, std::string("the statistics ") + kStatisticsFile, kStatisticsFile);
  check.AddBoardFile(own, "the board's DOORS.BBS", board.root + kDoorScreenPath);
  check.AddBoardFile(own, "the board's DOORS.RIP", board.root + kRipListPath);
  if (!settings.path.empty()) {
    own.push_back(check.Identify("the settings file itself", settings.path));
  }
  for (const KeptFile& file : kept) own.push_back(check.Identify(file.what, file.path));
  try {
    const DropFileChoice drop_file = ChooseDropFile(host, settings);
    if (!drop_file.path.empty()) {
      own.push_back(check.Identify("the drop file", drop_file.path));
    } else {
      check.AddBoardFile(own, "the drop file", board.root + drop_file.boardPath);
    }
  } catch (const FatalError&) {
    // Harmless: a choice that fails names no drop file to keep. quorl has
    // already stopped on this very error (its run chooses the drop file
    // before this check); quorlset and quorlstat read no drop file, and
    // quorlset --check tells the error itself.
  }

  std::vector<Known> written;
  for (const SettingsOutput& output : outputs) {
    const std::string what = output.key + " = " + Quoted(output.path);
    if (output.path.size() > kMaxOutputPathLength) {
      FailSetting(settings, output.place,
                  output.key + " is a path of " + std::to_string(output.path.size()) +
                      " characters, more than the " + std::to_string(kMaxOutputPathLength) +
                      " a path may have here");
    }
    Known known = check.Identify(what, output.path);
    if (known.info.kind == EntryInfo::kDirectory) {
      FailSetting(settings, output.place, what + " names a directory; name a file in it");
    }
    if (known.info.kind == EntryInfo::kOther) {
      FailSetting(settings, output.place,
                  what + " names no regular file (a device, a FIFO or a socket); name a file");
    }
    for (const Known& file : own) {
      if (Same(known, file)) {
        FailSetting(settings, output.place,
                    what + " names " + file.what +
                        ", which it would overwrite; name a file of "
                        "its own");
      }
    }
    for (const Known& file : written) {
      if (Same(known, file)) {
        FailSetting(settings, output.place,
                    what + " names the same file as " + file.what +
                        "; give each output a file "
                        "of its own");
      }
    }
    written.push_back(std::move(known));
  }
}

}  // namespace quorl
