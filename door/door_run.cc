#include "door/door_run.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>

#include "board/caller_name.h"
#include "board/door_table.h"
#include "board/drop_file.h"
#include "board/error_sites.h"
#include "board/settings.h"
#include "display/utf8_writer.h"
#include "display/ans_file_writer.h"
#include "door/ascii_frame_writer.h"
#include "door/door_figures.h"
#include "door/door_options.h"
#include "door/door_screens.h"
#include "door/keys.h"
#include "door/read_only_host.h"
#include "history/log_text.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"

namespace quorl {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the bytes of one key's sequence may be apart: an ESC with nothing
// after it within this is the ESC key.
constexpr milliseconds kSequenceWait{60};

// The caller is gone: the run ends at once.
struct CallerGone {};

// The caller's screen as a sink of bytes.
class LinkSink final : public ByteSink {
 public:
  explicit LinkSink(Host::CallerLink& link) : link_(link) {}
  void Append(std::string_view bytes) override {
    if (link_.Write(bytes) != 0) throw CallerGone{};
  }

 private:
  Host::CallerLink& link_;
};

enum class Form { kAnsi, kUtf8, kAscii };

std::unique_ptr<DisplayWriter> ScreenWriter(Form form, ByteSink& sink) {
  switch (form) {
    case Form::kAscii: return std::make_unique<AsciiFrameWriter>(sink);
    case Form::kUtf8: return std::make_unique<Utf8Writer>(sink);
    case Form::kAnsi: break;
  }
  return std::make_unique<AnsFileWriter>(sink, "", "", "", false);
}

DropFileChoice ChoiceOf(const std::string& path, const Settings& settings) {
  DropFileChoice choice;
  choice.path = path;
  choice.field = settings.dropFile.name;
  const std::string_view name = std::string_view(path).substr(path.find_last_of("/\\:") + 1);
  if (const std::optional<NamedDropFile> named = DropFileNamed(name)) {
    choice.form = named->form;
    choice.node = named->node;
  }
  return choice;
}

// What a key does to the view; false for a key that changes nothing (not
// drawn again) and `*leave` for the caller's leaving.
bool Apply(const Key& key, View& view, int pages, int last_door, bool* leave) {
  const auto show = [&](Screen screen) {
    view.screen = screen;
    view.page = 0;
    view.typed.clear();
    view.lastPlays = false;
    return true;
  };
  const auto period = [&](int step) {
    view.period = static_cast<Period>((static_cast<int>(view.period) + step + kPeriods) % kPeriods);
    view.page = 0;
    return view.screen != Screen::kDoors && view.screen != Screen::kRecent &&
           view.screen != Screen::kHelp;
  };
  const auto page = [&](int to) {
    to = std::clamp(to, 0, pages - 1);
    if (to == view.page) return false;
    view.page = to;
    return true;
  };
  switch (key.kind) {
    case KeyKind::kEscape:
      if (view.screen == Screen::kHelp) return show(view.back);
      *leave = true;
      return false;
    case KeyKind::kEnter: {
      if (view.typed.empty()) return false;
      const int door = std::stoi(view.typed);
      view.typed.clear();
      if (door < 1 || door > last_door) return true;
      view.door = door;
      view.screen = Screen::kDoor;
      view.page = 0;
      view.lastPlays = false;
      return true;
    }
    case KeyKind::kUp:
    case KeyKind::kPageUp: return page(view.page - 1);
    case KeyKind::kDown:
    case KeyKind::kPageDown: return page(view.page + 1);
    case KeyKind::kHome: return page(0);
    case KeyKind::kEnd: return page(INT_MAX);
    case KeyKind::kRight: return period(1);
    case KeyKind::kLeft: return period(-1);
    case KeyKind::kChar: break;
  }
  const char c = key.character;
  if (c >= '0' && c <= '9') {
    if (view.typed.size() >= 5 || (view.typed.empty() && c == '0')) return false;
    view.typed += c;
    return true;
  }
  switch (c) {
    case 'D': return show(Screen::kDoors);
    case 'T': return show(Screen::kTop);
    case 'M': return show(Screen::kTime);
    case 'C': return show(Screen::kCallers);
    case 'Y': return show(Screen::kOwn);
    case 'R': return show(Screen::kRecent);
    case 'P': return period(1);
    case 'L':
      if (view.screen != Screen::kOwn && view.screen != Screen::kDoor) return false;
      view.lastPlays = !view.lastPlays;
      view.page = 0;
      return true;
    case '?':
      if (view.screen != Screen::kHelp) view.back = view.screen;
      return show(Screen::kHelp);
    case 'Q':
      if (view.screen == Screen::kHelp) return show(view.back);
      *leave = true;
      return false;
    default: return false;  // no key of this door: ignored
  }
}

RunEnd RunDoor(Host& system, const DoorOptions& options) {
  ReadOnlyHost host(system);
  const Settings settings = ReadSettings(host);
  const DropFileChoice choice =
      options.dropFile.empty() ? ChooseDropFile(host, settings) : ChoiceOf(options.dropFile, settings);
  DoorFigures figures(host, settings, options.asOf.value_or(host.Today()), "");
  const DoorCaller caller = ReadDoorCaller(host, figures.board().root, choice);
  figures.SetCaller(LogText(caller.caller.name), caller.caller.name);

  std::unique_ptr<Host::CallerLink> link;
  if (int err = host.OpenCallerLink(caller.socket, &link)) {
    throw FatalError(error_text::kDeviceIoError, site::kOpenCallerLink,
                     std::string("the caller's line cannot be opened: ") + std::strerror(err));
  }
  const Form form = options.ascii || caller.graphics == DoorGraphics::kNone ? Form::kAscii
                    : options.utf8 || settings.door.utf8                    ? Form::kUtf8
                                                                            : Form::kAnsi;
  const milliseconds idle_limit{static_cast<long long>(settings.door.idleSeconds) * 1000};
  const Clock::time_point start = Clock::now();
  // The caller's time left, or no limit but the idle one.
  const Clock::time_point time_up = caller.minutesLeft
                                        ? start + std::chrono::minutes(*caller.minutesLeft)
                                        : Clock::time_point::max();
  LinkSink sink(*link);
  View view;
  KeyDecoder keys;
  try {
    int pages = 1;
    bool draw = true;
    Clock::time_point last_key = start;
    Clock::time_point held_since = start;  // when the ESC held began
    for (;;) {
      if (draw) {
        const std::unique_ptr<DisplayWriter> writer = ScreenWriter(form, sink);
        pages = DrawScreen(figures, view, *writer);
        draw = false;
        // While the caller reads the first screen, the log is counted for
        // the screens that need it.
        figures.Prefetch(view.period);
      }
      std::optional<Key> key = keys.Feed("");
      if (!key) {
        const Clock::time_point now = Clock::now();
        Clock::time_point until = last_key + idle_limit;
        if (time_up < until) until = time_up;
        if (now >= until) {
          const std::string_view why = now >= time_up ? "Your time is up" : "No key for a while";
          sink.Append(form == Form::kAscii ? "\r\n\r\n" : "\x1b[0m\r\n\r\n");
          sink.Append(why);
          sink.Append(": back to the board.\r\n");
          return kExitOk;
        }
        // A held ESC waits for the rest of its sequence only so long.
        if (keys.Pending() && now >= held_since + kSequenceWait) {
          key = keys.Flush();
        } else {
          if (keys.Pending()) until = std::min(until, held_since + kSequenceWait);
          const milliseconds wait =
              std::chrono::duration_cast<milliseconds>(until - now) + milliseconds(1);
          char bytes[256];
          size_t count = 0;
          if (link->Read(bytes, sizeof bytes, wait, &count) != 0) return kExitOk;  // hung up
          if (count == 0) continue;
          const bool held = keys.Pending();
          key = keys.Feed(std::string_view(bytes, count));
          if (keys.Pending() && (!held || key)) held_since = Clock::now();
        }
        if (!key) continue;
      }
      last_key = Clock::now();
      bool leave = false;
      draw = Apply(*key, view, pages, LastDoor(figures.board().doorCount), &leave);
      if (leave) {
        sink.Append(form == Form::kAscii ? "\r\n" : "\x1b[0m\x1b[2J\x1b[H");
        return kExitOk;
      }
    }
  } catch (const CallerGone&) {
    return kExitOk;
  }
}

}  // namespace

RunEnd DoorRun(Host& host, const std::vector<std::string>& args, ByteSink&, ByteSink&) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h" || arg == "/?") return RunEnd::Answer::kHelp;
    if (arg == "--version") return RunEnd::Answer::kVersion;
  }
  std::string error;
  const std::optional<DoorOptions> options = ParseDoorOptions(args, error);
  if (!options) return BadUsage{error};
  return RunDoor(host, *options);
}

}  // namespace quorl
