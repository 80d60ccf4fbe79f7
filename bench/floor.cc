// quorl_floor INPUT... -- OUTPUT...: the least work a run can do with its
// files, streaming. Reads every input through one 64 KB buffer (an input
// written FILE@OFFSET from that offset to its end), then durably
// replaces every output with as many bytes as it holds now, written from one
// 64 KB buffer: a scratch file in the same directory, fsync, rename, fsync of
// the directory. An output written FILE+BYTES is a log instead: BYTES bytes
// are appended to its end and synced. Nothing is ever held whole.

#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

char buffer[64 * 1024];

bool ReadThrough(const char* input) {
  std::string path = input;
  off_t offset = 0;
  if (const size_t at = path.rfind('@');
      at != std::string::npos && at + 1 < path.size() &&
      path.find_first_not_of("0123456789", at + 1) == std::string::npos) {
    offset = static_cast<off_t>(std::stoll(path.substr(at + 1)));
    path.resize(at);
  }
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  if (::lseek(fd, offset, SEEK_SET) < 0) return ::close(fd), false;
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
  }
  ::close(fd);
  return n == 0;
}

bool Replace(const char* path, off_t size) {
  std::string dir_buffer = path;
  std::string dir = ::dirname(dir_buffer.data());
  std::string scratch = dir + "/.floor-XXXXXX";
  int fd = ::mkstemp(scratch.data());
  if (fd < 0) return false;
  bool ok = true;
  for (off_t left = size; ok && left > 0;) {
    const size_t chunk =
        left < static_cast<off_t>(sizeof buffer) ? static_cast<size_t>(left) : sizeof buffer;
    ok = ::write(fd, buffer, chunk) == static_cast<ssize_t>(chunk);
    left -= static_cast<off_t>(chunk);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok && ::rename(scratch.c_str(), path) == 0;
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ok = dir_fd >= 0 && ::fsync(dir_fd) == 0 && ::close(dir_fd) == 0 && ok;
  return ok;
}

bool Append(const std::string& path, size_t size) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
  if (fd < 0) return false;
  bool ok = size <= sizeof buffer && ::write(fd, buffer, size) == static_cast<ssize_t>(size);
  ok = ok && ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (!ReadThrough(argv[i])) return std::perror(argv[i]), 1;
  }
  std::memset(buffer, ' ', sizeof buffer);
  for (++i; i < argc; ++i) {
    const std::string output = argv[i];
    if (const size_t plus = output.rfind('+');
        plus != std::string::npos && plus + 1 < output.size() &&
        output.find_first_not_of("0123456789", plus + 1) == std::string::npos) {
      if (!Append(output.substr(0, plus), std::stoul(output.substr(plus + 1)))) {
        return std::perror(argv[i]), 1;
      }
      continue;
    }
    struct stat st;
    const off_t size = ::stat(argv[i], &st) == 0 ? st.st_size : 0;
    if (!Replace(argv[i], size)) return std::perror(argv[i]), 1;
  }
  return 0;
}
