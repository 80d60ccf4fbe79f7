#include "board/node_placeholder.h"

#include <cstdio>

namespace quorl {
namespace {

struct NodeField {
  std::string_view text;
  const char* format;
};
constexpr NodeField kNodeFields[] = {{"{node}", "%u"}, {"{node:x}", "%x"}, {"{node:X}", "%X"}};

}  // namespace

std::string WithNode(std::string_view pattern, int node) {
  std::string path;
  path.reserve(pattern.size());
  for (size_t at = 0; at < pattern.size();) {
    bool replaced = false;
    for (const NodeField& field : kNodeFields) {
      if (pattern.substr(at, field.text.size()) == field.text) {
        char number[16];
        std::snprintf(number, sizeof number, field.format, static_cast<unsigned>(node));
        path += number;
        at += field.text.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) path += pattern[at++];
  }
  return path;
}

bool HasNodeField(std::string_view pattern) {
  for (const NodeField& field : kNodeFields) {
    if (pattern.find(field.text) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace quorl
