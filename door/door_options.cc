#include "door/door_options.h"

#include "history/periods.h"
#include "util/program_shell.h"

namespace quorl {

std::optional<DoorOptions> ParseDoorOptions(const std::vector<std::string>& args,
                                            std::string& error) {
  DoorOptions options;
  bool dropped = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> value;
    if (const size_t equals = arg.find('=');
        arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg.resize(equals);
    }
    if (arg == "--ascii" && !value) {
      options.ascii = true;
    } else if (arg == "--utf8" && !value) {
      options.utf8 = true;
    } else if (arg == "--as-of") {
      if (!value && i + 1 < args.size()) value = args[++i];
      if (!value) {
        error = "--as-of needs a value";
        return std::nullopt;
      }
      options.asOf = ParseIsoDate(*value);
      if (!options.asOf) {
        error = "--as-of takes a date, YYYY-MM-DD, not '" + *value + "'";
        return std::nullopt;
      }
    } else if (LooksLikeOption(args[i]) || value) {
      error = "unknown option '" + args[i] + "'";
      return std::nullopt;
    } else if (!dropped && !arg.empty()) {
      options.dropFile = arg;
      dropped = true;
    } else {
      error = "one drop file at most, not '" + arg + "' as well";
      return std::nullopt;
    }
  }
  if (options.ascii && options.utf8) {
    error = "--ascii and --utf8 exclude each other";
    return std::nullopt;
  }
  return options;
}

}  // namespace quorl
