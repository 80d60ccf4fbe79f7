#include "util/fatal_error.h"

#include <cerrno>
#include <cstring>

namespace quorl {

std::string FileDetail(std::string_view name, std::string_view path, std::string_view reason) {
  std::string detail(name);
  if (!path.empty() && path != name) detail.append(" (").append(path).append(")");
  return detail.append(": ").append(reason);
}

std::string ErrnoReason(int err) {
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
      return kBadFileName;
    case EACCES:  // Refused by its permissions, or a directory where a file belongs.
    case EPERM:
    case EISDIR:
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
