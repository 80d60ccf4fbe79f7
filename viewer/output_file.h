// A file that quorlview writes: the PNG picture or the web page.
#ifndef QUORL_VIEWER_OUTPUT_FILE_H_
#define QUORL_VIEWER_OUTPUT_FILE_H_

#include <memory>
#include <string>
#include <string_view>

#include "host/host.h"
#include "util/byte_sink.h"

namespace quorl {

// The bytes go to a scratch file beside the file named (a symbolic link is
// followed), which replaces it at Commit, keeping its permissions: a reader
// sees the old file or the new one, never a part, and a failure leaves the
// old one whole. A directory, a device or a read-only file is not replaced.
// Every failure throws FatalError with "cannot write PATH: REASON".
class OutputFile final : public ByteSink {
 public:
  OutputFile(Host& host, std::string path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the scratch file unless Commit put it in place.
  ~OutputFile() override;

  void Append(std::string_view bytes) override;
  void Commit();

 private:
  void WriteHeld();
  [[noreturn]] void Fail(int err, std::string_view reason = {});

  Host& host_;
  std::string path_;    // as named
  std::string target_;  // links followed
  unsigned mode_ = 0;
  std::string scratch_;
  std::unique_ptr<WritableFile> file_;
  std::string held_;
};

}  // namespace quorl

#endif  // QUORL_VIEWER_OUTPUT_FILE_H_
