// The optional settings file, quorl.toml beside QUORL.CFG: more forms of the
// door list, the drop file to read, the history log, callers not counted and
// bulletins. Without the file every setting has the value that keeps the
// programs' behaviour as it was before settings existed.
#ifndef QUORL_BOARD_SETTINGS_H_
#define QUORL_BOARD_SETTINGS_H_

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "display/display_form.h"
#include "host/host.h"

namespace quorl {

inline constexpr const char kSettingsFile[] = "quorl.toml";

// Which of the drop file's names is the caller's.
enum class CallerNameField { kReal, kAlias };

// A door list form and where it goes. Paths in the settings are the system's
// own (absolute, or relative to the working directory), used as written.
struct ListForm {
  DisplayForm form;
  std::string path;
};

struct DropFileSettings {
  // The drop file's path with "{node}" standing for the node number, or
  // empty for the board's own path.
  std::string path;
  CallerNameField name = CallerNameField::kReal;
};

struct HistorySettings {
  std::string file = "QUORL.LOG";
};

// The days a report or bulletin counts, ending with the day it is made for.
enum class Period { kToday, kSevenDays, kThirtyDays, kMonth, kYear, kAll };
inline constexpr std::array<std::string_view, 6> kPeriodNames = {"today", "7d",   "30d",
                                                                 "month", "year", "all"};

struct BulletinOutput {
  enum class Kind { kBoardCodes, kForm, kJson } kind;
  DisplayForm form = DisplayForm::kAnsi;  // for kForm
  std::string path;
};

struct Bulletin {
  enum class Kind { kTop, kRecent, kCallers } kind = Kind::kTop;
  std::string title;             // as written in the settings (UTF-8)
  Period period = Period::kAll;  // kTop, kCallers
  int top = 10;                  // kTop, kCallers: rows at most
  int count = 10;                // kRecent: plays shown
  std::vector<BulletinOutput> outputs;
  int door = 0;  // kCallers: the door counted, 0 for all
};

struct Settings {
  // Where the settings were read from; empty when there is no settings file.
  std::string path;
  std::vector<ListForm> lists;
  std::string pipeClear = "\x0c";
  DropFileSettings dropFile;
  std::optional<HistorySettings> history;
  // Callers whose uses are neither counted nor logged, as written.
  std::vector<std::string> exclude;
  std::vector<Bulletin> bulletins;
};

// The settings from quorl.toml in the working directory (its name matched in
// any case); the defaults when there is none. A file that cannot be read is
// the usual file error; one whose contents are wrong (not TOML, an unknown
// table or key, a value of the wrong type or range, an empty path, a
// bulletin without an output) is "Illegal function call", the detail naming
// the file, the line and column, and what is wrong.
Settings ReadSettings(Host& host);

// The same rules on a text already read; `path` names it in errors.
Settings ParseSettings(std::string_view text, std::string_view path);

}  // namespace quorl

#endif  // QUORL_BOARD_SETTINGS_H_
