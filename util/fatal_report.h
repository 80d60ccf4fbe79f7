// The one place a fatal error becomes words: the report on the caller's
// screen, the operator's line, and the forms of it that a program's own
// lines quote (quorl's outputs not written, quorlset --check's findings).
#ifndef QUORL_UTIL_FATAL_REPORT_H_
#define QUORL_UTIL_FATAL_REPORT_H_

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"
#include "util/byte_sink.h"
#include "util/fatal_error.h"

namespace quorl {

// Exit statuses of the programs.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFatal = 1;
inline constexpr int kExitUsage = 2;

// The fatal error of a memory request refused (std::bad_alloc), and whether
// an error is that one.
FatalError OutOfMemoryError();
bool IsOutOfMemory(const FatalError& error);

// Runs `step` and gives the fatal error it stopped with (a memory request
// refused as OutOfMemoryError()), or nothing when it ran to its end: the one
// catch of a run's failure, for RunProgram, the program shell and a step
// whose failure is only a line for the operator (quorl's door session).
std::optional<FatalError> FatalErrorOf(const std::function<void()>& step);

// The report line: CR LF, the error text, " in module ", the module name as
// an 8-character field, " at address ", the location as SSSS:OOOO, CR LF.
std::string FatalReportText(const FatalError& error, std::string_view module);

// What the operator's line says of a fatal error: its detail on one line
// (operator_text.h), or its error text when it has none.
std::string OperatorLine(const FatalError& error);

// The line for the operator on standard error: the program's name (its
// module name in lower case), ": ", and the error's detail on one line
// (operator_text.h; its error text when it has none), then LF. For example
// "quorl: 'QUORL.STA': No such file or directory".
std::string OperatorNote(const FatalError& error, std::string_view module);

// The same line with the detail as it is, for a program whose details are
// its own words on one line (quorlview): "quorlview: cannot read X: ...".
std::string DetailNote(const FatalError& error, std::string_view program);

// The error text and, after ": ", its detail on one line: "Path not found:
// 'TEXT/X.ANS': No such file or directory" (quorlset --check's findings,
// where the text tells what quorl would report).
std::string TextAndDetail(const FatalError& error);

// Runs a program's body. A fatal error (or a failed memory request) becomes
// the report on `out` and the operator's line on `err`; when the console is
// attached the report then ends with "Hit any key to return to system" and a
// key wait. Gives the exit status. The report is written and flushed with
// its result checked, and tried once more when that fails.
int RunProgram(std::string_view module, Host& host, const std::function<void()>& body,
               std::FILE* out = stdout, ByteSink& err = StandardErrorSink());

}  // namespace quorl

#endif  // QUORL_UTIL_FATAL_REPORT_H_
