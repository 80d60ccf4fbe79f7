#include "recorder/door_screen.h"

#include "board/door_list.h"
#include "util/files.h"
#include "util/format_number.h"
#include "util/rounding.h"
#include "util/text_writer.h"

namespace quorl {
namespace {

using namespace code;
using namespace box;

// The uses cell: blanks that right-align counts below 10000, the count as a
// number item. Larger counts are shown whole, one column wider.
std::string UsesCell(Number uses) {
  int blanks = (uses < 10) + (uses < 100) + (uses < 1000);
  return Blanks(blanks) + FormatNumber(uses) + " ";
}

constexpr TableColumns kColumns = kRecorderColumns;
static_assert(TableWidth(kColumns) == 79, "the recorder's lists are 79 columns wide");

}  // namespace

const std::array<std::string, 5>& DoorScreenHeaders() {
  static const std::array<std::string, 5> headers = {
      Row({kClearScreen, Blanks(kTitleBoxLeft - 1), kWhite, TitleBoxTop()}),
      Row({Blanks(kTitleBoxLeft - 1), kWhite, kVertical, kWhiteOnRed, kTitle, kWhite, kVertical}),
      Row({Blanks(kTableMargin), kWhite, TableTop(TableWidth(kColumns))}),
      Row({Blanks(kTableMargin), kWhite, kVertical, kWhiteOnBlue, "  Door Name", Blanks(24),
           "Last User", Blanks(11), "Date", Blanks(9), "# Uses ", kWhite, kVertical}),
      Row({Blanks(kTableMargin), kWhite, TableRule(kColumns, kLeftTee, kDownTee, kRightTee)}),
  };
  return headers;
}

const std::string& DoorScreenFooter() {
  static const std::string footer =
      Row({Blanks(kTableMargin), kWhite, TableRule(kColumns, kBottomLeft, kUpTee, kBottomRight)});
  return footer;
}

std::string DoorRowTail(const DoorEntry& door) {
  return Row({" ",         kWhite,        kVertical,
              kRedOnGrey,  door.lastUser, Blanks(ToInteger(door.userPad, site::kIntegerConversion)),
              " ",         kWhite,        kVertical,
              kRedOnGrey,  " ",           door.lastDate,
              "  ",        kWhite,        kVertical,
              kBlueOnGrey, " ",           UsesCell(door.uses),
              " ",         kWhite,        kVertical});
}

void WriteDoorScreen(Host& host, const Configuration& config) {
  TextWriter file;
  for (const std::string& header : DoorScreenHeaders()) file.WriteLine(header);
  ForEachDoor(config.doorCount, [&](int i) {
    const DoorEntry& door = config.doors[i];
    file.WriteLine(Row({kRowStart, DoorNumberCell(i), " - ", NameCell(door), DoorRowTail(door)}));
  });
  file.WriteLine(DoorScreenFooter());
  ReplaceFile(host, config.boardRoot + kDoorScreenPath, file.bytes());
}

}  // namespace quorl
