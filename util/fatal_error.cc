#include "util/fatal_error.h"

#include <cerrno>
#include <cstring>

#include "util/operator_text.h"

namespace quorl {

std::string FileDetail(std::string_view name, std::string_view path, std::string_view reason) {
  return NameAndPath(name, path).append(": ").append(reason);
}

std::string ErrnoReason(int err) {
  // What a path the system refuses gives (Windows: "|", "<" or ">" in it).
  if (err == EINVAL) return "not a file name this system can use";
  return std::strerror(err);
}

const char* ErrorTextForErrno(int err, FileOp op) {
  using namespace error_text;
  switch (err) {
    case ENOENT:  // An absent file; when creating, only a directory can be absent.
      return op == FileOp::kRead ? kFileNotFound : kPathNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case ENAMETOOLONG:
    case EINVAL:
      return kBadFileName;
    case EACCES:  // Refused by its permissions, or a directory where a file belongs.
    case EPERM:
    case EISDIR:
      return kPathFileAccess;
    case ELOOP:  // More links in a row than the system follows: an unusable path.
      return kPathFileAccess;
    case EROFS:  // A write-protected disk, or a file locked by another process.
    case EBUSY:
    case ETXTBSY:
    case EAGAIN:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case ENOMEM:
      return kOutOfMemory;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return kDiskNotReady;
    default:
      return op == FileOp::kRead && err != EIO ? kFileNotFound : kDeviceIoError;
  }
}

}  // namespace quorl
