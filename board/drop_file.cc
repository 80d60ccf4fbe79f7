#include "board/drop_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "board/error_sites.h"
#include "board/node_placeholder.h"
#include "util/ascii.h"
#include "util/fatal_error.h"
#include "util/operator_text.h"

namespace quorl {
namespace {

// The node number of QUORL_NODE: 1 to 255, digits only, no leading zero.
std::optional<int> NodeNumber(std::string_view text) {
  if (text.starts_with('0')) return std::nullopt;
  const std::optional<long long> node = WholeDigits(text, 3);
  if (!node || *node > kLastNode) return std::nullopt;
  return static_cast<int>(*node);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

// The last part of a path, after its last "/", "\" or drive ":" on any
// system: a path in DOS spelling names its form on Linux too.
std::string_view FileNameOf(std::string_view path) {
  const size_t separator = path.find_last_of("/\\:");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// Whether the system refuses `name` as a file name whatever it is: opening
// it then reports that, as for any file. (Only Windows refuses characters.)
bool SystemRefusesName(std::string_view name) {
  return std::strlen(kNoNameCharacters) != 0 &&
         (name.find_first_of(kNoNameCharacters) != std::string_view::npos ||
          std::any_of(name.begin(), name.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
}

constexpr const char kKnownNames[] =
    "DOOR.SYS, DOOR32.SYS, DORINFO<n>.DEF (or DORINFO.DEF) or CHAIN.TXT, in any case";

// A path chosen by the operator, refused unless its file name is of a known
// form. `source` says where the path came from.
DropFileChoice ChosenPath(std::string path, const std::string& source) {
  DropFileChoice choice;
  const std::string_view name = FileNameOf(path);
  if (std::optional<NamedDropFile> named = DropFileNamed(name)) {
    choice.form = named->form;
    choice.node = named->node;
  } else if (!SystemRefusesName(name)) {
    throw FatalError(error_text::kBadFileName, site::kDropFileChoice,
                     source + " names no drop file that quorl reads: its file name " +
                         Quoted(name) + " must be " + kKnownNames);
  }
  choice.path = std::move(path);
  return choice;
}

}  // namespace

std::optional<NamedDropFile> DropFileNamed(std::string_view file_name) {
  const std::string name = UpperCase(file_name);
  if (name == "DOOR.SYS") return NamedDropFile{DropFileForm::kDoorSys, std::nullopt};
  if (name == "DOOR32.SYS") return NamedDropFile{DropFileForm::kDoor32Sys, std::nullopt};
  if (name == "CHAIN.TXT") return NamedDropFile{DropFileForm::kChainTxt, std::nullopt};
  static constexpr std::string_view kDorinfo = "DORINFO", kDef = ".DEF";
  if (name.size() < kDorinfo.size() + kDef.size() || !name.starts_with(kDorinfo) ||
      !name.ends_with(kDef)) {
    return std::nullopt;
  }
  const std::string_view number(name.data() + kDorinfo.size(),
                                name.size() - kDorinfo.size() - kDef.size());
  if (number.empty()) return NamedDropFile{DropFileForm::kDorinfo, std::nullopt};
  if (std::all_of(number.begin(), number.end(), IsAsciiDigit)) {
    return NamedDropFile{DropFileForm::kDorinfo, NodeNumber(number)};
  }
  // One or two letters or digits: Synchronet names the node in hexadecimal
  // (DORINFOC.DEF on node 12), ENiGMA as 0 for node 10 and a, b, ... from
  // node 11. The boards read such a name differently, so it gives no node.
  if (number.size() <= 2 && std::all_of(number.begin(), number.end(), [&](char c) {
        return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z');
      })) {
    return NamedDropFile{DropFileForm::kDorinfo, std::nullopt};
  }
  return std::nullopt;
}

namespace {

// What the drop-file variables say, refused as ChooseDropFile tells.
struct DropFileVariables {
  std::optional<DropFileChoice> path;  // QUORL_DROPFILE's file
  std::optional<int> node;             // QUORL_NODE's number, when set and usable
  bool nodeSet = false;
};

DropFileVariables ReadDropFileVariables(Host& host) {
  DropFileVariables variables;
  const std::optional<std::string> node_text = host.GetEnv(kNodeVariable);
  variables.nodeSet = node_text.has_value();
  if (node_text) variables.node = NodeNumber(*node_text);
  if (std::optional<std::string> path = host.GetEnv(kDropFileVariable)) {
    if (path->empty()) {
      throw FatalError(error_text::kBadFileName, site::kDropFileChoice,
                       std::string(kDropFileVariable) + "=" + Quoted(*path) +
                           " names no file: set it to the drop file's path, or unset it");
    }
    // QUORL_NODE chooses no file then: an unusable one is passed over.
    variables.path = ChosenPath(*path, std::string(kDropFileVariable) + "=" + Quoted(*path));
    return variables;
  }
  if (node_text && !variables.node) {
    throw FatalError(error_text::kBadFileName, site::kDropFileChoice,
                     std::string(kNodeVariable) + "=" + Quoted(*node_text) +
                         " is not a node number: write 1 to " + std::to_string(kLastNode) +
                         " in digits alone, without a blank or a leading zero");
  }
  return variables;
}

}  // namespace

void CheckDropFileVariables(Host& host) {
  ReadDropFileVariables(host);
}

DropFileChoice ChooseDropFile(Host& host, const Settings& settings) {
  const DropFileVariables variables = ReadDropFileVariables(host);
  if (variables.path) {
    DropFileChoice choice = *variables.path;
    if (variables.node) choice.node = variables.node;
    choice.field = settings.dropFile.name;
    return choice;
  }
  const int node = variables.node.value_or(1);
  DropFileChoice choice;
  if (!settings.dropFile.path.empty()) {
    const std::string path = WithNode(settings.dropFile.path, node);
    choice = ChosenPath(path, Quoted(settings.path) + ": the drop file path " + Quoted(path));
  } else {
    choice.boardPath = DropFilePath(node);
  }
  if (variables.nodeSet) choice.node = node;
  choice.field = settings.dropFile.name;
  return choice;
}

std::string DropFilePath(int node) {
  return "\\WCWORK\\NODE" + std::to_string(node) + "\\DOOR.SYS";
}

}  // namespace quorl
