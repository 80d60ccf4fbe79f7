#include "history/settings_check.h"

#include <string>

#include "board/configuration.h"
#include "history/kept_files.h"

namespace quorl {
namespace {

std::string OutputKey(const BulletinOutput& output) {
  switch (output.kind) {
    case BulletinOutput::Kind::kBoardCodes:
      return "bbs";
    case BulletinOutput::Kind::kJson:
      return "json";
    case BulletinOutput::Kind::kForm:
      break;
  }
  return std::string(DisplayFormName(output.form));
}

}  // namespace

std::vector<SettingsOutput> HistoryOutputsOf(const Settings& settings) {
  std::vector<SettingsOutput> outputs;
  for (const Bulletin& bulletin : settings.bulletins) {
    for (const BulletinOutput& output : bulletin.outputs) {
      outputs.push_back({OutputKey(output), output.path, output.place});
    }
  }
  if (settings.web) outputs.push_back({"[web] html", settings.web->html, settings.web->place});
  return outputs;
}

void CheckSettingsDoors(const Settings& settings, const Board& board) {
  const int last = LastDoor(board.doorCount);
  for (const Bulletin& bulletin : settings.bulletins) {
    if (bulletin.kind != Bulletin::Kind::kCallers || bulletin.door <= last) continue;
    FailSetting(settings, bulletin.doorPlace,
                "door = " + std::to_string(bulletin.door) +
                    " names a door the board does not have" +
                    (last == 0 ? std::string(": ") + kConfigurationFile + " gives it no doors"
                               : ": " + std::string(kConfigurationFile) + " gives it doors 1 to " +
                                     std::to_string(last)));
  }
}

void CheckWholeSettings(Host& host, const Settings& settings, const Board& board) {
  CheckSettingsDoors(settings, board);
  CheckSettingsOutputs(host, settings, board, HistoryOutputsOf(settings),
                       FilesKeptByTheRun(settings));
}

}  // namespace quorl
