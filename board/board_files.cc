#include "board/board_files.h"

#include <cerrno>

#include "board/file_names.h"

namespace quorl {
namespace {

// The board's name as a path on this machine, before names are matched in
// other cases.
std::string MappedPath(Host& host, std::string_view name, Location where) {
  CheckFileName(name, where);
  return MapDrive(host, name, where);
}

}  // namespace

// A path is tried as it is spelled first; only when nothing is there is it
// matched part by part in other cases (ResolvePath), as DOS matches names.

TextReader OpenBoardFile(Host& host, std::string_view name) {
  const std::string path = MappedPath(host, name, site::kOpenForReading);
  std::string bytes;
  size_t size = 0;
  const int err = ReadFileAtMost(host, path, kMaxBoardFileSize, &bytes, &size);
  if (err == ENOENT || err == ENOTDIR) {
    return OpenForReading(host, name, ResolvePath(host, name, path, site::kOpenForReading),
                          kMaxBoardFileSize);
  }
  if (err == EFBIG) FailTooLarge(name, path, size, kMaxBoardFileSize);
  if (err != 0) FailToRead(host, err, name, path);
  return TextReader(std::move(bytes), std::string(name), path);
}

std::unique_ptr<ReadableFile> OpenBoardFileToRead(Host& host, std::string_view name,
                                                  std::string* found) {
  std::string path = MappedPath(host, name, site::kOpenForReading);
  std::unique_ptr<ReadableFile> file;
  int err = host.OpenFile(path, &file);
  if (err == ENOENT || err == ENOTDIR) {
    path = ResolvePath(host, name, path, site::kOpenForReading);
    err = host.OpenFile(path, &file);
  }
  if (err != 0) FailToRead(host, err, name, path);
  if (found != nullptr) *found = path;
  return file;
}

ReplaceTarget FindBoardFile(Host& host, std::string_view name) {
  const std::string path = MappedPath(host, name, site::kCreateForWriting);
  ReplaceTarget target = FindReplaceTarget(host, name, path);
  if (target.old.kind == EntryInfo::kNone) {
    const std::string resolved = ResolvePath(host, name, path, site::kCreateForWriting);
    if (resolved != path) target = FindReplaceTarget(host, name, resolved);
  }
  return target;
}

void ReplaceBoardFile(Host& host, std::string_view name, const WriteBytes& write) {
  ReplaceFile(host, name, FindBoardFile(host, name), write);
}

void PublishBoardScreen(Host& host, std::string_view name, const Rendering& screen) {
  PublishScreen(host, screen,
                {Destination(BoardCodes{}, std::string(name), FindBoardFile(host, name))}, {});
}

}  // namespace quorl
