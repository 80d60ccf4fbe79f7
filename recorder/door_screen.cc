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
std::string UsesCell(float uses) {
  int blanks = (uses < 10) + (uses < 100) + (uses < 1000);
  return Blanks(blanks) + FormatNumber(uses) + " ";
}

}  // namespace

const std::array<std::string, 5>& DoorScreenHeaders() {
  static const std::array<std::string, 5> headers = {
      Row({kClearScreen, Blanks(24), kWhite, kTopLeft, Line(30), kTopRight}),
      Row({Blanks(24), kWhite, kVertical, kWhiteOnRed, kTitle, kWhite, kVertical}),
      Row({Blanks(2), kWhite, kTopLeft, Line(21), kUpTee, Line(30), kUpTee, Line(22), kTopRight}),
      Row({Blanks(2), kWhite, kVertical, kWhiteOnBlue, "  Door Name", Blanks(24), "Last User",
           Blanks(11), "Date", Blanks(9), "# Uses ", kWhite, kVertical}),
      Row({Blanks(2), kWhite, kLeftTee, Line(33), kDownTee, Line(18), kDownTee, Line(13), kDownTee,
           Line(8), kRightTee}),
  };
  return headers;
}

const std::string& DoorScreenFooter() {
  static const std::string footer = Row({Blanks(2), kWhite, kBottomLeft, Line(33), kUpTee, Line(18),
                                         kUpTee, Line(13), kUpTee, Line(8), kBottomRight});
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

void WriteDoorScreen(Host& host, Configuration& config) {
  TextWriter file;
  for (const std::string& header : DoorScreenHeaders()) file.WriteLine(header);
  ForEachDoor(config.doorCount, [&](int i) {
    DoorEntry& door = config.doors[i];
    door.namePad = NamePadding(door.name);
    door.userPad = Padding(door.lastUser, kLastUserColumns);
    file.WriteLine(Row({kRowStart, DoorNumberCell(i), " - ", NameCell(door), DoorRowTail(door)}));
  });
  file.WriteLine(DoorScreenFooter());
  ReplaceFile(host, config.boardRoot + kDoorScreenPath, file.bytes());
}

}  // namespace quorl
