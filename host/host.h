#ifndef QUORL_HOST_HOST_H_
#define QUORL_HOST_HOST_H_

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorl {

struct Date {
  int year;
  int month;  // 1 to 12
  int day;    // 1 to 31
};

// A moment on the local clock, and how far that clock is ahead of UTC.
struct LocalTime {
  Date date;
  int hour;              // 0 to 23
  int minute;            // 0 to 59
  int second;            // 0 to 59 (60 for a leap second)
  int utcOffsetMinutes;  // +60 for 21:07 local when it is 20:07 UTC
};

// Which file an entry is on its system (the device and inode, or the volume
// and file index): two paths of one identity name one file.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What a path names on disk, symbolic links followed.
struct EntryInfo {
  enum Kind { kNone, kFile, kDirectory, kOther } kind = kNone;
  unsigned mode = 0;  // permission bits, when the entry exists
  // The owner and group, where the system has them; -1 when unknown.
  long owner = -1;
  long group = -1;
  // 0, or the errno value of a status check that failed for a reason other
  // than the entry's absence (kind is then kNone).
  int error = 0;
  // The regular file's identity as FollowLinks tells it, where the system
  // can tell; nothing for other entries, or when unknown.
  std::optional<FileIdentity> identity;
};

// A file being written. Every call returns 0 or an errno value.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual int Append(std::string_view bytes) = 0;
  // The file's permission bits.
  virtual int SetMode(unsigned mode) = 0;
  // The file's owner and group; -1 leaves one as it is. EPERM where the
  // running user may not.
  virtual int SetOwner(long owner, long group) = 0;
  virtual int Sync() = 0;
  virtual int Close() = 0;
};

// A regular file open for reading, a piece at a time.
class ReadableFile {
 public:
  virtual ~ReadableFile() = default;
  // Reads up to `size` bytes into `buffer`; `*count` is 0 at the end of the
  // file. Returns 0 or an errno value.
  virtual int Read(char* buffer, size_t size, size_t* count) = 0;
  // The file's size when it was opened.
  virtual size_t Size() const = 0;
  // Moves to `offset` bytes from the start, where the next Read begins.
  // Returns 0 or an errno value.
  virtual int Seek(size_t offset) = 0;
  // The day, local time, the file was last changed; nothing when unknown.
  virtual std::optional<Date> LastChanged() = 0;
  // True when `path` names this very file, by whatever name or link.
  virtual bool SameFileAs(const std::string& path) = 0;
};

// A regular file open to add to its end, as a log is, and to look at or cut
// its last bytes. Every call returns 0 or an errno value.
class AppendableFile {
 public:
  virtual ~AppendableFile() = default;
  // The file's size now.
  virtual int Size(std::uint64_t* size) = 0;
  // Reads up to `size` bytes from `offset` into `buffer`; `*count` is 0 at
  // the end of the file.
  virtual int ReadAt(std::uint64_t offset, char* buffer, size_t size, size_t* count) = 0;
  // Cuts the file to its first `size` bytes.
  virtual int Truncate(std::uint64_t size) = 0;
  // Writes `bytes` at the file's end.
  virtual int Append(std::string_view bytes) = 0;
  virtual int Sync() = 0;
  virtual int Close() = 0;
};

// Held while a run owns a lock; destroying it lets the next run in.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

// How a program that RunChild ran ended.
struct ChildEnd {
  int exitStatus = 0;  // its exit status (on Windows its exit code), when no signal ended it
  int signal = 0;      // the signal that ended it; 0 when it exited
  std::chrono::milliseconds elapsed{0};  // from its start to its end, on a steady clock
};

// The thin layer between the programs and the operating system: file system,
// calendar, environment and console. Everything above it is plain code that
// tests can drive with a host that fixes the date or injects faults.
// File system calls return 0 or an errno value; they never throw.
class Host {
 public:
  virtual ~Host() = default;

  // Takes the exclusive lock that `path` stands for, waiting for it at most
  // `wait`; EAGAIN when another process still holds it then. Processes that
  // wait for it are let in about in the order they came. The lock adds
  // no file to any directory, and a process that dies loses it. On Linux it
  // is the lock of the directory that holds `path` (which need not exist);
  // on Windows, which locks no directory, a byte range of the file `path`
  // itself, and nothing when there is no such file.
  virtual int LockFile(const std::string& path, std::chrono::milliseconds wait,
                       std::unique_ptr<FileLock>* lock) = 0;

  // Reads a whole regular file. Anything else (a directory, a FIFO, a
  // device) is refused with EACCES, EISDIR for a directory, before a byte is
  // read; opening never blocks.
  virtual int ReadFile(const std::string& path, std::string* contents) = 0;
  // Opens a regular file to read it a piece at a time, refusing what else
  // ReadFile refuses.
  virtual int OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) = 0;
  virtual EntryInfo Inspect(const std::string& path) = 0;
  virtual int ListDirectory(const std::string& dir, std::vector<std::string>* names) = 0;
  // The path that `path` finally names when it is a symbolic link (relative
  // link targets taken from the link's directory), else `path` itself, and
  // what is there (as Inspect tells it). A path that is no link costs one
  // status check.
  virtual int FollowLinks(const std::string& path, std::string* target, EntryInfo* info) = 0;
  // Creates a new, empty file in `dir` whose name is `prefix` followed by six
  // letters or digits: `suffix` when it is given (EEXIST when that name is
  // taken), else chosen afresh. While it is open, RemoveScratchFile leaves it
  // alone.
  virtual int CreateTempFile(const std::string& dir, const std::string& prefix,
                             std::string_view suffix, std::string* path,
                             std::unique_ptr<WritableFile>* file) = 0;
  // Renames `from` over `to` in one step and makes the change durable: the
  // directory is synced too, and a failed sync is the result.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // Removes a scratch file that an earlier run left behind; EBUSY, leaving it,
  // when a live process still has it open from CreateTempFile.
  virtual int RemoveScratchFile(const std::string& path) = 0;
  // Opens the regular file `path` to add to it, creating it empty (with
  // NewFileMode) when there is none; `*created` tells which. Anything but a
  // regular file is refused as ReadFile refuses it.
  virtual int OpenToAppend(const std::string& path, std::unique_ptr<AppendableFile>* file,
                           bool* created) = 0;
  // Makes the entries of directory `dir` durable, a new file's name among
  // them. (Windows keeps no directory apart: nothing to do there.)
  virtual int SyncDirectory(const std::string& dir) = 0;
  // Permission bits a new file gets (0666 less the umask).
  virtual unsigned NewFileMode() = 0;

  // The directory that relative paths are taken from.
  virtual std::string WorkingDirectory() = 0;

  virtual Date Today() = 0;
  // The local date and time now, with the clock's offset from UTC.
  virtual LocalTime Now() = 0;
  virtual std::optional<std::string> GetEnv(const std::string& name) = 0;
  // The path that drive `letter` ("C" of "C:\BBS") names on a system that
  // has drives ("C:" on Windows); nothing on one that has none (Linux).
  virtual std::optional<std::string> SystemDrive(char letter) = 0;

  // True when standard input and standard output are both a terminal.
  virtual bool ConsoleAttached() = 0;
  // True when standard output alone is a terminal (a report may use colour).
  virtual bool OutputIsTerminal() = 0;
  // The line end that text for a person should have on standard output:
  // CR LF where standard output is a console that wants it (Windows), LF
  // everywhere else (a file or a pipe gets the bytes as written).
  virtual std::string_view ConsoleLineEnd() { return "\n"; }
  // Pauses briefly, discards keys typed ahead, then waits for one key press
  // without echoing it.
  virtual void WaitForKey() = 0;

  // Runs the program `argv[0]` with the arguments `argv` (found on PATH
  // when its name holds no path separator; no shell in between), with this
  // process's standard streams (every inheritable handle on Windows),
  // environment and working directory, and waits for it to end. While it
  // runs this process ignores the console's interrupt and quit (SIGINT and
  // SIGQUIT, as system() does; Ctrl-C and Ctrl-Break on Windows) and passes
  // a hang-up or termination request (SIGHUP, SIGTERM) on to it. The program
  // does not outlive this process, whatever ends it (SIGKILL too): on Linux
  // it is hung up (SIGHUP) at once and killed (SIGKILL) when it still runs
  // five seconds later; on Windows it ends, with every process it started,
  // as this process does (a job). It stays in this process's group (the
  // terminal's foreground one), so it reads the caller's keys. Returns 0,
  // or the errno value that kept it from starting: ENOENT for no such
  // program, EACCES for one that cannot be run.
  virtual int RunChild(const std::vector<std::string>& argv, ChildEnd* end) = 0;

  // What a step would meet, asked without taking it (quorlset --check runs
  // quorl's own steps this way and writes nothing).
  // Whether this process, as its effective user and groups, may use `path`
  // as `mode` asks (kMayRead, kMayWrite, kMaySearch, or'ed): 0, or the errno
  // value the step would meet (EACCES, EROFS on a read-only file system,
  // ENOENT, ENOTDIR).
  static constexpr int kMayRead = 4, kMayWrite = 2, kMaySearch = 1;
  virtual int CheckAccess(const std::string& path, int mode) = 0;
  // The bytes that this process may still write on the file system that
  // holds `path` (what is free to a user who is not the superuser). Returns 0
  // or an errno value.
  virtual int FreeSpace(const std::string& path, std::uint64_t* bytes) = 0;
  // The user this process runs as (its effective user id), -1 where the
  // system has no such number; and the login name of user `id`, "" when
  // unknown.
  virtual long RunningUser() = 0;
  virtual std::string UserName(long id) = 0;
  // True when standard error may be the caller's screen: a terminal (a
  // console on Windows), or a socket, as a board that hands its doors the
  // caller's connection gives them. A pipe or a file is the board's, or the
  // sysop's.
  virtual bool ErrorMayReachCaller() = 0;
  // --- The caller's line, for a program that talks to the caller itself (a door).
  // The bytes between the caller and the door. Once the caller is gone (end
  // of input, EIO, a hang-up: SIGHUP or SIGTERM on Linux, a closed socket)
  // every call returns kCallerGone.
  class CallerLink {
   public:
    static constexpr int kCallerGone = -1;
    virtual ~CallerLink() = default;
    // Waits at most `wait` for the caller's bytes and reads those there are,
    // up to `size`: 0 with `*count` 0 when none came in time (it may give up
    // sooner; the caller waits again), else 0 or kCallerGone or an errno
    // value. Never echoes a byte.
    virtual int Read(char* buffer, size_t size, std::chrono::milliseconds wait,
                     size_t* count) = 0;
    // Writes all of `bytes` to the caller: 0, kCallerGone or an errno value.
    virtual int Write(std::string_view bytes) = 0;
  };
  // Opens the caller's line: standard input and output (a terminal among
  // them is put into raw mode, no echo and no line editing, and given back
  // as it was when the link is destroyed), or on Windows the socket handle
  // `socket` that the board passes (DOOR32.SYS, comm type 2). On Linux a
  // socket handle is passed over: a board there gives such a door its
  // standard streams. ENOSYS on a host that has no such line.
  virtual int OpenCallerLink(std::optional<std::uint64_t> socket,
                             std::unique_ptr<CallerLink>* link) {
    (void)socket;
    (void)link;
    return ENOSYS;
  }
};

// The character that separates the parts of a path in the operator's
// spelling: "\" on Windows (where "/" does too), "/" elsewhere.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// The characters that no file name holds on this system, control bytes
// aside (Windows refuses them; Linux refuses only "/" and NUL).
#ifdef _WIN32
inline constexpr const char kNoNameCharacters[] = "<>\"|?*";
#else
inline constexpr const char kNoNameCharacters[] = "";
#endif

// What makes a file read-only on this system and how its operator clears it,
// for the operator's line about a file that is never replaced.
#ifdef _WIN32
inline constexpr const char kReadOnlyFile[] =
    "read-only file (the read-only attribute; attrib -r clears it)";
#else
inline constexpr const char kReadOnlyFile[] = "read-only file (no write permission)";
#endif

// The directory part of a path: "." for a bare name, "/" for a file in the root.
std::string DirectoryOf(const std::string& path);

// The last part of a path, after its directory: "" for one ending in a
// separator.
std::string_view LastPartOf(std::string_view path);

// The host of the running process (posix_host.cc on Linux, windows_host.cc
// on Windows). Relative paths are taken from `base_dir`
// when it is given, from the current directory otherwise.
std::unique_ptr<Host> NewSystemHost(std::string base_dir = "");

}  // namespace quorl

#endif  // QUORL_HOST_HOST_H_
