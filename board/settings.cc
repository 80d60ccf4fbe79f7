#include "board/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#define TOML_EXCEPTIONS 1
#include <toml++/toml.h>

#include "board/drop_file.h"
#include "board/error_sites.h"
#include "board/file_names.h"
#include "board/node_placeholder.h"
#include "util/files.h"
#include "util/utf8.h"

namespace quorl {
namespace {

// No settings file a sysop writes comes near this; a larger one is refused
// before it is read.
constexpr size_t kMaxSettingsSize = 1 << 20;

class SettingsReader {
 public:
  explicit SettingsReader(std::string_view path) : path_(path) {}

  [[noreturn]] void Fail(const toml::source_region& where, const std::string& what) const {
    std::string reason;
    if (where.begin.line != 0) {
      reason = "line " + std::to_string(where.begin.line) + ", column " +
               std::to_string(where.begin.column) + ": ";
    }
    throw FatalError(error_text::kIllegalFunctionCall, site::kReadSettings,
                     FileDetail(kSettingsFile, path_, reason + what + kCheckHint));
  }

  Settings Read(std::string_view text) {
    static constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());  // Notepad's
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
        text.find('\0') != std::string_view::npos) {
      Fail({}, "the file is saved as UTF-16 (or holds NUL bytes): save it as UTF-8");
    }
    // The TOML library reads a dotted key or table name part by part, each
    // part a call deeper; a deep enough one overflows the stack.
    RefuseDeepKeys(text);
    if (std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; })) {
      // The text's shape is read first with every character beyond ASCII
      // as an 'x' (lines and columns stay as they are), so that a text that
      // is no TOML is reported before the library meets such a character
      // where it cannot take one.
      std::string ascii;
      ascii.reserve(text.size());
      for (char c : text) {
        if (!IsUtf8Continuation(c)) ascii += (c & 0x80) != 0 ? 'x' : c;
      }
      try {
        (void)toml::parse(ascii, path_);
      } catch (const toml::parse_error& e) {
        FailUnreadable(e);
      }
      RefuseUnreadableCharacters(text);
    }
    toml::table root;
    try {
      root = toml::parse(text, path_);
    } catch (const toml::parse_error& e) {
      FailUnreadable(e);
    }
    Settings settings;
    settings.path = path_;
    for (auto&& [key, node] : root) {
      const std::string_view name = key.str();
      if (name == "lists") {
        ReadLists(Table(key, node), settings);
      } else if (name == "dropfile") {
        ReadDropFile(Table(key, node), settings);
      } else if (name == "history") {
        ReadHistory(Table(key, node), settings);
      } else if (name == "count") {
        ReadCount(Table(key, node), settings);
      } else if (name == "bulletin") {
        const toml::array* bulletins = node.as_array();
        if (bulletins == nullptr || !bulletins->is_array_of_tables()) {
          Fail(key.source(), "'bulletin' must be tables, written [[bulletin]]");
        }
        for (const toml::node& bulletin : *bulletins) {
          settings.bulletins.push_back(ReadBulletin(*bulletin.as_table()));
        }
      } else if (name == "web") {
        settings.web = ReadWeb(Table(key, node));
      } else if (name == "door") {
        ReadDoor(Table(key, node), settings);
      } else {
        Fail(key.source(), "unknown table or key '" + std::string(name) +
                               "' (known: [lists], [dropfile], [history], [count], [[bulletin]], "
                               "[web], [door])");
      }
    }
    if (settings.repeatSeconds > 0 && !settings.history) {
      // A repeat is known by the time of the caller's last use, which only
      // the log holds.
      const toml::source_position at{settings.repeatPlace.line, settings.repeatPlace.column};
      Fail({at, at, nullptr}, "'repeat' needs [history]: the log's times tell a repeat use");
    }
    return settings;
  }

 private:
  // The TOML library (3.3) breaks, instead of reporting an error, on some
  // characters beyond ASCII where it expects a key or blanks (U+00E9 in a key
  // name), and on U+FC06 to U+FEFE even in a comment. TOML allows no such
  // character outside quotes and comments anyway, and the board's code page
  // has none of U+FC06 to U+FEFE, so both are refused before it reads the
  // text.
  void RefuseUnreadableCharacters(std::string_view text) const {
    // The text has TOML's shape, so its quotes and comments are found as
    // the library finds them.
    WalkText(text, [&](size_t i, unsigned char byte, In in, toml::source_position at) {
      if (byte >= 0x80 && !IsUtf8Continuation(static_cast<char>(byte))) {
        const unsigned code = CodePointAt(text, i);
        if (in == In::kPlain || (code >= 0xFC06 && code <= 0xFEFE)) {
          char name[16];
          std::snprintf(name, sizeof name, "U+%04X", code);
          Fail({at, at, nullptr},
               std::string("the character ") + name +
                   (in == In::kPlain ? ", which only a quoted text or a comment may hold"
                                     : ", which these settings cannot hold"));
        }
      }
    });
  }

  // Outside quotes and comments, every "." of a dotted key or table name
  // and every "{" or "[" is a level deeper, until the "," or closing bracket
  // that ends it or the end of a line outside brackets. (A number's point
  // counts too; no value holds enough of them to matter.)
  void RefuseDeepKeys(std::string_view text) const {
    std::vector<int> open;  // the depth at each open bracket
    int depth = 0;
    WalkText(text, [&](size_t, unsigned char byte, In in, toml::source_position at) {
      if (byte == '\n' && open.empty() && in != In::kLongBasic && in != In::kLongLiteral) {
        depth = 0;
      }
      if (in != In::kPlain) return;
      if (byte == '.' || byte == '{' || byte == '[') {
        if (byte != '.') open.push_back(depth);
        if (++depth > kMaxKeyDepth) {
          Fail({at, at, nullptr},
               "keys or tables nested more than " + std::to_string(kMaxKeyDepth) + " deep");
        }
      } else if ((byte == '}' || byte == ']') && !open.empty()) {
        depth = open.back();
        open.pop_back();
      } else if (byte == ',' && !open.empty()) {
        depth = open.back() + 1;
      }
    });
  }

  enum class In { kPlain, kComment, kBasic, kLiteral, kLongBasic, kLongLiteral };

  // Calls `visit` with each byte of the text, where it stands and whether it
  // is in a quoted text or comment (the byte that opens or closes one is
  // plain), as the TOML library reads a text of TOML's shape.
  template <typename Visit>
  static void WalkText(std::string_view text, Visit&& visit) {
    In in = In::kPlain;
    toml::source_position at{1, 0};
    const auto starts = [&](size_t i, std::string_view what) {
      return text.substr(i, what.size()) == what;
    };
    for (size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (!IsUtf8Continuation(static_cast<char>(byte))) ++at.column;  // a character starts here
      visit(i, byte, in, at);
      switch (in) {
        case In::kPlain:
          if (byte == '#') {
            in = In::kComment;
          } else if (starts(i, "\"\"\"")) {
            in = In::kLongBasic;
            i += 2, at.column += 2;
          } else if (starts(i, "'''")) {
            in = In::kLongLiteral;
            i += 2, at.column += 2;
          } else if (byte == '"') {
            in = In::kBasic;
          } else if (byte == '\'') {
            in = In::kLiteral;
          }
          break;
        case In::kComment:
          if (byte == '\n') in = In::kPlain;
          break;
        case In::kBasic:
          if (byte == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
            ++i, ++at.column;
          } else if (byte == '"' || byte == '\n') {
            in = In::kPlain;
          }
          break;
        case In::kLiteral:
          if (byte == '\'' || byte == '\n') in = In::kPlain;
          break;
        case In::kLongBasic:
          if (byte == '\\' && i + 1 < text.size() && text[i + 1] != '\n') {
            ++i, ++at.column;
          } else if (starts(i, "\"\"\"")) {
            in = In::kPlain;
            i += 2, at.column += 2;
          }
          break;
        case In::kLongLiteral:
          if (starts(i, "'''")) {
            in = In::kPlain;
            i += 2, at.column += 2;
          }
          break;
      }
      if (byte == '\n') {
        ++at.line;
        at.column = 0;
      }
    }
  }

  [[noreturn]] void FailUnreadable(const toml::parse_error& e) const {
    std::string what = "not readable as TOML: " + std::string(e.description());
    if (what.find("escape sequence") != std::string::npos) {
      what +=
          "; write a Windows path in single quotes ('C:\\BBS\\TEXT'), where a backslash is "
          "itself";
    }
    Fail(e.source(), what);
  }

  // The code point of the UTF-8 sequence that starts at `i`, as far as the
  // bytes go (the TOML reader refuses a sequence that is not UTF-8). Not
  // DecodeUtf8At (util/utf8.h): this runs before that refusal, and names a
  // code point for bytes that are no UTF-8 too (an overlong form, a lead
  // byte without its continuations), as the settings' error has always said.
  static unsigned CodePointAt(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    unsigned code = lead & (0x7Fu >> length);
    for (int k = 1; k < length && i + k < text.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
    }
    return code;
  }

  const toml::table& Table(const toml::key& key, const toml::node& node) const {
    const toml::table* table = node.as_table();
    if (table == nullptr) Fail(key.source(), "'" + std::string(key.str()) + "' must be a table");
    return *table;
  }

  std::string String(const toml::key& key, const toml::node& node) const {
    const auto* value = node.as_string();
    if (value == nullptr) {
      Fail(node.source(), "'" + std::string(key.str()) + "' must be a string");
    }
    return value->get();
  }

  std::string Path(const toml::key& key, const toml::node& node) const {
    std::string path = String(key, node);
    if (path.empty()) Fail(node.source(), "'" + std::string(key.str()) + "' is an empty path");
    if (path.find('\0') != std::string::npos) {
      Fail(node.source(), "'" + std::string(key.str()) + "' holds a NUL character");
    }
    return path;
  }

  static SettingPlace Place(const toml::node& node) {
    return {node.source().begin.line, node.source().begin.column};
  }

  // quorl stops on a drop file path whose file name is of no form it knows;
  // so do the settings, wherever they are read. Its node fields stand for a
  // node number (node 1's name is the one tried).
  void RefuseUnknownDropFile(const toml::node& node, std::string_view path) const {
    const std::string first = WithNode(path, 1);
    if (!DropFileNamed(first.substr(first.find_last_of("/\\:") + 1))) {
      // Named as written: a field's ':' is no drive's.
      const std::string name(path.substr(path.find_last_of("/\\") + 1));
      Fail(node.source(), "the drop file path's file name '" + name +
                              "' is no drop file that quorl reads: it must be DOOR.SYS, "
                              "DOOR32.SYS, DORINFO<n>.DEF (or DORINFO.DEF) or CHAIN.TXT, in any "
                              "case");
    }
  }

  int Integer(const toml::key& key, const toml::node& node, int low, int high) const {
    const auto* value = node.as_integer();
    if (value == nullptr || value->get() < low || value->get() > high) {
      Fail(node.source(), "'" + std::string(key.str()) + "' must be a whole number from " +
                              std::to_string(low) + " to " + std::to_string(high));
    }
    return static_cast<int>(value->get());
  }

  bool Boolean(const toml::key& key, const toml::node& node) const {
    const auto* value = node.as_boolean();
    if (value == nullptr)
      Fail(node.source(), "'" + std::string(key.str()) + "' must be true or false");
    return value->get();
  }

  [[noreturn]] void Unknown(const toml::key& key, std::string_view table,
                            std::string_view known) const {
    Fail(key.source(), "unknown key '" + std::string(key.str()) + "' in [" + std::string(table) +
                           "] (known: " + std::string(known) + ")");
  }

  void ReadLists(const toml::table& table, Settings& settings) const {
    for (auto&& [key, node] : table) {
      if (key.str() == "pipe_clear") {
        settings.pipeClear = String(key, node);
      } else if (key.str() == "sauce") {
        const auto* sauce = node.as_boolean();
        if (sauce == nullptr) Fail(node.source(), "'sauce' must be true or false");
        settings.sauce = sauce->get();
      } else if (const auto form = DisplayFormNamed(key.str())) {
        settings.lists.push_back({*form, Path(key, node), Place(node)});
      } else {
        Unknown(key, "lists", "ansi, ascii, utf8, html, ctrl_a, pipe, pcboard, pipe_clear, sauce");
      }
    }
    std::sort(settings.lists.begin(), settings.lists.end(),
              [](const ListForm& a, const ListForm& b) { return a.form < b.form; });
  }

  void ReadDropFile(const toml::table& table, Settings& settings) const {
    for (auto&& [key, node] : table) {
      if (key.str() == "path") {
        settings.dropFile.path = Path(key, node);
        settings.dropFile.place = Place(node);
        RefuseUnknownDropFile(node, settings.dropFile.path);
      } else if (key.str() == "name") {
        const std::string name = String(key, node);
        if (name == "real") {
          settings.dropFile.name = CallerNameField::kReal;
        } else if (name == "alias") {
          settings.dropFile.name = CallerNameField::kAlias;
        } else {
          Fail(node.source(), "'name' must be 'real' or 'alias'");
        }
      } else {
        Unknown(key, "dropfile", "path, name");
      }
    }
  }

  void ReadHistory(const toml::table& table, Settings& settings) const {
    settings.history.emplace();
    settings.history->place = Place(table);
    for (auto&& [key, node] : table) {
      if (key.str() == "file") {
        settings.history->file = Path(key, node);
        settings.history->place = Place(node);
      } else {
        Unknown(key, "history", "file");
      }
    }
  }

  // [count] repeat: a whole number of seconds, minutes or hours ('90s',
  // '10m', '1h'), from 1 second to 24 hours.
  void ReadRepeat(const toml::key& key, const toml::node& node, Settings& settings) const {
    const std::string text = String(key, node);
    static constexpr long kMaxRepeat = 24 * 60 * 60;
    long seconds = 0;
    size_t digits = 0;
    while (digits < text.size() && digits < 6 && text[digits] >= '0' && text[digits] <= '9') {
      seconds = seconds * 10 + (text[digits++] - '0');
    }
    const std::string_view unit = std::string_view(text).substr(digits);
    const long scale = unit == "s" ? 1 : unit == "m" ? 60 : unit == "h" ? 3600 : 0;
    seconds *= scale;
    if (digits == 0 || scale == 0 || seconds < 1 || seconds > kMaxRepeat) {
      Fail(node.source(),
           "'repeat' must be a time such as '10m': a whole number and s, m or h, from 1s to 24h");
    }
    settings.repeatSeconds = seconds;
    settings.repeatPlace = Place(node);
  }

  void ReadCount(const toml::table& table, Settings& settings) const {
    for (auto&& [key, node] : table) {
      if (key.str() == "repeat") {
        ReadRepeat(key, node, settings);
        continue;
      }
      if (key.str() != "exclude") Unknown(key, "count", "exclude, repeat");
      const toml::array* names = node.as_array();
      if (names == nullptr) Fail(node.source(), "'exclude' must be a list of names");
      for (const toml::node& name : *names) {
        const auto* text = name.as_string();
        if (text == nullptr) Fail(name.source(), "'exclude' must be a list of names");
        settings.exclude.push_back(text->get());
      }
    }
  }

  WebSettings ReadWeb(const toml::table& table) const {
    WebSettings web;
    for (auto&& [key, node] : table) {
      if (key.str() == "html") {
        web.html = Path(key, node);
        web.place = Place(node);
      } else if (key.str() == "period") {
        const std::optional<Period> period = PeriodNamed(String(key, node));
        if (!period) {
          Fail(node.source(), "'period' must be one of " + std::string(kPeriodChoices));
        }
        web.period = *period;
      } else if (key.str() == "title") {
        web.title = String(key, node);
      } else if (key.str() == "per_day") {
        web.perDay = Boolean(key, node);
      } else {
        Unknown(key, "web", "html, period, title, per_day");
      }
    }
    if (web.html.empty()) Fail(table.source(), "[web] needs 'html', the page's path");
    return web;
  }

  // [door]: the statistics door's idle limit ('3m', '90s', '1h': 1 second to
  // 24 hours) and its character set.
  void ReadDoor(const toml::table& table, Settings& settings) const {
    for (auto&& [key, node] : table) {
      if (key.str() == "idle") {
        const std::string text = String(key, node);
        const std::optional<int> seconds = DurationSeconds(text);
        if (!seconds || *seconds < 1 || *seconds > 24 * 3600) {
          Fail(node.source(), "'idle' must be a time from '1s' to '24h', written as a number and "
                              "s, m or h ('3m')");
        }
        settings.door.idleSeconds = *seconds;
      } else if (key.str() == "utf8") {
        const auto* utf8 = node.as_boolean();
        if (utf8 == nullptr) Fail(node.source(), "'utf8' must be true or false");
        settings.door.utf8 = utf8->get();
      } else {
        Unknown(key, "door", "idle, utf8");
      }
    }
  }

  // "90s", "3m", "1h" in seconds; nothing for another text.
  static std::optional<int> DurationSeconds(std::string_view text) {
    if (text.size() < 2 || text.size() > 7) return std::nullopt;
    const char unit = text.back();
    const int scale = unit == 's' ? 1 : unit == 'm' ? 60 : unit == 'h' ? 3600 : 0;
    if (scale == 0) return std::nullopt;
    int number = 0;
    for (char c : text.substr(0, text.size() - 1)) {
      if (c < '0' || c > '9') return std::nullopt;
      number = number * 10 + (c - '0');
    }
    return number * scale;
  }

  Bulletin ReadBulletin(const toml::table& table) const {
    Bulletin bulletin;
    const toml::key* kind_key = nullptr;
    const toml::key* period_key = nullptr;
    const toml::key* top_key = nullptr;
    const toml::key* count_key = nullptr;
    const toml::key* door_key = nullptr;
    const toml::key* per_day_key = nullptr;
    bool titled = false;
    bool kind_given = false;
    for (auto&& [key, node] : table) {
      const std::string_view name = key.str();
      if (name == "title") {
        bulletin.title = String(key, node);
        titled = true;
      } else if (name == "kind") {
        const std::string kind = String(key, node);
        if (kind == "top") {
          bulletin.kind = Bulletin::Kind::kTop;
        } else if (kind == "recent") {
          bulletin.kind = Bulletin::Kind::kRecent;
        } else if (kind == "callers") {
          bulletin.kind = Bulletin::Kind::kCallers;
        } else {
          Fail(node.source(), "'kind' must be 'top', 'recent' or 'callers'");
        }
        kind_key = &key;
        kind_given = true;
      } else if (name == "period") {
        const std::optional<Period> period = PeriodNamed(String(key, node));
        if (!period) {
          Fail(node.source(), "'period' must be one of " + std::string(kPeriodChoices));
        }
        bulletin.period = *period;
        period_key = &key;
      } else if (name == "top") {
        bulletin.top = Integer(key, node, 1, 1000);
        top_key = &key;
      } else if (name == "count") {
        bulletin.count = Integer(key, node, 1, 1000);
        count_key = &key;
      } else if (name == "door") {
        bulletin.door = Integer(key, node, 1, 16383);
        bulletin.doorPlace = Place(node);
        door_key = &key;
      } else if (name == "per_day") {
        bulletin.perDay = Boolean(key, node);
        per_day_key = &key;
      } else if (name == "bbs") {
        bulletin.outputs.push_back(
            {BulletinOutput::Kind::kBoardCodes, {}, Path(key, node), Place(node)});
      } else if (name == "json") {
        bulletin.outputs.push_back({BulletinOutput::Kind::kJson, {}, Path(key, node), Place(node)});
      } else if (const auto form = DisplayFormNamed(name)) {
        bulletin.outputs.push_back(
            {BulletinOutput::Kind::kForm, *form, Path(key, node), Place(node)});
      } else {
        Unknown(key, "[bulletin]",
                "title, kind, period, top, count, door, per_day, bbs, json, ansi, ascii, utf8, "
                "html, ctrl_a, pipe, pcboard");
      }
    }
    if (!kind_given) {
      Fail(table.source(), "a [[bulletin]] needs a 'kind' ('top', 'recent' or 'callers')");
    }
    if (!titled) Fail(table.source(), "a [[bulletin]] needs a 'title'");
    if (bulletin.outputs.empty()) {
      Fail(table.source(),
           "a [[bulletin]] needs an output: bbs, json, ansi, ascii, utf8, html, ctrl_a, pipe or "
           "pcboard");
    }
    const bool top = bulletin.kind != Bulletin::Kind::kRecent;  // top or callers
    if (!top && period_key != nullptr) {
      Fail(period_key->source(), "'period' is for kind = 'top' or 'callers'");
    }
    if (!top && top_key != nullptr)
      Fail(top_key->source(), "'top' is for kind = 'top' or 'callers'");
    if (top && count_key != nullptr) Fail(count_key->source(), "'count' is for kind = 'recent'");
    if (bulletin.kind != Bulletin::Kind::kCallers && door_key != nullptr) {
      Fail(door_key->source(), "'door' is for kind = 'callers'");
    }
    if (bulletin.kind != Bulletin::Kind::kTop && per_day_key != nullptr) {
      Fail(per_day_key->source(), "'per_day' is for kind = 'top'");
    }
    (void)kind_key;
    return bulletin;
  }

  std::string path_;
};

}  // namespace

void FailSetting(const Settings& settings, SettingPlace place, std::string_view what) {
  std::string reason;
  if (place.line != 0) {
    reason =
        "line " + std::to_string(place.line) + ", column " + std::to_string(place.column) + ": ";
  }
  throw FatalError(
      error_text::kIllegalFunctionCall, site::kReadSettings,
      FileDetail(kSettingsFile, settings.path, reason + std::string(what) + kCheckHint));
}

Settings ParseSettings(std::string_view text, std::string_view path) {
  return SettingsReader(path).Read(text);
}

SettingsRead ReadSettingsOrError(Host& host) {
  std::string path = kSettingsFile;
  std::string text;
  size_t size = 0;
  int err = ReadFileAtMost(host, path, kMaxSettingsSize, &text, &size);
  if (err == ENOENT) {
    // Found in any case, as the board's own files are: one look at the
    // working directory, and none more when no spelling of it is there.
    path = EntryIgnoringCase(host, ".", kSettingsFile);
    if (path.empty()) return {};
    err = ReadFileAtMost(host, path, kMaxSettingsSize, &text, &size);
    if (err == ENOENT) return {};
  }
  if (err == EFBIG) return {{}, TooLargeError(kSettingsFile, path, size, kMaxSettingsSize)};
  if (err != 0) FailToRead(host, err, kSettingsFile, path);
  try {
    return {ParseSettings(text, path), std::nullopt};
  } catch (const FatalError& error) {  // only ever the contents found wrong
    return {{}, error};
  }
}

Settings ReadSettings(Host& host) {
  SettingsRead read = ReadSettingsOrError(host);
  if (read.inError) throw *read.inError;
  return std::move(read.settings);
}

}  // namespace quorl
