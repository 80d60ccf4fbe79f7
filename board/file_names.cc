#include "board/file_names.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "util/operator_text.h"
#include "util/ascii.h"

namespace quorl {
namespace {

// Refused anywhere in a name, except for the colon of a leading drive, which CheckFileName skips.
// The wildcards * and ? are missing here because they are refused in the last part only.
constexpr std::string_view kForbidden = "\"+,:;<=>[]|";

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':';
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// The entry of `dir` named `part` ignoring case, or "" when there is none.
std::string MatchIgnoringCase(Host& host, const std::string& dir, const std::string& part,
                              bool want_directory) {
  std::vector<std::string> names;
  // A directory that cannot be listed counts as one without a match.
  if (host.ListDirectory(dir, &names) != 0) return "";
  std::sort(names.begin(), names.end());  // the same choice on every run
  for (const std::string& name : names) {
    if (!SameIgnoringCase(name, part)) continue;
    // When a directory is wanted, a file of the same name is passed over and the search goes on to
    // the next spelling.
    if (!want_directory || host.Inspect(dir + "/" + name).kind == EntryInfo::kDirectory)
      return name;
  }
  return "";
}

// ResolvePath's walk: the path of an existing entry, or the first directory
// part that exists under no spelling (`missing`, with what is there instead).
struct PathWalk {
  std::string resolved;
  std::string missing;
  bool absent = false;  // nothing at all is at `missing`
};

// Splits the path at each slash and rebuilds it from the spellings found. "/srv/BBS" gives "",
// "srv" and "BBS"; the empty first part adds just a slash, so the walk starts at the root.
PathWalk WalkPath(Host& host, const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }

  PathWalk walk;
  std::string& resolved = walk.resolved;  // the directory reached so far, "" for the current one
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    std::string dir = resolved.empty() ? "." : resolved;
    std::string exact = resolved + part;
    std::string chosen = part;
    if (part.empty() || part == "." || part == "..") {
      // the root, a doubled slash, or a relative step: kept as written
    } else if (last) {
      // The exact spelling wins over others. A last part that exists in no spelling is kept as
      // written and is no error, so a file still to be created gets a path too.
      if (host.Inspect(exact).kind == EntryInfo::kNone) {
        std::string match = MatchIgnoringCase(host, dir, part, false);
        if (!match.empty()) chosen = match;
      }
    } else if (host.Inspect(exact).kind != EntryInfo::kDirectory) {
      chosen = MatchIgnoringCase(host, dir, part, true);
      if (chosen.empty()) {
        // Tells nothing there from something that is not a directory; ResolvePath reports the
        // first as ENOENT, the second as ENOTDIR.
        walk.absent = host.Inspect(exact).kind == EntryInfo::kNone;
        walk.missing = exact;
        return walk;
      }
    }
    resolved += chosen;
    if (!last) resolved += '/';
  }
  return walk;
}

}  // namespace

void CheckFileName(std::string_view name, Location where) {
  // Where the last part starts: 7 in "C:\BBS\A*.TXT", so the * at 8 is refused, while one in a
  // directory part passes this check.
  size_t last_part = name.find_last_of("\\/");
  last_part = last_part == std::string_view::npos ? 0 : last_part + 1;
  size_t first_checked = HasDrive(name) ? 2 : 0;
  std::string why;
  if (name.size() > kMaxFileNameLength)
    why = "is longer than " + std::to_string(kMaxFileNameLength) + " characters";
  // Stops at the first reason found; a name that is too long is not scanned at all.
  for (size_t i = first_checked; i < name.size() && why.empty(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20) {
      why = "holds the control character " + std::to_string(c);
    } else if (kForbidden.find(name[i]) != std::string_view::npos ||
               (i >= last_part && (c == '*' || c == '?'))) {
      why = std::string("holds the character '") + name[i] + "'";
    }
  }
  if (!why.empty()) {
    throw FatalError(error_text::kBadFileName, where,
                     FileDetail(name, "", "not a file name the board can use: it " + why));
  }
}

std::optional<std::string> DriveRoot(Host& host, char letter) {
  letter = AsciiUpper(letter);
  // The system's own drive comes first; the environment variable is asked only when there is none.
  if (std::optional<std::string> drive = host.SystemDrive(letter)) return drive;
  return host.GetEnv(std::string(kDriveVariablePrefix) + letter);
}

std::string DriveVariable(std::string_view name) {
  return HasDrive(name) ? std::string(kDriveVariablePrefix) + AsciiUpper(name[0]) : "";
}

std::string MapDrive(Host& host, std::string_view name, Location where) {
  std::string path;
  if (HasDrive(name)) {
    std::optional<std::string> drive = DriveRoot(host, name[0]);
    // A variable set to nothing counts as unset, which also keeps path.back() below from being
    // called on an empty string.
    if (!drive || drive->empty()) {
      throw FatalError(
          error_text::kPathNotFound, where,
          FileDetail(name, "",
                     std::string("drive ") + AsciiUpper(name[0]) + ": has no directory; set " +
                         DriveVariable(name) + " to the directory that stands for it"));
    }
    path = *drive;
    name.remove_prefix(2);
    // "C:BBS" names BBS in the drive's directory, as "C:\BBS" does its root.
    if (!name.empty() && name[0] != '\\' && name[0] != '/' && path.back() != '/') path += '/';
  }
  path += name;
  // Runs over the whole path, so backslashes in the drive's directory change too: "C:\BBS\X" with
  // C: at "/srv" becomes "/srv/BBS/X".
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Only `path` is walked; `name`, the spelling before mapping, is there for the error text.
std::string ResolvePath(Host& host, std::string_view name, const std::string& path,
                        Location where) {
  PathWalk walk = WalkPath(host, path);
  if (!walk.missing.empty()) {
    throw FatalError(error_text::kPathNotFound, where,
                     FileDetail(name, path,
                                ErrnoReason(walk.absent ? ENOENT : ENOTDIR) + " (" +
                                    (walk.absent ? "no directory " : "") +
                                    Quoted(ShownPath(walk.missing)) + ")"));
  }
  return walk.resolved;
}

// Returns the entry's name without `dir`. The first match in byte order is taken, even when `name`
// itself is there as well.
std::string EntryIgnoringCase(Host& host, const std::string& dir, const std::string& name) {
  return MatchIgnoringCase(host, dir, name, false);
}

bool IsDirectory(Host& host, const std::string& path) {
  // The added "/." makes the path's own last part an inner one, which WalkPath accepts only as a
  // directory; the "." itself is not looked up.
  return WalkPath(host, path + "/.").missing.empty();
}

std::string HostPath(Host& host, std::string_view name, Location where) {
  // Checked before the drive is mapped, so the length limit and the forbidden characters apply to
  // the name as given and not to the drive's directory.
  CheckFileName(name, where);
  return ResolvePath(host, name, MapDrive(host, name, where), where);
}

}  // namespace quorl
