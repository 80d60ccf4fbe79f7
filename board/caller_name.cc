#include "board/caller_name.h"

#include <algorithm>

#include "board/board_files.h"
#include "util/ascii.h"

namespace quorl {

std::string ShownCallerName(std::string name) {
  if (name.size() > kCallerNameLength) name.resize(kCallerNameLength);
  ReplaceUnsafeBytes(name);
  return name;
}

namespace {

// Where a form keeps the caller's name (one line, or two joined by a blank)
// and its node number (0 for a form without one).
struct CallerLines {
  int first;
  int second = 0;
  int node = 0;
};

CallerLines LinesOf(DropFileForm form, CallerNameField field) {
  const bool real = field == CallerNameField::kReal;
  switch (form) {
    case DropFileForm::kDoorSys:
      return {real ? 10 : 36, 0, 4};
    case DropFileForm::kDoor32Sys:
      return {real ? 6 : 7, 0, 11};
    case DropFileForm::kDorinfo:
      return {7, 8, 0};
    case DropFileForm::kChainTxt:
      return {real ? 3 : 2, 0, 0};
  }
  return {10};
}

// The most bytes the first `lines` lines can take: a longer line fails anyway.
constexpr size_t MostBytes(int lines) {
  return static_cast<size_t>(lines) * (kMaxTextLength + 2) + 1;
}

// The bytes of a drop file of another board with every line ended by CR
// alone, so that the text reader ends lines at CR LF, at LF and at a lone CR
// alike: boards on Linux end lines in LF, and WWIV's CHAIN.TXT ends all but
// one so. DOOR.SYS, the board's own, is read by the board's rules.
std::string AnyLineEnds(const std::string& bytes) {
  std::string ended;
  ended.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      if (i == 0 || bytes[i - 1] != '\r') ended += '\r';
    } else {
      ended += bytes[i];
    }
  }
  return ended;
}

// Whether `bytes` hold the first `count` lines, the last ended before the end.
// A line too long to read fails as the drop file's (`name` and `path`).
bool HoldsLines(const std::string& bytes, int count, const std::string& name,
                const std::string& path) {
  TextReader reader(bytes, name, path);
  for (int line = 1; line <= count; ++line) {
    if (!reader.NextLine()) return false;
  }
  return !reader.AtEnd();
}

// A node line's number: digits, blanks around them allowed; nothing else.
std::optional<int> NodeOnLine(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  line = line.substr(first, line.find_last_not_of(' ') + 1 - first);
  const std::optional<long long> node = WholeDigits(line, 5);
  return node && *node > 0 ? std::optional<int>(static_cast<int>(*node)) : std::nullopt;
}

// The drop file's bytes as far as its first `last_line` lines go (its lines
// ended as the text reader reads them), and its name and path for errors.
struct DropFileHead {
  std::string bytes, name, path;
};
DropFileHead ReadDropFileHead(Host& host, const std::string& board_root,
                              const DropFileChoice& drop_file, int last_line) {
  // The drop file is read a piece at a time only as far as the lines it is
  // read for: the rest of it is the board's business, however large it is.
  std::string name = drop_file.path;
  std::string path = drop_file.path;
  std::unique_ptr<ReadableFile> file;
  if (drop_file.path.empty()) {
    name = board_root + drop_file.boardPath;
    file = OpenBoardFileToRead(host, name, &path);
  } else if (int err = host.OpenFile(path, &file)) {
    FailToRead(host, err, name, path);
  }
  const size_t most_bytes = MostBytes(last_line);
  const bool any_line_ends = drop_file.form != DropFileForm::kDoorSys;
  // The first piece is as large as the file (and one byte to see its end),
  // so that a small drop file costs no 64 KB of zeroed room.
  size_t piece = std::clamp<size_t>(file->Size() + 1, 4096, 65536);
  std::string bytes;
  for (;;) {
    const size_t old_size = bytes.size();
    bytes.resize(std::min(old_size + piece, most_bytes));
    piece = 65536;
    size_t got = 0;
    if (int err = file->Read(bytes.data() + old_size, bytes.size() - old_size, &got)) {
      FailToRead(host, err, name, path);
    }
    bytes.resize(old_size + got);
    if (got == 0 || bytes.size() == most_bytes ||
        HoldsLines(any_line_ends ? AnyLineEnds(bytes) : bytes, last_line, name, path)) {
      break;
    }
  }
  if (any_line_ends) bytes = AnyLineEnds(bytes);
  return {std::move(bytes), std::move(name), std::move(path)};
}

}  // namespace

DropFileCaller ReadCaller(Host& host, const std::string& board_root,
                          const DropFileChoice& drop_file) {
  const CallerLines lines = LinesOf(drop_file.form, drop_file.field);
  const int name_end = std::max(lines.first, lines.second);
  const int node_line = drop_file.node ? 0 : lines.node;
  const int last_line = std::max(name_end, node_line);
  DropFileHead head = ReadDropFileHead(host, board_root, drop_file, last_line);
  TextReader reader(std::move(head.bytes), head.name, head.path);
  DropFileCaller caller{"", drop_file.node};
  std::string caller_name;
  for (int line = 1; line <= name_end; ++line) {
    const std::string_view text = reader.ReadLine();
    if (line == lines.first) caller_name = text;
    if (line == lines.second && !text.empty()) (caller_name += ' ') += text;
    if (line == node_line) caller.node = NodeOnLine(text);
  }
  // A node line past the name is read only when it is there.
  for (int line = name_end + 1; line <= node_line; ++line) {
    const std::optional<std::string_view> text = reader.NextLine();
    if (!text) break;
    if (line == node_line) caller.node = NodeOnLine(*text);
  }
  caller.name = ShownCallerName(std::move(caller_name));
  return caller;
}

namespace {

// Where a form keeps what a door reads beside the name: the caller's
// graphics, the time left, and DOOR32.SYS's comm type and handle (0: none).
struct DoorLines {
  int graphics = 0;
  int minutes = 0;
  bool seconds = false;  // the time line counts seconds (CHAIN.TXT)
  int commType = 0;
  int handle = 0;
};

DoorLines DoorLinesOf(DropFileForm form) {
  switch (form) {
    case DropFileForm::kDoorSys:  // 19: minutes left; 20: GR, NG or 7E
      return {20, 19};
    case DropFileForm::kDoor32Sys:  // 1: comm type; 2: handle; 9: minutes; 10: emulation
      return {10, 9, false, 1, 2};
    case DropFileForm::kDorinfo:  // 10: graphics 0 or 1 (2 Avatar); 12: minutes left
      return {10, 12};
    case DropFileForm::kChainTxt:  // 14: ANSI 1 or 0; 16: seconds left
      return {14, 16, true};
  }
  return {};
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// A whole number of at most 18 digits (a fraction after a point dropped).
std::optional<std::uint64_t> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  text = text.substr(0, text.find('.'));
  if (text.empty() || text.size() > 18 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::uint64_t number = 0;
  for (char c : text) number = number * 10 + static_cast<std::uint64_t>(c - '0');
  return number;
}

DoorGraphics GraphicsOnLine(DropFileForm form, std::string_view line) {
  line = Trimmed(line);
  if (form == DropFileForm::kDoorSys) {
    if (line == "GR" || line == "gr") return DoorGraphics::kAnsi;
    if (line == "NG" || line == "ng" || line == "7E" || line == "7e") return DoorGraphics::kNone;
    return DoorGraphics::kUnknown;
  }
  const std::optional<std::uint64_t> number = WholeNumber(line);
  if (!number) return DoorGraphics::kUnknown;
  return *number == 0 ? DoorGraphics::kNone : DoorGraphics::kAnsi;
}

}  // namespace

DoorCaller ReadDoorCaller(Host& host, const std::string& board_root,
                          const DropFileChoice& drop_file) {
  const CallerLines lines = LinesOf(drop_file.form, drop_file.field);
  const DoorLines door = DoorLinesOf(drop_file.form);
  const int last_line = std::max({lines.first, lines.second, drop_file.node ? 0 : lines.node,
                                  door.graphics, door.minutes, door.handle});
  DropFileHead head = ReadDropFileHead(host, board_root, drop_file, last_line);
  DoorCaller caller;
  {
    // The name and node as ReadCaller reads them, from the same bytes.
    TextReader reader(head.bytes, head.name, head.path);
    const int name_end = std::max(lines.first, lines.second);
    std::string caller_name;
    caller.caller.node = drop_file.node;
    for (int line = 1; line <= name_end; ++line) {
      const std::string_view text = reader.ReadLine();
      if (line == lines.first) caller_name = text;
      if (line == lines.second && !text.empty()) (caller_name += ' ') += text;
      if (!drop_file.node && line == lines.node) caller.caller.node = NodeOnLine(text);
    }
    caller.caller.name = ShownCallerName(std::move(caller_name));
  }
  TextReader reader(std::move(head.bytes), head.name, head.path);
  std::optional<std::uint64_t> comm_type, handle;
  for (int line = 1; line <= last_line; ++line) {
    const std::optional<std::string_view> text = reader.NextLine();
    if (!text) break;
    if (!drop_file.node && line == lines.node && line > std::max(lines.first, lines.second)) {
      caller.caller.node = NodeOnLine(*text);
    }
    if (line == door.graphics) caller.graphics = GraphicsOnLine(drop_file.form, *text);
    if (line == door.minutes) {
      if (const std::optional<std::uint64_t> left = WholeNumber(*text)) {
        const std::uint64_t minutes = door.seconds ? *left / 60 : *left;
        caller.minutesLeft = static_cast<int>(std::min<std::uint64_t>(minutes, 1 << 20));
      }
    }
    if (line == door.commType) comm_type = WholeNumber(*text);
    if (line == door.handle) handle = WholeNumber(*text);
  }
  if (comm_type == 2u && handle) caller.socket = handle;
  return caller;
}

}  // namespace quorl
