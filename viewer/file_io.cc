/*
 * Reads and writes whole files through POSIX descriptors, looping because one call may move only
 * part of the data. Read and write failures go through Fail, which turns errno into the caller's
 * message; the date lookup answers with an empty string instead.
 */
#include "viewer/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace quorlview {
namespace {

// Call this before close or anything else that may change errno. It returns false so that callers
// can return its result directly.
bool Fail(std::string& error) {
  error = std::strerror(errno);
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& contents, std::string& error) {
  // Windows refuses to open a directory ("Permission denied"); Linux opens
  // it and refuses to read it: both say what it is.
  struct stat status {};
  // A failed stat is not reported here; the open below gives its own reason.
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
    errno = EISDIR;
    return Fail(error);
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error);
  contents.clear();
  char buffer[16384];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(error);
      close(fd);
      return false;
    }
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view contents, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Fail(error);
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(error);
      close(fd);
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // Some file systems report a failed write only at close.
  if (close(fd) != 0) return Fail(error);
  return true;
}

std::string ModificationDate(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return "";
  std::tm local{};
  if (localtime_r(&status.st_mtime, &local) == nullptr) return "";
  char date[16];
  // A five-digit year would give nine characters and is refused.
  if (std::strftime(date, sizeof date, "%Y%m%d", &local) != 8) return "";
  return date;
}

}  // namespace quorlview
