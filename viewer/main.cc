// quorlview: the operator runs it to see a board display file in the
// terminal, or to write it as an .ANS file, a PNG picture or a web page.

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"
#include "util/program_info.h"
#include "viewer/options.h"
#include "viewer/run.h"

namespace {

// Standard output; a write that fails is fatal.
class StandardOutput final : public quorl::Output {
 public:
  void Append(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) Fail();
  }
  void Flush() override {
    if (std::fflush(stdout) != 0) Fail();
  }

 private:
  [[noreturn]] static void Fail() {
    const int err = errno;
    throw quorl::FatalError(quorl::ErrorTextForErrno(err, quorl::FileOp::kWrite),
                            quorl::site::kWriteFile,
                            "cannot write to standard output: " + quorl::ErrnoReason(err));
  }
};

// Standard error, for the one line that says what went wrong.
class StandardError final : public quorl::ByteSink {
 public:
  void Append(std::string_view bytes) override {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (quorl::AnswerInfoRequest(args, "quorlview", quorl::ViewerUsage())) return quorl::kExitOk;
  std::unique_ptr<quorl::Host> host = quorl::NewSystemHost();
  StandardOutput out;
  StandardError err;
  return quorl::Run(*host, args, out, err);
}
