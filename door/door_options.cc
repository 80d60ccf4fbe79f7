#include "door/door_options.h"

#include "history/periods.h"
#include "util/option_table.h"
#include "util/program_shell.h"

namespace quorl {

std::optional<DoorOptions> ParseDoorOptions(const std::vector<std::string>& args,
                                            std::string& error) {
  using Values = std::span<const std::string>;
  DoorOptions options;
  bool dropped = false;
  const auto flag = [](bool& set) {
    return [&set](Values) -> OptionFault {
      set = true;
      return std::nullopt;
    };
  };
  const auto unknown = [](const std::string& arg) { return "unknown option '" + arg + "'"; };
  const OptionTable table{
      .options =
          {
              {.name = "--ascii", .take = flag(options.ascii)},
              {.name = "--utf8", .take = flag(options.utf8)},
              AsOfOption(options.asOf),
          },
      .valueAfterEquals = true,
      .unknown = unknown,
      .isOption = LooksLikeOption,
      .endOfOptions = false,
      .operand = [&](const std::string& arg) -> OptionFault {
        if (dropped || arg.empty()) return "one drop file at most, not '" + arg + "' as well";
        options.dropFile = arg;
        dropped = true;
        return std::nullopt;
      },
      .valueRefused = unknown,
  };
  const OptionsRead read = ReadOptions(table, args);
  if (read.fault) {
    error = *read.fault;
    return std::nullopt;
  }
  if (options.ascii && options.utf8) {
    error = "--ascii and --utf8 exclude each other";
    return std::nullopt;
  }
  return options;
}

}  // namespace quorl
