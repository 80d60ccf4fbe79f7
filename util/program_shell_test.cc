/*
 * Puts a table of runs through RunShell in-process and compares the exit status and both streams
 * with literal text. The loop builds a fresh Program for each case, so no setting carries over to
 * the next. StringOutput takes the place of standard output, and ConsoleHost asks for CR LF. The
 * module name stays empty, so fatal errors take the shell's own catch blocks and not RunProgram.
 */
#include "util/program_shell.h"

#include <gtest/gtest.h>

#include <new>

#include "host/memory_host.h"
#include "util/fatal_error.h"
#include "util/fatal_report.h"

namespace quorl {
namespace {

class StringOutput final : public Output {
 public:
  void Append(std::string_view bytes) override { bytes_.append(bytes); }
  void Flush() override {
    // When set, the flush in the body throws, and so does the one in FlushWhatWasShown, which
    // swallows it: the operator still gets a single line.
    if (failFlush) throw FatalError(error_text::kDiskFull, site::kWriteFile, "flush failed");
  }
  const std::string& bytes() const { return bytes_; }
  bool failFlush = false;

 private:
  std::string bytes_;
};

// Forces the CR LF conversion on whatever platform the test runs.
struct ConsoleHost : MemoryHost {
  std::string_view ConsoleLineEnd() override { return "\r\n"; }
};

// What the shell makes of a run's every way to end: the answers to --help
// and --version, bad usage, a status, a fatal error, a memory request
// refused, standard output failing; in the program's own words. What the
// program shows is console text: CR LF on a console that wants them.
TEST(RunShell, EndsEachRunAsTheProgramSays) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    // Null for "/?" and "--version": alone, they are answered before a run would be called.
    std::function<RunEnd(ByteSink& out)> run;
    bool viewerWords;
    bool failFlush;
    int status;
    std::string out;
    // Expected with bare LFs, as only `out` goes through the line end filter.
    std::string err;
  } cases[] = {
      {"help", {"/?"}, nullptr, false, false, kExitOk, "usage: demo\r\n", ""},
      {"version", {"--version"}, nullptr, false, false, kExitOk, "demo " QUORL_VERSION "\r\n", ""},
      {"help asked by the run",
       {"-a", "--help"},
       [](ByteSink&) { return RunEnd::Answer::kHelp; },
       false,
       false,
       kExitOk,
       "usage: demo\r\n",
       ""},
      {"bad usage",
       {"-x"},
       [](ByteSink&) { return BadUsage{"unknown option '-x'"}; },
       false,
       false,
       kExitUsage,
       "",
       "demo: unknown option '-x'\nusage: demo\n"},
      {"bad usage quoting a control byte",
       {"-\x1b[2J"},
       [](ByteSink&) { return BadUsage{"unknown option '-\x1b[2J'\nsee the manual", false}; },
       false,
       false,
       kExitUsage,
       "",
       "demo: unknown option '-<1B>[2J'\nsee the manual\n"},
      {"bad usage, the line alone",
       {"9"},
       [](ByteSink&) {
         return BadUsage{"door 9 is not on this board", false};
       },
       false,
       false,
       kExitUsage,
       "",
       "demo: door 9 is not on this board\n"},
      {"status",
       {},
       [](ByteSink& out) {
         // The lone LF gains a CR; the CR LF gets no second one.
         out.Append("a\nb\r\n");
         return RunEnd(3);
       },
       false,
       false,
       3,
       "a\r\nb\r\n",
       ""},
      {"fatal error",
       {},
       [](ByteSink&) -> RunEnd {
         // A lambda that only throws would be deduced to return void, hence the spelled-out
         // RunEnd. The LF in the detail comes out as <0A>.
         throw FatalError(error_text::kFileNotFound, site::kOpenForReading, "'A\nB': gone");
       },
       false,
       false,
       kExitFatal,
       "",
       "demo: 'A<0A>B': gone\n"},
      {"fatal error, viewer's words",
       {},
       [](ByteSink&) -> RunEnd {
         // With detailAsIs the same LF goes out as it is.
         throw FatalError(error_text::kFileNotFound, site::kOpenForReading, "'A\nB': gone");
       },
       true,
       false,
       kExitFatal,
       "",
       "demo: 'A\nB': gone\n"},
      {"memory",
       {},
       [](ByteSink&) -> RunEnd { throw std::bad_alloc(); },
       false,
       false,
       kExitFatal,
       "",
       "demo: a memory request was refused\n"},
      {"memory, viewer's words",
       {},
       [](ByteSink&) -> RunEnd { throw std::bad_alloc(); },
       true,
       false,
       kExitFatal,
       "",
       "demo: out of memory\n"},
      {"output failing",
       {},
       [](ByteSink&) { return RunEnd(kExitOk); },
       false,
       true,
       kExitFatal,
       "",
       "demo: flush failed\n"},
  };
  ConsoleHost host;
  for (const auto& c : cases) {
    Program program;
    program.name = "demo";
    program.usage = "usage: demo\n";
    // Capturing `c` by reference holds because the run ends within this iteration.
    program.run = [&c](Host&, const std::vector<std::string>&, ByteSink& out, ByteSink&) {
      return c.run(out);
    };
    program.consoleText = true;
    if (c.viewerWords) {
      program.detailAsIs = true;
      program.outOfMemory = "out of memory";
    }
    StringOutput out;
    out.failFlush = c.failFlush;
    StringSink err;
    EXPECT_EQ(RunShell(program, host, c.args, out, err), c.status) << c.name;
    EXPECT_EQ(out.bytes(), c.out) << c.name;
    EXPECT_EQ(err.bytes(), c.err) << c.name;
  }
}

}  // namespace
}  // namespace quorl
