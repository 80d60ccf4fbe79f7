#include "board/drop_file.h"

#include <optional>

#include "board/error_sites.h"
#include "util/fatal_error.h"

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
  if (node > 255) return std::nullopt;
  return node;
}

}  // namespace

DropFileChoice ChooseDropFile(Host& host) {
  if (std::optional<std::string> path = host.GetEnv("QUORL_DROPFILE")) {
    if (path->empty()) throw FatalError(error_text::kBadFileName, site::kDropFileChoice);
    return {*path, ""};
  }
  std::optional<int> node = 1;
  if (std::optional<std::string> text = host.GetEnv("QUORL_NODE")) node = NodeNumber(*text);
  if (!node) throw FatalError(error_text::kBadFileName, site::kDropFileChoice);
  return {"", DropFilePath(*node)};
}

std::string DropFilePath(int node) {
  return "\\WCWORK\\NODE" + std::to_string(node) + "\\DOOR.SYS";
}

}  // namespace quorl
