#include "viewer/display_file.h"

#include <cctype>
#include <cstddef>

#include "board/door_list.h"

namespace quorlview {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A colour code "@BF@" at the start of `rest`.
std::optional<Colour> ColourCodeAt(std::string_view rest) {
  if (rest.size() < 4 || rest[0] != '@' || rest[3] != '@') return std::nullopt;
  int background = HexDigit(rest[1]);
  int foreground = HexDigit(rest[2]);
  if (background < 0 || foreground < 0) return std::nullopt;
  return Colour{background, foreground};
}

// A door number marker at the start of `rest`: 0x14, a digit count n (1 or
// 2), n digits, then the same n digits again. Returns n, or 0 if there is none.
std::size_t NumberMarkerAt(std::string_view rest) {
  if (rest.size() < 2 || rest[0] != quorl::kRipMarker) return 0;
  if (rest[1] != '1' && rest[1] != '2') return 0;
  const auto n = static_cast<std::size_t>(rest[1] - '0');
  if (rest.size() < 2 + 2 * n) return 0;
  std::string_view first = rest.substr(2, n);
  std::string_view second = rest.substr(2 + n, n);
  for (char c : first) {
    if (!IsDigit(c)) return 0;
  }
  return first == second ? n : 0;
}

class ScreenBuilder {
 public:
  void SetColour(Colour colour) { colour_ = colour; }

  void AddText(std::string_view text) {
    std::vector<Segment>& segments = line_.segments;
    if (segments.empty() || segments.back().kind != Segment::Kind::kText ||
        segments.back().colour != colour_) {
      segments.push_back({Segment::Kind::kText, colour_, ""});
    }
    segments.back().text.append(text);
  }

  void ClearScreen() { line_.segments.push_back({Segment::Kind::kClearScreen, std::nullopt, ""}); }

  void EndLine() {
    screen_.lines.push_back(std::move(line_));
    line_ = Line{};
  }

  Screen Finish() {
    if (!line_.segments.empty()) {
      line_.endsWithBreak = false;
      EndLine();
    }
    return std::move(screen_);
  }

 private:
  Screen screen_;
  Line line_;
  std::optional<Colour> colour_;
};

}  // namespace

bool IsRipFile(std::string_view bytes) {
  return bytes.starts_with("!|");
}

Screen ParseDisplayFile(std::string_view bytes) {
  // DOS's end-of-file mark ends the screen; a SAUCE record may follow it.
  bytes = bytes.substr(0, bytes.find('\x1a'));
  const bool rip = IsRipFile(bytes);
  if (rip) {
    std::size_t end = bytes.find('\n');
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }

  ScreenBuilder builder;
  bool in_marker = false;  // between a door number marker and its closing 0x14
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::string_view rest = bytes.substr(i);
    const char c = rest[0];
    if (c == '\n' || rest.starts_with("\r\n")) {
      builder.EndLine();
      in_marker = false;
      i += c == '\n' ? 1 : 2;
    } else if (c == '\r') {
      ++i;
    } else if (std::optional<Colour> colour = ColourCodeAt(rest)) {
      builder.SetColour(*colour);
      i += 4;
    } else if (rest.starts_with("@CLS@")) {
      builder.ClearScreen();
      i += 5;
    } else if (rip && c == quorl::kRipMarker) {
      // The menu shows only the second copy of the digits; a 0x14 that
      // closes a marker, or opens none, is not shown at all.
      std::size_t digits = in_marker ? 0 : NumberMarkerAt(rest);
      if (digits > 0) {
        builder.AddText(rest.substr(2 + digits, digits));
        i += 2 + 2 * digits;
        in_marker = true;
      } else {
        ++i;
        in_marker = false;
      }
    } else {
      builder.AddText(rest.substr(0, 1));
      ++i;
    }
  }
  return builder.Finish();
}

std::string ScreenTitle(const Screen& screen) {
  for (const Line& line : screen.lines) {
    std::string title;
    bool has_word = false;
    for (const Segment& segment : line.segments) {
      for (char c : segment.text) {
        const bool printable = c > ' ' && c < '\x7f';
        has_word = has_word || std::isalnum(static_cast<unsigned char>(c));
        if (printable) {
          title.push_back(c);
        } else if (!title.empty() && title.back() != ' ') {
          title.push_back(' ');
        }
      }
    }
    if (has_word) {
      if (title.back() == ' ') title.pop_back();
      return title;
    }
  }
  return "";
}

}  // namespace quorlview
