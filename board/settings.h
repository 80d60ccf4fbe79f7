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
#include "util/fatal_error.h"
#include "util/period.h"

namespace quorl {

inline constexpr const char kSettingsFile[] = "quorl.toml";

// Where a value stands in the settings file, for the operator's detail of
// a setting that turns out wrong after the file was read (line 0: unknown).
struct SettingPlace {
  unsigned line = 0;
  unsigned column = 0;
};

// Which of the drop file's names is the caller's.
enum class CallerNameField { kReal, kAlias };

// A door list form and where it goes. Paths in the settings are the system's
// own (absolute, or relative to the working directory), used as written.
struct ListForm {
  DisplayForm form;
  std::string path;
  SettingPlace place = {};
};

struct DropFileSettings {
  // The drop file's path with "{node}" standing for the node number, or
  // empty for the board's own path.
  std::string path;
  CallerNameField name = CallerNameField::kReal;
  SettingPlace place = {};
};

struct HistorySettings {
  std::string file = "QUORL.LOG";
  SettingPlace place = {};  // of 'file', or of [history] for the default
};

struct BulletinOutput {
  enum class Kind { kBoardCodes, kForm, kJson } kind;
  DisplayForm form = DisplayForm::kAnsi;  // for kForm
  std::string path;
  SettingPlace place = {};
};

struct Bulletin {
  enum class Kind { kTop, kRecent, kCallers } kind = Kind::kTop;
  std::string title;             // as written in the settings (UTF-8)
  Period period = Period::kAll;  // kTop, kCallers
  int top = 10;                  // kTop, kCallers: rows at most
  int count = 10;                // kRecent: plays shown
  std::vector<BulletinOutput> outputs;
  int door = 0;  // kCallers: the door counted, 0 for all
  SettingPlace doorPlace = {};  // of 'door'
  bool perDay = false;          // kTop: a column of the uses per day (per_day)
};

// The doors' statistics as a web page, rewritten with the bulletins by
// quorlstat --bulletins ([web]).
struct WebSettings {
  std::string html;  // the page's path
  Period period = Period::kAll;
  std::string title;  // as written in the settings (UTF-8); empty for the page's own
  SettingPlace place = {};  // of 'html'
  bool perDay = false;      // the doors' uses per day in their table (per_day)
};

// The statistics door, quorldoor ([door]).
struct DoorSettings {
  // The door ends when the caller presses no key for so long.
  int idleSeconds = 180;
  // The screens in UTF-8 rather than code page 437.
  bool utf8 = false;
};

struct Settings {
  // Where the settings were read from; empty when there is no settings file.
  std::string path;
  std::vector<ListForm> lists;
  std::string pipeClear = kDefaultPipeClear;
  // Whether the ansi form ends with the 0x1A byte and SAUCE ([lists] sauce).
  bool sauce = true;
  DropFileSettings dropFile;
  std::optional<HistorySettings> history;
  // Callers whose uses are neither counted nor logged, as written.
  std::vector<std::string> exclude;
  // [count] repeat: a caller's use of a door within this many seconds of
  // their last counted use of it is a repeat, neither counted nor logged
  // as a use (0: every use counts). Needs [history].
  long repeatSeconds = 0;
  SettingPlace repeatPlace = {};
  std::vector<Bulletin> bulletins;
  std::optional<WebSettings> web;
  DoorSettings door;
};

// The settings from quorl.toml in the working directory (its name matched in
// any case); the defaults when there is none. A file that cannot be read is
// the usual file error; one whose contents are wrong (not TOML, an unknown
// table or key, a value of the wrong type or range, an empty path, a
// bulletin without an output, a drop file path whose file name is no drop
// file quorl reads, keys nested deeper than kMaxKeyDepth) is "Illegal
// function call", the detail naming the file, the line and column, and what
// is wrong. A UTF-8 byte-order mark is passed over; a file saved as UTF-16
// is refused, saying to save it as UTF-8.
Settings ReadSettings(Host& host);

// ReadSettings with a file in error handed back rather than thrown: the
// settings, or the "Illegal function call" of a file too large to be one or
// whose contents are wrong, as ReadSettings stops with it. A file that
// cannot be read is still thrown, as ReadSettings throws it.
struct SettingsRead {
  Settings settings;
  std::optional<FatalError> inError;
};
SettingsRead ReadSettingsOrError(Host& host);

// The deepest a key may be nested: the parts of a dotted key or table name
// and the inline tables and arrays around it, together.
inline constexpr int kMaxKeyDepth = 256;

// The "Illegal function call" of a setting found wrong at `place`.
[[noreturn]] void FailSetting(const Settings& settings, SettingPlace place, std::string_view what);

// What every message about the settings ends with.
inline constexpr const char kCheckHint[] = " (quorlset --check checks the whole set-up)";

// The same rules on a text already read; `path` names it in errors.
Settings ParseSettings(std::string_view text, std::string_view path);

}  // namespace quorl

#endif  // QUORL_BOARD_SETTINGS_H_
