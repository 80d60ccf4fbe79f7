// quorlstat: the sysop runs it in the board's directory to see which doors
// the callers play, or to rewrite the bulletins (a nightly event).

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "reporter/line_ends.h"
#include "reporter/reporter_run.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"

namespace {

// Standard output; a write that fails is fatal.
class StandardOutput final : public quorl::ByteSink {
 public:
  void Append(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0) {
      const int err = errno;
      throw quorl::FatalError(quorl::ErrorTextForErrno(err, quorl::FileOp::kWrite),
                              quorl::site::kWriteFile,
                              "cannot write to standard output: " + quorl::ErrnoReason(err));
    }
  }
};

class StandardError final : public quorl::ByteSink {
 public:
  void Append(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<quorl::Host> host = quorl::NewSystemHost();
  StandardOutput standard_output;
  quorl::ConsoleLineEnds out(standard_output, host->ConsoleLineEnd());
  StandardError err;
  return quorl::RunReporter(*host, args, out, err);
}
