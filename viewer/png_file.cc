#include "viewer/png_file.h"

#ifdef QUORLVIEW_HAVE_ANSILOVE

#include <ansilove.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "viewer/file_io.h"

namespace quorlview {
namespace {

// libansilove reads its input from a file, so the screen goes through a
// temporary one, removed again once the picture is drawn.
class TempFile {
 public:
  TempFile() = default;
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }

  bool Create(std::string_view contents, std::string& error) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    std::string path = (dir / "quorlview-XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) {
      error = "cannot make a temporary file in " + dir.string() + ": " + std::strerror(errno);
      return false;
    }
    close(fd);
    path_ = path;
    if (!WriteWholeFile(path_, contents, error)) {
      error = "cannot write " + path_ + ": " + error;
      return false;
    }
    return true;
  }

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The rows libansilove draws for `ans`, or more: one a line, and one more
// each time a line runs past the right edge. Control sequences take no cell;
// the picture ends at DOS's end-of-file mark, before the SAUCE record.
std::size_t RowsAtMost(std::string_view ans) {
  std::size_t rows = 1, column = 0;
  for (std::size_t i = 0; i < ans.size(); ++i) {
    const char c = ans[i];
    if (c == '\x1a') break;
    if (c == '\x1b') {
      while (++i < ans.size() && (ans[i] == '[' || ans[i] < '@' || ans[i] > '~')) {
      }
    } else if (c == '\n') {
      ++rows;
      column = 0;
    } else if (c != '\r') {
      column += c == '\t' ? 8 : 1;
      if (column > kPngColumns) {
        ++rows;
        column -= kPngColumns;
      }
    }
  }
  return rows;
}

class Renderer {
 public:
  ~Renderer() { ansilove_clean(&ctx_); }

  std::optional<std::string> Run(std::string_view ans, std::string& error) {
    ansilove_options options{};
    if (ansilove_init(&ctx_, &options) != 0) return Fail("cannot start libansilove", error);
    options.columns = kPngColumns;
    options.font = ANSILOVE_FONT_CP437;
    options.bits = kPngCellWidth;
    options.icecolors = true;  // blink means a bright background

    // The library cannot load an empty file; an empty screen is one blank row.
    TempFile input;
    if (!input.Create(ans.empty() ? "\x1b[0m" : ans, error)) return std::nullopt;
    if (ansilove_loadfile(&ctx_, const_cast<char*>(input.path().c_str())) != 0) {
      return Fail("cannot load the screen into libansilove", error);
    }
    if (ansilove_ansi(&ctx_, &options) != 0 || ctx_.png.length <= 0) {
      return Fail("cannot draw the screen", error);
    }
    return std::string(reinterpret_cast<const char*>(ctx_.png.buffer),
                       static_cast<std::size_t>(ctx_.png.length));
  }

 private:
  std::optional<std::string> Fail(const std::string& what, std::string& error) {
    const char* reason = ansilove_error(&ctx_);
    error = what + ": " + (reason != nullptr ? reason : "unknown error");
    return std::nullopt;
  }

  ansilove_ctx ctx_{};
};

}  // namespace

bool PngBuiltIn() {
  return true;
}

std::optional<std::string> RenderPng(std::string_view ans, std::string& error) {
  if (RowsAtMost(ans) > kPngMaxRows) {
    error =
        "the screen is too tall for a picture (more than " + std::to_string(kPngMaxRows) + " rows)";
    return std::nullopt;
  }
  return Renderer().Run(ans, error);
}

}  // namespace quorlview

#else  // !QUORLVIEW_HAVE_ANSILOVE

namespace quorlview {

bool PngBuiltIn() {
  return false;
}

std::optional<std::string> RenderPng(std::string_view, std::string& error) {
  error = kPngNotBuiltIn;
  return std::nullopt;
}

}  // namespace quorlview

#endif  // QUORLVIEW_HAVE_ANSILOVE
