#ifndef QUORL_HOST_HOST_H_
#define QUORL_HOST_HOST_H_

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

// What a path names on disk.
struct EntryInfo {
  enum Kind { kNone, kFile, kDirectory, kOther } kind = kNone;
  unsigned mode = 0;  // permission bits, when the entry exists
};

// A file being written. Every call returns 0 or an errno value.
class WritableFile {
 public:
  virtual ~WritableFile() = default;
  virtual int Append(std::string_view bytes) = 0;
  virtual int Sync() = 0;
  virtual int Close() = 0;
};

// The thin layer between the programs and the operating system: file system,
// calendar, environment and console. Everything above it is plain code that
// tests can drive with a host that fixes the date or injects faults.
// File system calls return 0 or an errno value; they never throw.
class Host {
 public:
  virtual ~Host() = default;

  virtual int ReadFile(const std::string& path, std::string* contents) = 0;
  virtual EntryInfo Inspect(const std::string& path) = 0;
  virtual int ListDirectory(const std::string& dir, std::vector<std::string>* names) = 0;
  // Creates a new, empty, uniquely named file in `dir`.
  virtual int CreateTempFile(const std::string& dir, std::string* path,
                             std::unique_ptr<WritableFile>* file) = 0;
  virtual int SetMode(const std::string& path, unsigned mode) = 0;
  // Renames `from` over `to` in one step and makes the change durable.
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Remove(const std::string& path) = 0;
  // Permission bits a new file gets (0666 less the umask).
  virtual unsigned NewFileMode() = 0;

  virtual Date Today() = 0;
  virtual std::optional<std::string> GetEnv(const std::string& name) = 0;

  // True when standard input and standard output are both a terminal.
  virtual bool ConsoleAttached() = 0;
  // Pauses briefly, discards keys typed ahead, then waits for one key press
  // without echoing it.
  virtual void WaitForKey() = 0;
};

// The directory part of a path: "." for a bare name, "/" for a file in the root.
std::string DirectoryOf(const std::string& path);

// The host of the running process. Relative paths are taken from `base_dir`
// when it is given, from the current directory otherwise.
std::unique_ptr<Host> NewPosixHost(std::string base_dir = "");

}  // namespace quorl

#endif  // QUORL_HOST_HOST_H_
