#ifndef QUORL_BOARD_DROP_FILE_H_
#define QUORL_BOARD_DROP_FILE_H_

#include <string>

#include "host/host.h"

namespace quorl {

// The environment variables that choose the drop file.
inline constexpr const char kDropFileVariable[] = "QUORL_DROPFILE";
inline constexpr const char kNodeVariable[] = "QUORL_NODE";

// The nodes of a board are 1 to kLastNode.
inline constexpr int kLastNode = 255;

// The node's own drop file under the board root: \WCWORK\NODE<n>\DOOR.SYS.
std::string DropFilePath(int node);

// The drop file that names the caller, chosen from the environment:
// - QUORL_DROPFILE=<path>: that file, by its path as the operating system
//   names it (no drive, no DOS name rules, no case matching);
// - else QUORL_NODE=<n>, n from 1 to 255 written without sign, blanks or
//   leading zeros: the board root followed by DropFilePath(n);
// - neither set: node 1.
// A variable that is set but unusable is "Bad file name", the operator's
// detail naming the variable and its value.
struct DropFileChoice {
  std::string path;       // QUORL_DROPFILE, or empty
  std::string boardPath;  // else the path under the board root
};
DropFileChoice ChooseDropFile(Host& host);

}  // namespace quorl

#endif  // QUORL_BOARD_DROP_FILE_H_
