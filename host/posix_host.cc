#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "host/host.h"

namespace quorl {
namespace {

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  int Append(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
  }
  int Sync() override { return ::fsync(fd_) == 0 ? 0 : errno; }
  int Close() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

class PosixHost : public Host {
 public:
  explicit PosixHost(std::string base_dir) : base_(std::move(base_dir)) {}

  int ReadFile(const std::string& path, std::string* contents) override {
    int fd = ::open(Full(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
      ::close(fd);
      return EISDIR;
    }
    contents->clear();
    if (known && st.st_size > 0) contents->reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        return err;
      }
      if (n == 0) break;
      contents->append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return 0;
  }

  EntryInfo Inspect(const std::string& path) override {
    struct stat st;
    EntryInfo info;
    if (::stat(Full(path).c_str(), &st) != 0) return info;
    info.mode = st.st_mode & 07777;
    info.kind = S_ISREG(st.st_mode)   ? EntryInfo::kFile
                : S_ISDIR(st.st_mode) ? EntryInfo::kDirectory
                                      : EntryInfo::kOther;
    return info;
  }

  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    DIR* d = ::opendir(Full(dir).c_str());
    if (d == nullptr) return errno;
    names->clear();
    while (struct dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names->push_back(std::move(name));
    }
    ::closedir(d);
    return 0;
  }

  int CreateTempFile(const std::string& dir, std::string* path,
                     std::unique_ptr<WritableFile>* file) override {
    std::string pattern = dir + "/.quorl-XXXXXX";
    std::string full = Full(pattern);
    int fd = ::mkostemp(full.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    *path = pattern.substr(0, pattern.size() - 6) + full.substr(full.size() - 6);
    *file = std::make_unique<PosixWritableFile>(fd);
    return 0;
  }

  int SetMode(const std::string& path, unsigned mode) override {
    return ::chmod(Full(path).c_str(), mode) == 0 ? 0 : errno;
  }

  int Rename(const std::string& from, const std::string& to) override {
    if (::rename(Full(from).c_str(), Full(to).c_str()) != 0) return errno;
    // Make the new directory entry durable as well as the file's bytes.
    int fd = ::open(Full(DirectoryOf(to)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
    return 0;
  }

  int Remove(const std::string& path) override {
    return ::unlink(Full(path).c_str()) == 0 ? 0 : errno;
  }

  unsigned NewFileMode() override {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }

  Date Today() override {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }

  std::optional<std::string> GetEnv(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  bool ConsoleAttached() override { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }

  void WaitForKey() override {
    struct termios saved;
    bool have_termios = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (have_termios) {
      struct termios raw = saved;
      raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    }
    struct timespec pause = {0, 250'000'000};
    ::nanosleep(&pause, nullptr);
    ::tcflush(STDIN_FILENO, TCIFLUSH);
    char key;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    if (have_termios) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  }

 private:
  std::string Full(const std::string& path) const {
    if (base_.empty() || (!path.empty() && path[0] == '/')) return path;
    return base_ + "/" + path;
  }

  std::string base_;
};

}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::unique_ptr<Host> NewPosixHost(std::string base_dir) {
  return std::make_unique<PosixHost>(std::move(base_dir));
}

}  // namespace quorl
