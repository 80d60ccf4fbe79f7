#include "board/drop_file.h"

#include <optional>

#include "board/error_sites.h"
#include "util/fatal_error.h"
#include "util/operator_text.h"

namespace quorl {
namespace {

// The node number of QUORL_NODE: 1 to 255, digits only, no leading zero.
std::optional<int> NodeNumber(const std::string& text) {
  if (text.empty() || text.size() > 3 || text[0] == '0') return std::nullopt;
  int node = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    node = node * 10 + (c - '0');
  }
  if (node > kLastNode) return std::nullopt;
  return node;
}

}  // namespace

DropFileChoice ChooseDropFile(Host& host) {
  if (std::optional<std::string> path = host.GetEnv(kDropFileVariable)) {
    if (path->empty()) {
      throw FatalError(error_text::kBadFileName, site::kDropFileChoice,
                       std::string(kDropFileVariable) + "=" + Quoted(*path) +
                           " names no file: set it to the drop file's path, or unset it");
    }
    return {*path, ""};
  }
  std::optional<int> node = 1;
  std::optional<std::string> text = host.GetEnv(kNodeVariable);
  if (text) node = NodeNumber(*text);
  if (!node) {
    throw FatalError(error_text::kBadFileName, site::kDropFileChoice,
                     std::string(kNodeVariable) + "=" + Quoted(*text) +
                         " is not a node number: write 1 to " + std::to_string(kLastNode) +
                         " in digits alone, without a blank or a leading zero");
  }
  return {"", DropFilePath(*node)};
}

std::string DropFilePath(int node) {
  return "\\WCWORK\\NODE" + std::to_string(node) + "\\DOOR.SYS";
}

}  // namespace quorl
