#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "host/host.h"
#include "host/lock_wait.h"

extern char** environ;

namespace quorl {
namespace {

// The program RunChild runs, while it runs; a request that comes before it
// has started waits (blocked) until it has.
volatile sig_atomic_t child_pid = 0;

void PassSignalOn(int signal) {
  if (child_pid > 0) ::kill(static_cast<pid_t>(child_pid), signal);
}

// The signal actions while a program runs, and the ones they replace.
class ChildSignals {
 public:
  ChildSignals() {
    sigemptyset(&passed_);
    sigaddset(&passed_, SIGHUP);
    sigaddset(&passed_, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &passed_, &mask_);
    sigemptyset(&defaults_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction pass {};
    pass.sa_handler = PassSignalOn;
    sigemptyset(&pass.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i) {
      const bool passed = kSignals[i] == SIGHUP || kSignals[i] == SIGTERM;
      ::sigaction(kSignals[i], passed ? &pass : &ignore, &saved_[i]);
      // A signal ignored when this process started stays ignored in the
      // program, as it would in a shell's.
      if (saved_[i].sa_handler == SIG_IGN) {
        ::sigaction(kSignals[i], &saved_[i], nullptr);
      } else {
        sigaddset(&defaults_, kSignals[i]);
      }
    }
  }
  ~ChildSignals() {
    child_pid = 0;
    for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
    ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
  }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;

  // In the forked child, before the program starts: its signals as this
  // process had them (async-signal-safe calls only).
  void InChild() const {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    sigemptyset(&default_action.sa_mask);
    for (int signal : kSignals) {
      if (sigismember(&defaults_, signal)) ::sigaction(signal, &default_action, nullptr);
    }
    ::sigprocmask(SIG_SETMASK, &mask_, nullptr);
  }
  // Lets the requests to pass on in, once the program runs.
  void Started(pid_t pid) {
    child_pid = pid;
    ::sigprocmask(SIG_UNBLOCK, &passed_, nullptr);
  }

 private:
  static constexpr std::array<int, 4> kSignals = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};
  sigset_t passed_, mask_, defaults_;
  std::array<struct sigaction, 4> saved_{};
};

// How long a door has, once quorl has gone, to end on its hang-up before it
// is killed.
constexpr int kDoorGraceMilliseconds = 5000;

// A process that sees to it that a door does not outlive quorl. The door
// itself is told first: it is started with PR_SET_PDEATHSIG, so the kernel
// hangs it up (SIGHUP) the moment quorl goes, whatever ends quorl (SIGKILL
// too). A door that ignores the hang-up cannot be made to re-arm another
// signal after it has started, so a small guard process, forked from quorl
// once the door runs, waits on a pipe whose only writer is quorl and on a
// pidfd of the door: when the pipe ends while the door still runs, quorl is
// gone, and the guard gives the door kDoorGraceMilliseconds to end, then
// kills it (SIGKILL). The pidfd names the door itself, never a process that
// took its number. When quorl ends normally it has waited for the door
// first, so the guard finds it ended and leaves. Without pidfds (a kernel
// before 5.3) there is no guard, only the hang-up.
class DoorGuard {
 public:
  // `door` has been forked and waits to start until it is let go (after
  // this), so that no moment of the door's run is unguarded; the guard
  // closes `not_for_the_guard` (the door's start signal).
  DoorGuard(pid_t door, int not_for_the_guard) {
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
    const int door_fd = static_cast<int>(::syscall(SYS_pidfd_open, door, 0));
    if (door_fd < 0) return;
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
      ::close(door_fd);
      return;
    }
    guard_ = ::fork();
    if (guard_ == 0) {
      ::close(pipe_fds[1]);
      ::close(not_for_the_guard);
      Watch(door_fd, pipe_fds[0]);
    }
    ::close(pipe_fds[0]);
    ::close(door_fd);
    if (guard_ < 0) {
      ::close(pipe_fds[1]);
      return;
    }
    quorl_alive_ = pipe_fds[1];
#else
    (void)door;
    (void)not_for_the_guard;
#endif
  }
  // Once the door has ended: the guard sees it and leaves.
  ~DoorGuard() {
    if (guard_ <= 0) return;
    ::close(quorl_alive_);
    while (::waitpid(guard_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  DoorGuard(const DoorGuard&) = delete;
  DoorGuard& operator=(const DoorGuard&) = delete;

 private:
#if defined(SYS_pidfd_open) && defined(SYS_pidfd_send_signal)
  // The guard's whole life, in the forked process.
  [[noreturn]] static void Watch(int door_fd, int quorl_alive) {
    // The hang-up and the interrupts that reach quorl's process group are
    // quorl's to pass on; the guard ends with the door.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) ::sigaction(signal, &ignore, nullptr);
    // Nor does it hold the caller's line, or a pipe that someone reads to
    // its end.
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::close(fd);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const auto ended = [door_fd](int wait_ms) {
      struct pollfd door = {door_fd, POLLIN, 0};
      int n;
      while ((n = ::poll(&door, 1, wait_ms)) < 0 && errno == EINTR) {
      }
      return n != 0;  // an error counts as ended: nothing more to do
    };
    struct pollfd both[2] = {{door_fd, POLLIN, 0}, {quorl_alive, POLLIN, 0}};
    while (::poll(both, 2, -1) < 0 && errno == EINTR) {
    }
    if (!ended(0)) {
      ::syscall(SYS_pidfd_send_signal, door_fd, SIGHUP, nullptr, 0);
      if (!ended(kDoorGraceMilliseconds)) {
        ::syscall(SYS_pidfd_send_signal, door_fd, SIGKILL, nullptr, 0);
      }
    }
    ::_exit(0);
  }
#endif

  pid_t guard_ = -1;
  int quorl_alive_ = -1;
};

// Writes all of `bytes` to `fd`, as many calls as it takes; 0 or errno.
int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(int fd) : fd_(fd) {}
  ~PosixWritableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  int Append(std::string_view bytes) override { return WriteAll(fd_, bytes); }
  int SetMode(unsigned mode) override { return ::fchmod(fd_, mode) == 0 ? 0 : errno; }
  int SetOwner(long owner, long group) override {
    return ::fchown(fd_, static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0 ? 0 : errno;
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

// A path as the system opens it: relative ones are taken from `base`, when
// there is one.
std::string FullPath(const std::string& base, const std::string& path) {
  if (base.empty() || (!path.empty() && path[0] == '/')) return path;
  return base + "/" + path;
}

class PosixReadableFile : public ReadableFile {
 public:
  // Relative paths given to SameFileAs are taken from `base`, as the host's.
  PosixReadableFile(int fd, size_t size, std::string base)
      : fd_(fd), size_(size), base_(std::move(base)) {}
  ~PosixReadableFile() override { ::close(fd_); }
  int Read(char* buffer, size_t size, size_t* got) override {
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) {
        *got = static_cast<size_t>(n);
        return 0;
      }
      if (errno != EINTR) return errno;
    }
  }
  size_t Size() const override { return size_; }
  int Seek(size_t offset) override {
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0 ? errno : 0;
  }

  std::optional<Date> LastChanged() override {
    struct stat st;
    std::tm local{};
    if (::fstat(fd_, &st) != 0 || ::localtime_r(&st.st_mtime, &local) == nullptr) {
      return std::nullopt;
    }
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }

  bool SameFileAs(const std::string& path) override {
    struct stat mine, other;
    return ::fstat(fd_, &mine) == 0 && ::stat(FullPath(base_, path).c_str(), &other) == 0 &&
           mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
  }

 private:
  int fd_;
  size_t size_;
  std::string base_;
};

// A log file: O_APPEND puts every write at the end, whatever was read.
class PosixAppendableFile : public AppendableFile {
 public:
  explicit PosixAppendableFile(int fd) : fd_(fd) {}
  ~PosixAppendableFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  int Size(std::uint64_t* size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return errno;
    *size = static_cast<std::uint64_t>(st.st_size);
    return 0;
  }
  int ReadAt(std::uint64_t offset, char* buffer, size_t size, size_t* count) override {
    for (;;) {
      ssize_t n = ::pread(fd_, buffer, size, static_cast<off_t>(offset));
      if (n >= 0) {
        *count = static_cast<size_t>(n);
        return 0;
      }
      if (errno != EINTR) return errno;
    }
  }
  int Truncate(std::uint64_t size) override {
    return ::ftruncate(fd_, static_cast<off_t>(size)) == 0 ? 0 : errno;
  }
  int Append(std::string_view bytes) override { return WriteAll(fd_, bytes); }
  int Sync() override { return ::fsync(fd_) == 0 ? 0 : errno; }
  int Close() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

EntryInfo InfoOf(const struct stat& st) {
  EntryInfo info;
  info.mode = st.st_mode & 07777;
  info.owner = st.st_uid;
  info.group = st.st_gid;
  info.kind = S_ISREG(st.st_mode)   ? EntryInfo::kFile
              : S_ISDIR(st.st_mode) ? EntryInfo::kDirectory
                                    : EntryInfo::kOther;
  if (info.kind == EntryInfo::kFile) {
    info.identity = FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                                 static_cast<std::uint64_t>(st.st_ino)};
  }
  return info;
}

// The board lock: flock on the working directory, opened read-only. The
// directory always exists while a run can do anything, no run or editor ever
// replaces it, and the lock needs no file of its own.
class DirectoryLock : public FileLock {
 public:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  ~DirectoryLock() override { ::close(fd_); }  // closing releases the lock

 private:
  int fd_;
};

// The caller's line on standard input and output. A hang-up (SIGHUP) or a
// termination request (SIGTERM) only sets a flag, without SA_RESTART, so that
// a wait or a write in progress returns at once and the link reports the
// caller gone.
volatile sig_atomic_t caller_hung_up = 0;
extern "C" void OnCallerHangUp(int) { caller_hung_up = 1; }

class StandardCallerLink final : public Host::CallerLink {
 public:
  StandardCallerLink() {
    struct sigaction action = {};
    action.sa_handler = OnCallerHangUp;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGHUP, &action, &oldHup_);
    ::sigaction(SIGTERM, &action, &oldTerm_);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &oldPipe_);
    if (::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &saved_) == 0) {
      termios raw = saved_;
      raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                             ICRNL | IXON);
      raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
      raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
      raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
      raw.c_cflag |= CS8;
      raw.c_cc[VMIN] = 1;
      raw.c_cc[VTIME] = 0;
      restore_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
    }
  }
  ~StandardCallerLink() override {
    if (restore_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    ::sigaction(SIGHUP, &oldHup_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    ::sigaction(SIGPIPE, &oldPipe_, nullptr);
  }

  int Read(char* buffer, size_t size, std::chrono::milliseconds wait, size_t* count) override {
    *count = 0;
    if (gone_ || caller_hung_up) return Gone();
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    // In slices, so that a hang-up whose signal another thread of the
    // process took is seen within one.
    const int timeout = static_cast<int>(std::clamp<long long>(wait.count(), 0, kSlice));
    const int ready = ::poll(&input, 1, timeout);
    if (caller_hung_up) return Gone();
    if (ready < 0) return errno == EINTR ? 0 : errno;
    if (ready == 0) return 0;
    if ((input.revents & POLLIN) == 0) return Gone();  // POLLHUP, POLLERR, POLLNVAL
    const ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got > 0) {
      *count = static_cast<size_t>(got);
      return 0;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return caller_hung_up ? Gone() : 0;
    return Gone();  // end of input, EIO
  }

  int Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (gone_ || caller_hung_up) return Gone();
      const ssize_t wrote = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (wrote < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return errno == EIO || errno == EPIPE ? Gone() : errno;
      }
      bytes.remove_prefix(static_cast<size_t>(wrote));
    }
    return 0;
  }

 private:
  static constexpr long long kSlice = 100;  // ms
  int Gone() {
    gone_ = true;
    return kCallerGone;
  }
  termios saved_ = {};
  bool restore_ = false;
  bool gone_ = false;
  struct sigaction oldHup_ = {}, oldTerm_ = {}, oldPipe_ = {};
};

class PosixHost : public Host {
 public:
  explicit PosixHost(std::string base_dir) : base_(std::move(base_dir)) {}

  int LockFile(const std::string& path, std::chrono::milliseconds wait,
               std::unique_ptr<FileLock>* lock) override {
    int fd = ::open(FromBase(DirectoryOf(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // flock queues the runs that wait for a directory's lock.
    const auto take = [fd](int how) {
      while (::flock(fd, how) != 0) {
        if (errno != EINTR) return errno == EWOULDBLOCK ? EAGAIN : errno;
      }
      return 0;
    };
    if (int err = WaitForLock(wait, {[take] { return take(LOCK_EX | LOCK_NB); },
                                     [take] { return take(LOCK_EX); }, [fd] { ::close(fd); }})) {
      return err;
    }
    *lock = std::make_unique<DirectoryLock>(fd);
    return 0;
  }

  int OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    struct stat st;
    int fd = -1;
    if (int err = OpenRegular(path, &fd, &st)) return err;
    *file = std::make_unique<PosixReadableFile>(fd, static_cast<size_t>(st.st_size), base_);
    return 0;
  }

  int ReadFile(const std::string& path, std::string* contents) override {
    struct stat st;
    int fd = -1;
    if (int err = OpenRegular(path, &fd, &st)) return err;
    // Read straight into the string, sized to the file; a file that grows
    // meanwhile is read to its end all the same.
    size_t size = 0;
    contents->resize(static_cast<size_t>(st.st_size) + 1);
    for (;;) {
      if (size == contents->size()) contents->resize(2 * size);
      ssize_t n = ::read(fd, contents->data() + size, contents->size() - size);
      if (n < 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        return err;
      }
      if (n == 0) break;
      size += static_cast<size_t>(n);
    }
    contents->resize(size);
    ::close(fd);
    return 0;
  }

  EntryInfo Inspect(const std::string& path) override {
    struct stat st;
    if (::stat(FromBase(path).c_str(), &st) != 0) {
      EntryInfo info;
      if (errno != ENOENT) info.error = errno;
      return info;
    }
    return InfoOf(st);
  }

  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    DIR* d = ::opendir(FromBase(dir).c_str());
    if (d == nullptr) return errno;
    names->clear();
    while (struct dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names->push_back(std::move(name));
    }
    ::closedir(d);
    return 0;
  }

  // Follows at most 40 links, as Linux does in a path; ELOOP for more.
  int FollowLinks(const std::string& path, std::string* target, EntryInfo* info) override {
    std::string current = path;
    for (int hops = 0;; ++hops) {
      struct stat st;
      if (::lstat(FromBase(current).c_str(), &st) != 0) {
        *target = current;  // absent: the path itself is written
        *info = EntryInfo{};
        if (errno != ENOENT) info->error = errno;
        return 0;
      }
      if (!S_ISLNK(st.st_mode)) {
        *target = current;
        *info = InfoOf(st);
        return 0;
      }
      if (hops == 40) return ELOOP;
      std::string link(static_cast<size_t>(st.st_size) + 256, '\0');
      ssize_t n = ::readlink(FromBase(current).c_str(), link.data(), link.size());
      if (n < 0) return errno;
      link.resize(static_cast<size_t>(n));
      current = link.starts_with('/') ? link : DirectoryOf(current) + "/" + link;
    }
  }

  // A scratch file carries an exclusive flock while its writer lives, so
  // that a clean-up in the same directory can tell it from a crashed run's.
  int CreateTempFile(const std::string& dir, const std::string& prefix, std::string_view suffix,
                     std::string* path, std::unique_ptr<WritableFile>* file) override {
    for (;;) {
      std::string pattern = dir + "/" + prefix + (suffix.empty() ? "XXXXXX" : std::string(suffix));
      std::string full = FromBase(pattern);
      int fd = suffix.empty() ? ::mkostemp(full.data(), O_CLOEXEC)
                              : ::open(full.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) return errno;
      struct stat st;
      if (::flock(fd, LOCK_EX) != 0 || ::fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        ::unlink(full.c_str());
        return err;
      }
      if (st.st_nlink == 0) {  // removed as litter before the flock took hold
        ::close(fd);
        continue;
      }
      *path = pattern.substr(0, pattern.size() - 6) + full.substr(full.size() - 6);
      *file = std::make_unique<PosixWritableFile>(fd);
      return 0;
    }
  }

  int Rename(const std::string& from, const std::string& to) override {
    if (::rename(FromBase(from).c_str(), FromBase(to).c_str()) != 0) return errno;
    // Make the new directory entry durable as well as the file's bytes.
    int fd = ::open(FromBase(DirectoryOf(to)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
  }

  int Remove(const std::string& path) override {
    return ::unlink(FromBase(path).c_str()) == 0 ? 0 : errno;
  }

  int RemoveScratchFile(const std::string& path) override {
    int fd = ::open(FromBase(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = 0;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      err = EACCES;  // only files are scratch files
    } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      err = errno == EWOULDBLOCK ? EBUSY : errno;
    } else if (::unlink(FromBase(path).c_str()) != 0) {
      err = errno;
    }
    ::close(fd);
    return err;
  }

  // O_EXCL first, so that `created` is told by the system, not guessed.
  int OpenToAppend(const std::string& path, std::unique_ptr<AppendableFile>* file,
                   bool* created) override {
    const std::string full = FromBase(path);
    const int flags = O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(full.c_str(), flags | O_CREAT | O_EXCL, 0666);
    *created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(full.c_str(), flags);
    if (fd < 0) return errno;
    struct stat st;
    int refused = ::fstat(fd, &st) != 0  ? errno
                  : S_ISDIR(st.st_mode)  ? EISDIR
                  : !S_ISREG(st.st_mode) ? EACCES
                                         : 0;
    if (refused != 0) {
      ::close(fd);
      return refused;
    }
    *file = std::make_unique<PosixAppendableFile>(fd);
    return 0;
  }

  int SyncDirectory(const std::string& dir) override {
    int fd = ::open(FromBase(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return err;
  }

  unsigned NewFileMode() override {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
  }

  std::string WorkingDirectory() override {
    if (!base_.empty() && base_[0] == '/') return base_;
    std::string cwd(4096, '\0');
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
      if (errno != ERANGE) return base_.empty() ? "." : base_;
      cwd.resize(cwd.size() * 2);
    }
    cwd.resize(cwd.find('\0'));
    return base_.empty() ? cwd : cwd + "/" + base_;
  }

  Date Today() override {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }

  LocalTime Now() override {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return LocalTime{Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour,
                     local.tm_min, local.tm_sec, static_cast<int>(local.tm_gmtoff / 60)};
  }

  std::optional<std::string> GetEnv(const std::string& name) override {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  // Linux has no drives: the board's drive rule maps them.
  std::optional<std::string> SystemDrive(char) override { return std::nullopt; }

  bool ConsoleAttached() override { return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO); }
  bool OutputIsTerminal() override { return ::isatty(STDOUT_FILENO); }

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

  int RunChild(const std::vector<std::string>& argv, ChildEnd* end) override {
    if (argv.empty()) return ENOENT;
    // The program is looked for first, as execvp would: the child then only
    // has execve to call (async-signal-safe), and a program that cannot
    // start is told before anything is forked.
    std::string program;
    if (int err = FindRunnable(argv[0], &program)) return err;
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    ChildSignals signals;
    // The child waits for one byte on `go` before it starts the program:
    // the guard runs first. Its execve failure comes back through
    // `failure`, which a successful execve closes.
    int go[2], failure[2];
    if (::pipe2(go, O_CLOEXEC) != 0) return errno;
    if (::pipe2(failure, O_CLOEXEC) != 0) {
      const int err = errno;
      ::close(go[0]);
      ::close(go[1]);
      return err;
    }
    const pid_t quorl = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      ::close(failure[0]);
      signals.InChild();
      // The door hangs up when quorl goes. It stays in quorl's process
      // group, the terminal's foreground one, so it reads the caller's keys.
      // A quorl that went before the request took hold, or before it let
      // the door go, has left no one to run the door for.
      ::prctl(PR_SET_PDEATHSIG, SIGHUP);
      if (::getppid() != quorl) ::_exit(kExitNoParent);
      char byte = 0;
      ssize_t n;
      while ((n = ::read(go[0], &byte, 1)) < 0 && errno == EINTR) {
      }
      if (n != 1) ::_exit(kExitNoParent);
      ::execve(program.c_str(), args.data(), environ);
      const int err = errno;
      while (::write(failure[1], &err, sizeof err) < 0 && errno == EINTR) {
      }
      ::_exit(127);
    }
    ::close(go[0]);
    ::close(failure[1]);
    if (pid < 0) {
      const int err = errno;
      ::close(go[1]);
      ::close(failure[0]);
      return err;
    }
    int status = 0;
    {
      DoorGuard guard(pid, go[1]);
      while (::write(go[1], "g", 1) < 0 && errno == EINTR) {
      }
      ::close(go[1]);
      int exec_error = 0;
      ssize_t got;
      while ((got = ::read(failure[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
      }
      ::close(failure[0]);
      if (got == static_cast<ssize_t>(sizeof exec_error)) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return exec_error;
      }
      signals.Started(pid);
      while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return errno;
      }
      child_pid = 0;
    }
    end->elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    end->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    end->exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    return 0;
  }

  int CheckAccess(const std::string& path, int mode) override {
    return ::faccessat(AT_FDCWD, FromBase(path).c_str(), mode, AT_EACCESS) == 0 ? 0 : errno;
  }
  int FreeSpace(const std::string& path, std::uint64_t* bytes) override {
    struct statvfs fs;
    if (::statvfs(FromBase(path).c_str(), &fs) != 0) return errno;
    *bytes = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    return 0;
  }
  long RunningUser() override { return static_cast<long>(::geteuid()); }
  std::string UserName(long id) override {
    std::vector<char> buffer(16384);
    struct passwd entry;
    struct passwd* found = nullptr;
    if (::getpwuid_r(static_cast<uid_t>(id), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr) {
      return "";
    }
    return found->pw_name;
  }
  bool ErrorMayReachCaller() override {
    if (::isatty(STDERR_FILENO)) return true;
    struct stat info;
    return ::fstat(STDERR_FILENO, &info) == 0 && S_ISSOCK(info.st_mode);
  }

 private:
  // The exit status of a door's child whose quorl had gone before it started.
  static constexpr int kExitNoParent = 129;

  // What execvp would find for `name`, into `found`: `name` itself when it
  // holds a slash, else the first directory of PATH (unset: /bin and
  // /usr/bin) that holds it. ENOENT when there is none, EACCES when what was
  // found cannot be run.
  static int FindRunnable(const std::string& name, std::string* found) {
    const auto runnable = [](const std::string& path) {
      struct stat st;
      if (::stat(path.c_str(), &st) != 0) return errno;
      return S_ISDIR(st.st_mode) || ::access(path.c_str(), X_OK) != 0 ? EACCES : 0;
    };
    if (name.find('/') != std::string::npos) {
      *found = name;
      return runnable(name);
    }
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/bin:/usr/bin";
    int result = ENOENT;
    for (size_t start = 0;;) {
      const size_t colon = dirs.find(':', start);
      std::string dir = dirs.substr(start, colon == std::string::npos ? colon : colon - start);
      if (dir.empty()) dir = ".";
      const int err = runnable(dir + "/" + name);
      if (err == 0) {
        *found = dir + "/" + name;
        return 0;
      }
      if (err == EACCES) result = EACCES;
      if (colon == std::string::npos) return result;
      start = colon + 1;
    }
  }

  // Opens a regular file for reading; anything else is refused before a
  // byte is read. O_NONBLOCK: opening a FIFO or a device must not wait for
  // a writer.
  int OpenRegular(const std::string& path, int* fd, struct stat* st) const {
    *fd = ::open(FromBase(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (*fd < 0) return errno;
    int refused = ::fstat(*fd, st) != 0   ? errno
                  : S_ISDIR(st->st_mode)  ? EISDIR
                  : !S_ISREG(st->st_mode) ? EACCES
                                          : 0;
    if (refused != 0) {
      ::close(*fd);
      *fd = -1;
    }
    return refused;
  }

  // The path as the system takes it: relative paths from the base directory.
  std::string FromBase(const std::string& path) const { return FullPath(base_, path); }

  std::string base_;

 public:
  // --- The caller's line.
  // A board on Linux gives a door that talks on standard input and output
  // its terminal or pipes; the socket handle its DOOR32.SYS may still name
  // (Synchronet writes comm type 2 for every door) is no descriptor of ours.
  int OpenCallerLink(std::optional<std::uint64_t>, std::unique_ptr<CallerLink>* link) override {
    *link = std::make_unique<StandardCallerLink>();
    return 0;
  }
};

}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string_view LastPartOf(std::string_view path) {
  return path.substr(path.rfind('/') + 1);
}

std::unique_ptr<Host> NewSystemHost(std::string base_dir) {
  return std::make_unique<PosixHost>(std::move(base_dir));
}

}  // namespace quorl
