// quorl_floor INPUT... -- OUTPUT...: the least work a recorder run can do
// with its files. Reads every input whole, then durably replaces every output
// with as many bytes as it holds now (its own bytes when it was also read):
// a scratch file in the same directory, fsync, rename, fsync of the directory.

#include <fcntl.h>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

bool ReadWhole(const std::string& path, std::string* bytes) {
  int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  bytes->resize(static_cast<size_t>(st.st_size));
  ssize_t n = ::read(fd, bytes->data(), bytes->size());
  ::close(fd);
  return n == st.st_size;
}

bool Replace(const std::string& path, const std::string& bytes) {
  std::string dir_buffer = path;
  std::string dir = ::dirname(dir_buffer.data());
  std::string scratch = dir + "/.floor-XXXXXX";
  int fd = ::mkstemp(scratch.data());
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
            ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok && ::rename(scratch.c_str(), path.c_str()) == 0;
  int dir_fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ok = dir_fd >= 0 && ::fsync(dir_fd) == 0 && ::close(dir_fd) == 0 && ok;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> read;
  int i = 1;
  for (; i < argc && std::string(argv[i]) != "--"; ++i) {
    if (!ReadWhole(argv[i], &read[argv[i]])) return std::perror(argv[i]), 1;
  }
  for (++i; i < argc; ++i) {
    auto found = read.find(argv[i]);
    struct stat st;
    std::string bytes = found != read.end()         ? found->second
                        : ::stat(argv[i], &st) == 0 ? std::string(st.st_size, ' ')
                                                    : std::string();
    if (!Replace(argv[i], bytes)) return std::perror(argv[i]), 1;
  }
  return 0;
}
