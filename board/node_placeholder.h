// The node fields of a path the sysop writes for every node at once (the
// settings' drop file path, quorlset --check --dropfile): "{node}" is the
// node number in decimal, "{node:x}" and "{node:X}" in hexadecimal, lower
// and upper case (Synchronet's DORINFO<n>.DEF names node 12 DORINFOC.DEF).
// Every reader of such a path expands it here, so that a field means the
// same to the settings check, the drop-file reader and quorlset --check.
#ifndef QUORL_BOARD_NODE_PLACEHOLDER_H_
#define QUORL_BOARD_NODE_PLACEHOLDER_H_

#include <string>
#include <string_view>

namespace quorl {

// `pattern` with every node field replaced by `node`'s number; any other
// text, braces that are no node field among it, stays as written.
std::string WithNode(std::string_view pattern, int node);

// Whether `pattern` holds a node field, so that it names a file per node.
bool HasNodeField(std::string_view pattern);

}  // namespace quorl

#endif  // QUORL_BOARD_NODE_PLACEHOLDER_H_
