#include "util/fatal_report.h"

#include <new>

#include "util/ascii.h"
#include "util/operator_text.h"

namespace quorl {

FatalError OutOfMemoryError() {
  return FatalError(error_text::kOutOfMemory, site::kMemory, "a memory request was refused");
}

bool IsOutOfMemory(const FatalError& error) {
  return error.where().segment == site::kMemory.segment &&
         error.where().offset == site::kMemory.offset;
}

std::optional<FatalError> FatalErrorOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const FatalError& error) {
    return error;
  } catch (const std::bad_alloc&) {
    return OutOfMemoryError();
  }
  return std::nullopt;
}

std::string FatalReportText(const FatalError& error, std::string_view module) {
  // Cuts or pads the name to exactly eight characters: "QUORL" gains three spaces.
  std::string field(module.substr(0, 8));
  field.resize(8, ' ');
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", error.where().segment, error.where().offset);
  return "\r\n" + std::string(error.text()) + " in module " + field + " at address " + address +
         "\r\n";
}

std::string OperatorLine(const FatalError& error) {
  return error.detail().empty() ? std::string(error.text()) : OnOneLine(error.detail());
}

std::string OperatorNote(const FatalError& error, std::string_view module) {
  std::string note(module);
  for (char& c : note) c = AsciiLower(c);
  note += ": ";
  note += OperatorLine(error);
  return note + "\n";
}

std::string DetailNote(const FatalError& error, std::string_view program) {
  return std::string(program) + ": " + error.detail() + "\n";
}

std::string TextAndDetail(const FatalError& error) {
  return std::string(error.text()) +
         (error.detail().empty() ? "" : ": " + OnOneLine(error.detail()));
}

namespace {

// Writes `text` on `stream` and flushes it, its result checked: a write or
// flush that fails is tried once more, so that one failed system call does
// not cost the caller the report.
void WriteReport(std::FILE* stream, std::string_view text) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
        std::fflush(stream) == 0) {
      return;
    }
    std::clearerr(stream);
  }
}

}  // namespace

int RunProgram(std::string_view module, Host& host, const std::function<void()>& body,
               std::FILE* out, ByteSink& err) {
  const std::optional<FatalError> error = FatalErrorOf(body);
  if (!error) return kExitOk;
  WriteReport(out, FatalReportText(*error, module));
  err.Append(OperatorNote(*error, module));
  if (host.ConsoleAttached()) {
    std::fputs("\r\nHit any key to return to system", out);
    std::fflush(out);
    host.WaitForKey();
    std::fputs("\r\n", out);
  }
  std::fflush(out);
  return kExitFatal;
}

}  // namespace quorl
