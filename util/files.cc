#include "util/files.h"

#include <memory>
#include <string>

#include "util/fatal_error.h"
#include "util/file_names.h"

namespace quorl {
namespace {

[[noreturn]] void Fail(int err, FileOp op, Location where) {
  throw FatalError(ErrorTextForErrno(err, op), where);
}

}  // namespace

TextReader OpenForReading(Host& host, std::string_view name) {
  std::string path = HostPath(host, name, site::kOpenForReading);
  std::string bytes;
  if (int err = host.ReadFile(path, &bytes)) Fail(err, FileOp::kRead, site::kOpenForReading);
  return TextReader(std::move(bytes));
}

void ReplaceFile(Host& host, std::string_view name, std::string_view bytes) {
  std::string path = HostPath(host, name, site::kCreateForWriting);
  EntryInfo old = host.Inspect(path);
  // A directory, a device or a read-only file is not replaced.
  if (old.kind == EntryInfo::kDirectory || old.kind == EntryInfo::kOther ||
      (old.kind == EntryInfo::kFile && (old.mode & 0222) == 0)) {
    throw FatalError(error_text::kPathFileAccess, site::kCreateForWriting);
  }

  std::string temp;
  std::unique_ptr<WritableFile> file;
  if (int err = host.CreateTempFile(DirectoryOf(path), &temp, &file)) {
    Fail(err, FileOp::kWrite, site::kCreateForWriting);
  }
  unsigned mode = old.kind == EntryInfo::kFile ? old.mode : host.NewFileMode();
  int err = file->Append(bytes);
  if (err == 0) err = file->Sync();
  if (int close_err = file->Close(); err == 0) err = close_err;
  if (err == 0) err = host.SetMode(temp, mode);
  if (err == 0) err = host.Rename(temp, path);
  if (err != 0) {
    host.Remove(temp);
    Fail(err, FileOp::kWrite, site::kWriteFile);
  }
}

}  // namespace quorl
