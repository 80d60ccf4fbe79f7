#include "util/fatal_report.h"

#include <new>

namespace quorl {

std::string FatalReportText(const FatalError& error, std::string_view module) {
  std::string field(module.substr(0, 8));
  field.resize(8, ' ');
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", error.where().segment, error.where().offset);
  return "\r\n" + std::string(error.text()) + " in module " + field + " at address " + address +
         "\r\n";
}

int RunProgram(std::string_view module, Host& host, const std::function<void()>& body,
               std::FILE* out) {
  std::string report;
  try {
    body();
    return kExitOk;
  } catch (const FatalError& error) {
    report = FatalReportText(error, module);
  } catch (const std::bad_alloc&) {
    report = FatalReportText(FatalError(error_text::kOutOfMemory, site::kMemory), module);
  }
  std::fwrite(report.data(), 1, report.size(), out);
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
