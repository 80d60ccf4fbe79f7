// The shell every program runs in: its arguments, the answers to --help and
// --version, bad usage (status 2), the fatal error's report and the line for
// the operator, a memory request refused, and standard output flushed. A
// program's main names only the program (Program) and hands it to
// ProgramMain.
#ifndef QUORL_UTIL_PROGRAM_SHELL_H_
#define QUORL_UTIL_PROGRAM_SHELL_H_

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/host.h"
#include "util/byte_sink.h"

namespace quorl {

// Where a program writes what it shows: standard output in a run, a string
// in tests.
class Output : public ByteSink {
 public:
  // Hands on whatever is held back; a failure is fatal (FatalError).
  virtual void Flush() = 0;
};

// Bad usage that a program's run finds, before it reads or writes a file:
// "NAME: WHAT" on standard error, then the usage text unless the line says
// it all, and exit status 2.
struct BadUsage {
  std::string what;
  bool withUsage = true;
};

// How a program's run ends: with its exit status, with bad usage, or asking
// the shell for the usage text or the version on standard output.
struct RunEnd {
  enum class Answer { kNone, kHelp, kVersion };
  RunEnd(int status) : status(status) {}              // NOLINT: a run returns its status
  RunEnd(BadUsage bad) : badUsage(std::move(bad)) {}  // NOLINT
  RunEnd(Answer answer) : answer(answer) {}           // NOLINT

  int status = 0;
  std::optional<BadUsage> badUsage;
  Answer answer = Answer::kNone;
};

// A program's run: `args` are the arguments after its name; what it shows
// goes to `out`, what it tells the operator to `err`. A fatal error is
// thrown (FatalError), never caught here.
using ProgramRun = std::function<RunEnd(Host& host, const std::vector<std::string>& args,
                                        ByteSink& out, ByteSink& err)>;

struct Program {
  std::string_view name;  // "quorlstat": the version line, the operator's lines
  // The fatal report's module name ("QUORL"): a fatal error is then reported
  // on standard output, the caller's screen, as well (RunProgram). Empty:
  // only the operator's line on standard error.
  std::string_view module = {};
  std::string_view usage;
  ProgramRun run;
  // What standard output shows is text for the console: a Windows console
  // gets CR LF line ends (ConsoleLineEnds).
  bool consoleText = false;
  // quorlview's own words for a fatal error: its detail as it is, and this
  // for a memory request refused (empty: OutOfMemoryError's detail).
  bool detailAsIs = false;
  std::string_view outOfMemory = {};
  // Where the program's lines for the operator go when not to standard
  // error alone (quorl's notes): made from the host and standard error, and
  // given to the run, the fatal report and bad usage alike. Empty: standard
  // error.
  std::function<std::unique_ptr<ByteSink>(Host& host, ByteSink& standard_error)> operatorLines =
      {};
};

// Runs `program` on `args` with `out` and `err`, in-process. The answers to
// "--help", "-h", "/?" and "--version" alone come first; standard output is
// flushed at the end, and its failure is fatal. Gives the exit status:
// kExitOk, kExitFatal, kExitUsage or the run's own.
int RunShell(const Program& program, Host& host, const std::vector<std::string>& args, Output& out,
             ByteSink& err);

// The whole of a program's main: the system host and the standard streams.
int ProgramMain(const Program& program, int argc, char** argv);

// True for an argument written as an option: one that starts with "--", or
// with "-" and a letter. "-1", "-.5" and "-1E2" are numbers, not options.
bool LooksLikeOption(std::string_view arg);

}  // namespace quorl

#endif  // QUORL_UTIL_PROGRAM_SHELL_H_
