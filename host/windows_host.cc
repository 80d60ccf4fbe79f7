// The host on Windows. Paths reach it as the rest of the system spells them
// (the board's code page, "/" or "\" between parts, "C:" a real drive) and
// go to the wide-character file functions; Windows error codes become the
// errno values the rest of the system maps onto its error texts.

// Winsock's header comes before the system's, which would bring in its old one.
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "host/host.h"
#include "host/lock_wait.h"

namespace quorl {
namespace {

// File names and environment values are in the board's code page: the
// system's OEM code page, the one its DOS programs use.
constexpr UINT kBoardCodePage = CP_OEMCP;

std::wstring Wide(const std::string& text) {
  if (text.empty()) return std::wstring();
  int size = MultiByteToWideChar(kBoardCodePage, 0, text.data(), static_cast<int>(text.size()),
                                 nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(kBoardCodePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                      size);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  int size = WideCharToMultiByte(kBoardCodePage, 0, wide.data(), static_cast<int>(wide.size()),
                                 nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(kBoardCodePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                      size, nullptr, nullptr);
  return text;
}

// The errno value that stands for a Windows error code.
int ErrnoFor(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_CANT_RESOLVE_FILENAME:  // more links in a row than Windows follows
      return ELOOP;
    case ERROR_INVALID_NAME:  // a character such as "|" that no Windows name holds
    case ERROR_BAD_PATHNAME:
      return EINVAL;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_ACCESS_DENIED:
    case ERROR_CURRENT_DIRECTORY:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_NOT_READY:
    case ERROR_DEV_NOT_EXIST:
      return ENXIO;
    default:
      return EIO;
  }
}

int LastErrno() {
  return ErrnoFor(GetLastError());
}

// One argument as the C runtime's command-line parser reads it back: in
// quotes when it is empty or holds a blank, a tab or a quote; a quote
// escaped with a backslash, and the backslashes before a quote (or before
// the closing one) doubled.
void AppendArgument(const std::wstring& arg, std::wstring& line) {
  if (!line.empty()) line += L' ';
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  for (size_t i = 0;; ++i) {
    size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') {
      ++i;
      ++backslashes;
    }
    if (i == arg.size()) {
      line.append(backslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      line.append(backslashes * 2 + 1, L'\\');
    } else {
      line.append(backslashes, L'\\');
    }
    line += arg[i];
  }
  line += L'"';
}

// Ctrl-C and Ctrl-Break are the door's while it runs. (A handler, unlike
// ignoring them outright, is not inherited by the door.)
BOOL WINAPI LeaveKeysToTheDoor(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// The command's arguments reached main() in the ANSI code page.
std::wstring WideArgument(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int size =
      MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

bool IsAbsolute(const std::string& path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
         (path.size() >= 2 && path[1] == ':');
}

class WindowsWritableFile : public WritableFile {
 public:
  explicit WindowsWritableFile(HANDLE handle) : handle_(handle) {}
  ~WindowsWritableFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  int Append(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
      DWORD written = 0;
      if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) return LastErrno();
      bytes.remove_prefix(written);
    }
    return 0;
  }
  // Only the read-only attribute stands for permission bits here: a file
  // without write bits is made read-only.
  int SetMode(unsigned mode) override {
    if (mode & 0222) return 0;
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(handle_, FileBasicInfo, &basic, sizeof basic)) {
      return LastErrno();
    }
    basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
    return SetFileInformationByHandle(handle_, FileBasicInfo, &basic, sizeof basic) ? 0
                                                                                    : LastErrno();
  }
  // Windows files have no owner and group that this system keeps.
  int SetOwner(long, long) override { return 0; }
  int Sync() override { return FlushFileBuffers(handle_) ? 0 : LastErrno(); }
  int Close() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? 0 : LastErrno();
  }

 private:
  HANDLE handle_;
};

// A log file: every write goes to the file's end.
class WindowsAppendableFile : public AppendableFile {
 public:
  explicit WindowsAppendableFile(HANDLE handle) : handle_(handle) {}
  ~WindowsAppendableFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  int Size(std::uint64_t* size) override {
    LARGE_INTEGER bytes{};
    if (!GetFileSizeEx(handle_, &bytes)) return LastErrno();
    *size = static_cast<std::uint64_t>(bytes.QuadPart);
    return 0;
  }
  int ReadAt(std::uint64_t offset, char* buffer, size_t size, size_t* count) override {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD n = 0;
    if (!::ReadFile(handle_, buffer, chunk, &n, &at)) {
      if (GetLastError() != ERROR_HANDLE_EOF) return LastErrno();
      n = 0;
    }
    *count = n;
    return 0;
  }
  int Truncate(std::uint64_t size) override {
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(size);
    if (!SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_)) {
      return LastErrno();
    }
    return 0;
  }
  int Append(std::string_view bytes) override {
    LARGE_INTEGER none{};
    if (!SetFilePointerEx(handle_, none, nullptr, FILE_END)) return LastErrno();
    while (!bytes.empty()) {
      DWORD chunk = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<DWORD>(bytes.size());
      DWORD written = 0;
      if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) return LastErrno();
      bytes.remove_prefix(written);
    }
    return 0;
  }
  int Sync() override { return FlushFileBuffers(handle_) ? 0 : LastErrno(); }
  int Close() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) ? 0 : LastErrno();
  }

 private:
  HANDLE handle_;
};

// The minutes between two moments of the clock.
long long MinutesBetween(const SYSTEMTIME& later, const SYSTEMTIME& earlier) {
  FILETIME a, b;
  SystemTimeToFileTime(&later, &a);
  SystemTimeToFileTime(&earlier, &b);
  const auto ticks = [](const FILETIME& t) {
    return static_cast<long long>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                  t.dwLowDateTime);
  };
  const long long kTicksPerMinute = 600000000;  // 100 ns ticks
  const long long diff = ticks(a) - ticks(b);
  return (diff + (diff >= 0 ? kTicksPerMinute / 2 : -kTicksPerMinute / 2)) / kTicksPerMinute;
}

// A path as the system opens it: relative ones are taken from `base`, when
// there is one.
std::wstring FullPath(const std::string& base, const std::string& path) {
  if (base.empty() || IsAbsolute(path)) return Wide(path);
  return Wide(base + "/" + path);
}

class WindowsReadableFile : public ReadableFile {
 public:
  // Relative paths given to SameFileAs are taken from `base`, as the host's.
  WindowsReadableFile(HANDLE handle, size_t size, std::string base)
      : handle_(handle), size_(size), base_(std::move(base)) {}
  ~WindowsReadableFile() override { CloseHandle(handle_); }
  int Read(char* buffer, size_t size, size_t* got) override {
    DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    DWORD n = 0;
    if (!::ReadFile(handle_, buffer, chunk, &n, nullptr)) return LastErrno();
    *got = n;
    return 0;
  }
  size_t Size() const override { return size_; }
  int Seek(size_t offset) override {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(offset);
    return SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) ? 0 : LastErrno();
  }

  std::optional<Date> LastChanged() override {
    FILETIME written;
    SYSTEMTIME utc, local;
    if (!GetFileTime(handle_, nullptr, nullptr, &written) ||
        !FileTimeToSystemTime(&written, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
      return std::nullopt;
    }
    return Date{local.wYear, local.wMonth, local.wDay};
  }

  // The same volume and file index: the same file, whatever its name.
  bool SameFileAs(const std::string& path) override {
    HANDLE other = CreateFileW(FullPath(base_, path).c_str(), 0,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (other == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION mine, theirs;
    bool same =
        GetFileInformationByHandle(handle_, &mine) && GetFileInformationByHandle(other, &theirs) &&
        mine.dwVolumeSerialNumber == theirs.dwVolumeSerialNumber &&
        mine.nFileIndexHigh == theirs.nFileIndexHigh && mine.nFileIndexLow == theirs.nFileIndexLow;
    CloseHandle(other);
    return same;
  }

 private:
  HANDLE handle_;
  size_t size_;
  std::string base_;
};

// The board lock: a byte-range lock far past the end of QUORL.CFG, a file no
// run replaces, opened with every sharing mode so that readers and editors
// are not kept from it. (Windows locks no directory.) Without QUORL.CFG the
// run stops at reading it, and there is nothing to lock. Closing the handle,
// or the process ending, releases the lock.
constexpr DWORD kLockOffsetHigh = 0x7fffffff;

class RangeLock : public FileLock {
 public:
  explicit RangeLock(HANDLE handle) : handle_(handle) {}
  ~RangeLock() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

 private:
  HANDLE handle_;
};

// The caller's socket that the board passes in DOOR32.SYS: read with a wait
// through select, written with send. The socket is the board's: the door
// leaves it open.
class SocketCallerLink final : public Host::CallerLink {
 public:
  explicit SocketCallerLink(SOCKET socket) : socket_(socket) {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~SocketCallerLink() override {
    if (started_) WSACleanup();
  }

  int Read(char* buffer, size_t size, std::chrono::milliseconds wait, size_t* count) override {
    *count = 0;
    if (gone_) return kCallerGone;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    const long long ms = std::max<long long>(0, std::min<long long>(wait.count(), 1LL << 30));
    timeval timeout{static_cast<long>(ms / 1000), static_cast<long>(ms % 1000 * 1000)};
    const int ready = select(0, &readable, nullptr, nullptr, &timeout);
    if (ready == SOCKET_ERROR) return Gone();
    if (ready == 0) return 0;
    const int got = recv(socket_, buffer, static_cast<int>(std::min<size_t>(size, 1 << 16)), 0);
    if (got <= 0) return Gone();  // closed, or reset
    *count = static_cast<size_t>(got);
    return 0;
  }

  int Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (gone_) return kCallerGone;
      const int sent =
          send(socket_, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 1 << 16)), 0);
      if (sent == SOCKET_ERROR) return Gone();
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return 0;
  }

 private:
  int Gone() {
    gone_ = true;
    return kCallerGone;
  }
  SOCKET socket_;
  bool started_ = false;
  bool gone_ = false;
};

// Standard input and output as the caller's line: a console put into raw
// mode (no echo, no line editing, the keys' VT sequences), a pipe read as
// far as it holds bytes, anything else read as it comes.
class StandardCallerLink final : public Host::CallerLink {
 public:
  StandardCallerLink()
      : input_(GetStdHandle(STD_INPUT_HANDLE)), output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    type_ = GetFileType(input_);
    if (type_ == FILE_TYPE_CHAR && GetConsoleMode(input_, &savedMode_)) {
      restore_ = SetConsoleMode(input_, ENABLE_VIRTUAL_TERMINAL_INPUT) != 0;
    }
    // A console shows the screens' ANSI sequences once asked to.
    if (GetConsoleMode(output_, &savedOutputMode_)) {
      restoreOutput_ = SetConsoleMode(output_, savedOutputMode_ |
                                                   ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
    }
  }
  ~StandardCallerLink() override {
    if (restore_) SetConsoleMode(input_, savedMode_);
    if (restoreOutput_) SetConsoleMode(output_, savedOutputMode_);
  }

  int Read(char* buffer, size_t size, std::chrono::milliseconds wait, size_t* count) override {
    *count = 0;
    if (gone_) return kCallerGone;
    const auto until = std::chrono::steady_clock::now() + wait;
    const auto left = [&] {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          until - std::chrono::steady_clock::now())
                          .count();
      return static_cast<DWORD>(std::clamp<long long>(ms, 0, 1LL << 30));
    };
    if (type_ == FILE_TYPE_PIPE) {
      for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr)) return Gone();
        if (available > 0) break;
        if (left() == 0) return 0;
        Sleep(std::min<DWORD>(left(), 10));
      }
    } else if (restore_) {
      for (;;) {
        if (WaitForSingleObject(input_, left()) != WAIT_OBJECT_0) return 0;
        // Only the keys pressed carry characters; other events are passed over.
        INPUT_RECORD records[64];
        DWORD got = 0;
        if (!ReadConsoleInputA(input_, records, 64, &got)) return Gone();
        for (DWORD i = 0; i < got && *count < size; ++i) {
          const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
          if (records[i].EventType == KEY_EVENT && key.bKeyDown && key.uChar.AsciiChar != 0) {
            buffer[(*count)++] = key.uChar.AsciiChar;
          }
        }
        if (*count > 0) return 0;
        if (left() == 0) return 0;
      }
    }
    DWORD got = 0;
    if (!ReadFile(input_, buffer, static_cast<DWORD>(std::min<size_t>(size, 1 << 16)), &got,
                  nullptr) ||
        got == 0) {
      return Gone();
    }
    *count = got;
    return 0;
  }

  int Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      if (gone_) return kCallerGone;
      DWORD wrote = 0;
      if (!WriteFile(output_, bytes.data(),
                     static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 16)), &wrote,
                     nullptr)) {
        return Gone();
      }
      bytes.remove_prefix(wrote);
    }
    return 0;
  }

 private:
  int Gone() {
    gone_ = true;
    return kCallerGone;
  }
  HANDLE input_;
  HANDLE output_;
  DWORD type_ = FILE_TYPE_UNKNOWN;
  DWORD savedMode_ = 0;
  DWORD savedOutputMode_ = 0;
  bool restore_ = false;
  bool restoreOutput_ = false;
  bool gone_ = false;
};

class WindowsHost : public Host {
 public:
  explicit WindowsHost(std::string base_dir) : base_(std::move(base_dir)) {}

  int LockFile(const std::string& path, std::chrono::milliseconds wait,
               std::unique_ptr<FileLock>* lock) override {
    HANDLE config = CreateFileW(FromBase(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (config == INVALID_HANDLE_VALUE) {
      if (LastErrno() != ENOENT) return LastErrno();
      *lock = std::make_unique<RangeLock>(INVALID_HANDLE_VALUE);
      return 0;
    }
    // LockFileEx without LOCKFILE_FAIL_IMMEDIATELY queues the runs that
    // wait for the range.
    const auto take = [config](DWORD flags) {
      OVERLAPPED range{};
      range.OffsetHigh = kLockOffsetHigh;
      if (LockFileEx(config, LOCKFILE_EXCLUSIVE_LOCK | flags, 0, 1, 0, &range)) return 0;
      DWORD error = GetLastError();
      return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EAGAIN : ErrnoFor(error);
    };
    if (int err =
            WaitForLock(wait, {[take] { return take(LOCKFILE_FAIL_IMMEDIATELY); },
                               [take] { return take(0); }, [config] { CloseHandle(config); }})) {
      return err;
    }
    *lock = std::make_unique<RangeLock>(config);
    return 0;
  }

  int OpenFile(const std::string& path, std::unique_ptr<ReadableFile>* file) override {
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (int err = OpenRegular(path, &handle)) return err;
    LARGE_INTEGER size{};
    GetFileSizeEx(handle, &size);
    *file =
        std::make_unique<WindowsReadableFile>(handle, static_cast<size_t>(size.QuadPart), base_);
    return 0;
  }

  int ReadFile(const std::string& path, std::string* contents) override {
    HANDLE file = INVALID_HANDLE_VALUE;
    if (int err = OpenRegular(path, &file)) return err;
    contents->clear();
    char buffer[65536];
    for (;;) {
      DWORD n = 0;
      if (!::ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
        int err = LastErrno();
        CloseHandle(file);
        return err;
      }
      if (n == 0) break;
      contents->append(buffer, n);
    }
    CloseHandle(file);
    return 0;
  }

  EntryInfo Inspect(const std::string& path) override {
    EntryInfo info;
    DWORD attributes = GetFileAttributesW(FromBase(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      int err = LastErrno();
      if (err != ENOENT) info.error = err;
      return info;
    }
    // The read-only attribute is the only write permission a Windows file
    // has: it reads as a file without write permission bits.
    info.mode = (attributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    info.kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryInfo::kDirectory
                : (attributes & FILE_ATTRIBUTE_DEVICE)  ? EntryInfo::kOther
                                                        : EntryInfo::kFile;
    return info;
  }

  int ListDirectory(const std::string& dir, std::vector<std::string>* names) override {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((FromBase(dir) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return LastErrno();
    names->clear();
    do {
      std::string name = Narrow(found.cFileName);
      if (name != "." && name != "..") names->push_back(std::move(name));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return 0;
  }

  // Links are the file system's own business here: the path itself is
  // written.
  int FollowLinks(const std::string& path, std::string* target, EntryInfo* info) override {
    *target = path;
    *info = Inspect(path);
    if (info->kind == EntryInfo::kFile) {
      HANDLE handle = CreateFileW(FromBase(path).c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      BY_HANDLE_FILE_INFORMATION file;
      if (handle != INVALID_HANDLE_VALUE) {
        if (GetFileInformationByHandle(handle, &file)) {
          info->identity = FileIdentity{
              file.dwVolumeSerialNumber,
              (static_cast<std::uint64_t>(file.nFileIndexHigh) << 32) | file.nFileIndexLow};
        }
        CloseHandle(handle);
      }
    }
    return 0;
  }

  // The scratch file is opened without sharing: while its writer lives,
  // deleting it is a sharing violation, which tells it from a crashed run's.
  int CreateTempFile(const std::string& dir, const std::string& prefix, std::string_view suffix,
                     std::string* path, std::unique_ptr<WritableFile>* file) override {
    // Six letters and digits after the prefix, as on Linux, lower case only,
    // since names differing in case are one name here.
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The clock alone repeats within a tick: a counter and the performance
    // counter make each call's names its own.
    static std::atomic<std::uint64_t> calls{0};
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    std::uint64_t seed = (static_cast<std::uint64_t>(ticks.QuadPart) * 2654435761u) ^
                         (static_cast<std::uint64_t>(GetCurrentProcessId()) << 32) ^
                         (calls.fetch_add(1) * 0xBF58476D1CE4E5B9u);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = dir + "/" + prefix;
      std::uint64_t x = seed + static_cast<std::uint64_t>(attempt) * 0x9E3779B97F4A7C15u;
      if (!suffix.empty()) {
        name += suffix;
      } else {
        for (int i = 0; i < 6; ++i, x /= 36) name += kDigits[x % 36];
      }
      HANDLE handle = CreateFileW(FromBase(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
      if (handle == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_EXISTS) {
          if (!suffix.empty()) return EEXIST;
          continue;
        }
        return LastErrno();
      }
      *path = name;
      *file = std::make_unique<WindowsWritableFile>(handle);
      return 0;
    }
    return EEXIST;
  }

  // MOVEFILE_WRITE_THROUGH returns only once the move is on disk, so a
  // failed flush is the move's failure.
  int Rename(const std::string& from, const std::string& to) override {
    std::wstring target = FromBase(to);
    // A file replaced keeps the name it has on disk, whatever its case.
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(target.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      FindClose(search);
      size_t slash = target.find_last_of(L"/\\");
      target = (slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1)) +
               found.cFileName;
    }
    if (!MoveFileExW(FromBase(from).c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return LastErrno();
    }
    return 0;
  }

  int Remove(const std::string& path) override {
    return DeleteFileW(FromBase(path).c_str()) ? 0 : LastErrno();
  }

  // Only files are scratch files; one still open by its writer gives a
  // sharing violation (EBUSY) and stays.
  int RemoveScratchFile(const std::string& path) override {
    std::wstring name = FromBase(path);
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrno();
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) return EACCES;
    // A crashed run may have left it read-only, as the file it was to replace.
    if (attributes & FILE_ATTRIBUTE_READONLY) {
      SetFileAttributesW(name.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    }
    return DeleteFileW(name.c_str()) ? 0 : LastErrno();
  }

  int OpenToAppend(const std::string& path, std::unique_ptr<AppendableFile>* file,
                   bool* created) override {
    std::wstring name = FromBase(path);
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return EISDIR;
    }
    HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastErrno();
    *created = GetLastError() != ERROR_ALREADY_EXISTS;
    if (GetFileType(handle) != FILE_TYPE_DISK) {
      CloseHandle(handle);
      return EACCES;
    }
    *file = std::make_unique<WindowsAppendableFile>(handle);
    return 0;
  }

  // Windows syncs no directory: a new file's FlushFileBuffers is what it has.
  int SyncDirectory(const std::string&) override { return 0; }

  unsigned NewFileMode() override { return 0666; }

  std::string WorkingDirectory() override {
    if (IsAbsolute(base_)) return base_;
    DWORD size = GetCurrentDirectoryW(0, nullptr);
    std::wstring cwd(size, L'\0');
    cwd.resize(GetCurrentDirectoryW(size, cwd.data()));
    return base_.empty() ? Narrow(cwd) : Narrow(cwd) + "\\" + base_;
  }

  Date Today() override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return Date{now.wYear, now.wMonth, now.wDay};
  }

  LocalTime Now() override {
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) local = utc;
    return LocalTime{Date{local.wYear, local.wMonth, local.wDay}, local.wHour, local.wMinute,
                     local.wSecond, static_cast<int>(MinutesBetween(local, utc))};
  }

  std::optional<std::string> GetEnv(const std::string& name) override {
    std::wstring wide_name = Wide(name);
    SetLastError(ERROR_SUCCESS);
    DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
    if (size == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    std::wstring value(size, L'\0');
    DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
    value.resize(length < size ? length : 0);
    return Narrow(value);
  }

  // A drive letter names the machine's own drive.
  std::optional<std::string> SystemDrive(char letter) override {
    return std::string(1, letter) + ":";
  }

  // A console on both standard handles. (The C runtime's isatty also says
  // yes for the null device.)
  bool ConsoleAttached() override {
    return IsConsole(GetStdHandle(STD_INPUT_HANDLE)) &&
           IsConsole(GetStdHandle(STD_OUTPUT_HANDLE));
  }

  // A console that takes ANSI colour codes: the first call asks it to.
  bool OutputIsTerminal() override {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode;
    if (!IsConsole(output) || !GetConsoleMode(output, &mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
  }

  std::string_view ConsoleLineEnd() override {
    return IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)) ? "\r\n" : "\n";
  }

  void WaitForKey() override {
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    Sleep(250);
    FlushConsoleInputBuffer(input);
    for (;;) {
      INPUT_RECORD record;
      DWORD count = 0;
      if (!ReadConsoleInputW(input, &record, 1, &count) || count == 0) return;
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
    }
  }

  // CreateProcessW searches the program's directory, the working directory,
  // the system directories and PATH, adding ".exe" to a name without an
  // extension. Every inheritable handle goes with it: a DOOR32.SYS door
  // finds the caller's socket by its number.
  int RunChild(const std::vector<std::string>& argv, ChildEnd* end) override {
    if (argv.empty()) return ENOENT;
    std::wstring line;
    for (const std::string& arg : argv) AppendArgument(WideArgument(arg), line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const auto start = std::chrono::steady_clock::now();
    // Ctrl-C and Ctrl-Break reach the door, which shares the console; this
    // process ignores them until it has ended.
    SetConsoleCtrlHandler(LeaveKeysToTheDoor, TRUE);
    // The door starts suspended in a job that ends it, and whatever it has
    // started, when the job's one handle closes: when this process ends,
    // whatever ends it. Where the job cannot be made or joined (a system
    // that nests no jobs), the door runs all the same.
    HANDLE job = DoorJob();
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &process)) {
      const DWORD error = GetLastError();
      if (job != nullptr) CloseHandle(job);
      SetConsoleCtrlHandler(LeaveKeysToTheDoor, FALSE);
      return error == ERROR_BAD_EXE_FORMAT || error == ERROR_EXE_MACHINE_TYPE_MISMATCH
                 ? EACCES
                 : ErrnoFor(error);
    }
    if (job != nullptr && !AssignProcessToJobObject(job, process.hProcess)) {
      CloseHandle(job);
      job = nullptr;
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    if (job != nullptr) CloseHandle(job);
    SetConsoleCtrlHandler(LeaveKeysToTheDoor, FALSE);
    end->elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    end->signal = 0;
    end->exitStatus = static_cast<int>(code);
    return 0;
  }

  // Windows keeps no permission bits that a step could be asked about ahead
  // of it but the read-only attribute of a file.
  int CheckAccess(const std::string& path, int mode) override {
    const DWORD attributes = GetFileAttributesW(FromBase(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastErrno();
    if ((mode & kMayWrite) != 0 && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
        (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return EACCES;
    }
    return 0;
  }
  int FreeSpace(const std::string& path, std::uint64_t* bytes) override {
    ULARGE_INTEGER available;
    if (!GetDiskFreeSpaceExW(FromBase(path).c_str(), &available, nullptr, nullptr)) {
      return LastErrno();
    }
    *bytes = available.QuadPart;
    return 0;
  }
  long RunningUser() override { return -1; }
  std::string UserName(long) override { return ""; }
  bool ErrorMayReachCaller() override {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    return IsConsole(error) || IsSocket(error);
  }

 private:
  // A console handle: a character device that answers as a console. A
  // pipe, a file or the null device never is one, whatever else answers.
  static bool IsConsole(HANDLE handle) {
    DWORD mode;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
  }

  // A socket handle (a board that hands its doors the caller's connection):
  // Windows calls it a pipe, and only Winsock tells the two apart.
  static bool IsSocket(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    if (GetFileType(handle) != FILE_TYPE_PIPE) return false;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    int type = 0;
    int size = sizeof type;
    const bool socket = getsockopt(reinterpret_cast<SOCKET>(handle), SOL_SOCKET, SO_TYPE,
                                   reinterpret_cast<char*>(&type), &size) == 0;
    WSACleanup();
    return socket;
  }

  // A job whose processes end when its last handle closes; nothing when
  // none can be made. Its handle is not inherited: this process alone holds
  // it.
  static HANDLE DoorJob() {
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) return nullptr;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits)) {
      CloseHandle(job);
      return nullptr;
    }
    return job;
  }

  // Opens a file for reading that is a file on a disk: a directory is
  // EISDIR, a console, the null device or a pipe EACCES.
  int OpenRegular(const std::string& path, HANDLE* handle) const {
    std::wstring name = FromBase(path);
    DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      return EISDIR;
    }
    *handle = CreateFileW(name.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (*handle == INVALID_HANDLE_VALUE) return LastErrno();
    if (GetFileType(*handle) != FILE_TYPE_DISK) {
      CloseHandle(*handle);
      *handle = INVALID_HANDLE_VALUE;
      return EACCES;
    }
    return 0;
  }

  std::wstring FromBase(const std::string& path) const { return FullPath(base_, path); }

  std::string base_;

 public:
  // --- The caller's line.
  int OpenCallerLink(std::optional<std::uint64_t> socket,
                     std::unique_ptr<CallerLink>* link) override {
    if (socket) {
      *link = std::make_unique<SocketCallerLink>(static_cast<SOCKET>(*socket));
    } else {
      *link = std::make_unique<StandardCallerLink>();
    }
    return 0;
  }
};

}  // namespace

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) {
    // "C:NAME" is NAME in drive C's current directory.
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : ".";
  }
  if (slash == 0) return "/";
  // "C:/NAME" is NAME in the root of drive C.
  return slash == 2 && path[1] == ':' ? path.substr(0, 3) : path.substr(0, slash);
}

std::string_view LastPartOf(std::string_view path) {
  // "C:NAME" is NAME.
  if (path.size() >= 2 && path[1] == ':') path.remove_prefix(2);
  return path.substr(path.find_last_of("/\\") + 1);
}

std::unique_ptr<Host> NewSystemHost(std::string base_dir) {
  return std::make_unique<WindowsHost>(std::move(base_dir));
}

}  // namespace quorl
