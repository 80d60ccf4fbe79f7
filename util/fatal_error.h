#ifndef QUORL_UTIL_FATAL_ERROR_H_
#define QUORL_UTIL_FATAL_ERROR_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorl {

// The error texts of the fatal report. They are the system's own bytes and
// callers and scripts may match on them, so they never change.
namespace error_text {
inline constexpr const char kFileNotFound[] = "File not found";
inline constexpr const char kPathNotFound[] = "Path not found";
inline constexpr const char kBadFileName[] = "Bad file name";
inline constexpr const char kPermissionDenied[] = "Permission denied";
inline constexpr const char kPathFileAccess[] = "Path/File access error";
inline constexpr const char kTooManyFiles[] = "Too many files";
inline constexpr const char kInputPastEnd[] = "Input past end of file";
inline constexpr const char kDiskFull[] = "Disk full";
inline constexpr const char kDiskNotReady[] = "Disk not ready";
inline constexpr const char kDeviceIoError[] = "Device I/O error";
inline constexpr const char kOverflow[] = "Overflow";
inline constexpr const char kIllegalFunctionCall[] = "Illegal function call";
inline constexpr const char kSubscriptOutOfRange[] = "Subscript out of range";
inline constexpr const char kOutOfMemory[] = "Out of memory";
}  // namespace error_text

// Where a fatal error arose, shown in the report as SSSS:OOOO. Every failing
// operation has its own fixed value, so a report tells which step failed;
// no two operations share one.
struct Location {
  std::uint16_t segment;
  std::uint16_t offset;
};

namespace site {
// Shared operations.
inline constexpr Location kOpenForReading{0x1000, 0x0010};
inline constexpr Location kCreateForWriting{0x1000, 0x0020};
inline constexpr Location kWriteFile{0x1000, 0x0030};
inline constexpr Location kReadLine{0x1000, 0x0040};
inline constexpr Location kReadNumberItem{0x1000, 0x0050};
inline constexpr Location kNumericText{0x1000, 0x0060};
inline constexpr Location kIntegerConversion{0x1000, 0x0070};
inline constexpr Location kMemory{0x1000, 0x0090};
// The board's and the programs' steps have theirs in board/error_sites.h.
}  // namespace site

// The one error type of the system: thrown where an operation fails, turned
// into the fatal report by the program's main function.
//
// The report on standard output says only what failed and where, in the
// system's fixed words. The detail is for the operator at a shell: the file
// (as the board named it and as it was found on disk) and the operating
// system's reason, or the value that caused the failure. It goes to standard
// error; it may be empty.
class FatalError : public std::runtime_error {
 public:
  FatalError(const char* text, Location where, std::string detail = {})
      : std::runtime_error(text), where_(where), detail_(std::move(detail)) {}
  const char* text() const noexcept { return what(); }
  Location where() const noexcept { return where_; }
  const std::string& detail() const noexcept { return detail_; }

 private:
  Location where_;
  std::string detail_;
};

// The detail of a failure on a file: "'NAME' ('PATH'): REASON", where NAME is
// the file as the system or the board names it and PATH where it lies on this
// machine, as its operator spells it (operator_text.h); "'NAME': REASON" when
// the two are the same or PATH is unknown ("").
std::string FileDetail(std::string_view name, std::string_view path, std::string_view reason);

// The operating system's description of an errno value; for EINVAL, which a
// file call gives for a name the system refuses, that the name is unusable.
std::string ErrnoReason(int err);

// Error text for a failed operating-system call. The whole mapping from errno
// values onto the system's error texts lives here.
enum class FileOp { kRead, kWrite };
const char* ErrorTextForErrno(int err, FileOp op);

}  // namespace quorl

#endif  // QUORL_UTIL_FATAL_ERROR_H_
