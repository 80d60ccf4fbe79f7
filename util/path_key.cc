#include "util/path_key.h"

#include <filesystem>

#include "host/host.h"
#include "util/ascii.h"

namespace quorl {
namespace {

// True for a path of names alone, each after one "/" (but the first of a
// relative path): no "." or "..", no doubled or trailing "/". Such a path is
// its own key, after the working directory when it is relative.
bool IsPlainPath(std::string_view path) {
  if (kPathSeparator != '/' || path.empty()) return false;
  if (path == "/") return true;
  for (size_t start = path[0] == '/' ? 1 : 0;;) {
    const size_t slash = path.find('/', start);
    const std::string_view name = path.substr(start, slash - start);
    if (name.empty() || name == "." || name == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

std::string PathKey(std::string_view cwd, const std::string& path) {
  if (IsPlainPath(path) && (path[0] == '/' || (cwd.starts_with('/') && IsPlainPath(cwd)))) {
    if (path[0] == '/') return path;
    return std::string(cwd) + (cwd.ends_with('/') ? "" : "/") + path;
  }
  std::filesystem::path full(path);
  if (!full.is_absolute()) full = std::filesystem::path(cwd) / full;
  std::string key = full.lexically_normal().generic_string();
  if (kPathSeparator == '\\') {
    for (char& c : key) c = AsciiUpper(c);
  }
  return key;
}

}  // namespace quorl
