#include "util/program_shell.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "util/ascii.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"
#include "util/line_ends.h"
#include "util/operator_text.h"

namespace quorl {
namespace {

// Standard output; a write that fails is fatal.
class StandardOutput final : public Output {
 public:
  void Append(std::string_view bytes) override {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) Fail();
  }
  // stdio buffers its output, so a full disk may show only here, after every Append has succeeded.
  void Flush() override {
    if (std::fflush(stdout) != 0) Fail();
  }

 private:
  [[noreturn]] static void Fail() {
    // Copied first, since building the message may itself change errno.
    const int err = errno;
    throw FatalError(ErrorTextForErrno(err, FileOp::kWrite), site::kWriteFile,
                     "cannot write to standard output: " + ErrnoReason(err));
  }
};

// The answer that the arguments ask for alone, if they do.
RunEnd::Answer AnswerAskedFor(const std::vector<std::string>& args) {
  if (args.size() != 1) return RunEnd::Answer::kNone;
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "/?") return RunEnd::Answer::kHelp;
  if (args[0] == "--version") return RunEnd::Answer::kVersion;
  return RunEnd::Answer::kNone;
}

// What has been shown goes out before the line that says why the run
// stopped; a failure of it is that line's matter already.
void FlushWhatWasShown(Output& out) {
  try {
    out.Flush();
  } catch (const FatalError&) {
  }
}

}  // namespace

ByteSink& StandardErrorSink() {
  // Standard error, for the operator's lines.
  class StandardError final : public ByteSink {
   public:
    void Append(std::string_view bytes) override {
      std::fwrite(bytes.data(), 1, bytes.size(), stderr);
      std::fflush(stderr);
    }
  };
  // Static, so that the returned reference outlives the call.
  static StandardError err;
  return err;
}

int RunShell(const Program& program, Host& host, const std::vector<std::string>& args, Output& out,
             ByteSink& err) {
  ConsoleLineEnds console(out, host.ConsoleLineEnd());
  ByteSink& shown = program.consoleText ? static_cast<ByteSink&>(console) : out;
  std::optional<RunEnd> end;
  const auto body = [&] {
    const RunEnd::Answer asked = AnswerAskedFor(args);
    end = asked != RunEnd::Answer::kNone ? RunEnd(asked) : program.run(host, args, shown, err);
    if (end->answer == RunEnd::Answer::kHelp) shown.Append(program.usage);
    if (end->answer == RunEnd::Answer::kVersion) {
      shown.Append(std::string(program.name) + " " QUORL_VERSION "\n");
    }
    out.Flush();
  };
  const std::string name(program.name);
  if (!program.module.empty()) {
    if (const int status = RunProgram(program.module, host, body, stdout, err); status != kExitOk) {
      return status;
    }
  } else if (const std::optional<FatalError> error = FatalErrorOf(body)) {
    FlushWhatWasShown(out);
    if (IsOutOfMemory(*error)) {
      err.Append(program.outOfMemory.empty()
                     ? OperatorNote(*error, program.name)
                     : name + ": " + std::string(program.outOfMemory) + "\n");
    } else {
      err.Append(program.detailAsIs ? DetailNote(*error, program.name)
                                    : OperatorNote(*error, program.name));
    }
    return kExitFatal;
  }
  if (end->badUsage) {
    // An argument quoted back is the operator's, but may hold any byte:
    // each line of the text stays one line on the terminal.
    std::string what;
    for (size_t start = 0;;) {
      const size_t lf = end->badUsage->what.find('\n', start);
      what += OnOneLine(std::string_view(end->badUsage->what).substr(start, lf - start));
      if (lf == std::string::npos) break;
      what += '\n';
      start = lf + 1;
    }
    err.Append(name + ": " + what + "\n" +
               (end->badUsage->withUsage ? std::string(program.usage) : std::string()));
    return kExitUsage;
  }
  return end->status;
}

int ProgramMain(const Program& program, int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::unique_ptr<Host> host = NewSystemHost();
  StandardOutput out;
  ByteSink& standard_error = StandardErrorSink();
  const std::unique_ptr<ByteSink> lines =
      program.operatorLines ? program.operatorLines(*host, standard_error) : nullptr;
  return RunShell(program, *host, args, out, lines ? *lines : standard_error);
}

bool LooksLikeOption(std::string_view arg) {
  if (arg.starts_with("--")) return true;
  return arg.size() >= 2 && arg[0] == '-' && IsAsciiLetter(arg[1]);
}

}  // namespace quorl
