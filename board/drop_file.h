#ifndef QUORL_BOARD_DROP_FILE_H_
#define QUORL_BOARD_DROP_FILE_H_

#include <optional>
#include <string>
#include <string_view>

#include "board/settings.h"
#include "host/host.h"

namespace quorl {

// The environment variables that choose the drop file.
inline constexpr const char kDropFileVariable[] = "QUORL_DROPFILE";
inline constexpr const char kNodeVariable[] = "QUORL_NODE";

// The nodes of a board are 1 to kLastNode.
inline constexpr int kLastNode = 255;

// The node's own drop file under the board root: \WCWORK\NODE<n>\DOOR.SYS.
std::string DropFilePath(int node);

// The drop files that boards write, each known by its file name in any case.
enum class DropFileForm {
  kDoorSys,    // DOOR.SYS: the real name on line 10, the alias on line 36
  kDoor32Sys,  // DOOR32.SYS: the real name on line 6, the alias on line 7
  kDorinfo,    // DORINFO<n>.DEF, DORINFO.DEF: lines 7 and 8, first and last name
  kChainTxt,   // CHAIN.TXT: the alias on line 2, the real name on line 3
};

// The form that a file name (the last part of a path) names, and the node
// that the name itself gives (DORINFO3.DEF is node 3's); nothing for a name
// of no form.
struct NamedDropFile {
  DropFileForm form;
  std::optional<int> node = std::nullopt;
};
std::optional<NamedDropFile> DropFileNamed(std::string_view file_name);

// The drop file that names the caller, chosen in this order:
// - QUORL_DROPFILE=<path>: that file, by its path as the operating system
//   names it (no drive, no DOS name rules, no case matching);
// - the settings' drop file path, "{node}" in it replaced by the node
//   number, used as written in the same way;
// - the board root followed by DropFilePath(node).
// The node is QUORL_NODE=<n>, n from 1 to 255 written without sign, blanks
// or leading zeros, or 1 when it is not set. A variable that is set but
// unusable is "Bad file name", the operator's detail naming the variable and
// its value; so is a path whose file name is of no form that DropFileNamed
// knows, before anything is read.
struct DropFileChoice {
  std::string path;       // QUORL_DROPFILE or the settings' path, or empty
  std::string boardPath;  // else the path under the board root
  DropFileForm form = DropFileForm::kDoorSys;
  CallerNameField field = CallerNameField::kReal;
  // The node that QUORL_NODE gives when it is set (and usable), else the
  // one the file's name gives; nothing when neither does.
  std::optional<int> node = std::nullopt;
};
DropFileChoice ChooseDropFile(Host& host, const Settings& settings);

// Refuses the drop-file variables as ChooseDropFile does, before the
// settings are read: an empty QUORL_DROPFILE or one whose file name is of no
// form that DropFileNamed knows, or an unusable QUORL_NODE.
void CheckDropFileVariables(Host& host);

}  // namespace quorl

#endif  // QUORL_BOARD_DROP_FILE_H_
