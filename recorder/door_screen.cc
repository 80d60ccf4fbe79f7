#include "recorder/door_screen.h"

#include <algorithm>

#include "board/door_list.h"
#include "util/files.h"
#include "util/rounding.h"

namespace quorl {
namespace {

using namespace code;
using namespace box;

// The blanks that right-align a count below 10000 in the uses cell. Larger
// counts are shown whole, one column wider.
int UsesBlanks(Number uses) {
  return (uses < 10) + (uses < 100) + (uses < 1000);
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

void WriteDoorRowTail(TextWriter& file, const DoorEntry& door) {
  const Spaces user_padding{ToInteger(door.userPad, site::kIntegerConversion)};
  const Spaces uses_padding{UsesBlanks(door.uses)};
  file.WriteLine(" ", kWhite, kVertical, kRedOnGrey, door.lastUser, user_padding,  // last user
                 " ", kWhite, kVertical, kRedOnGrey, " ", door.lastDate,           // date
                 "  ", kWhite, kVertical, kBlueOnGrey, " ", uses_padding, NumberItem{door.uses},
                 " ", kWhite, kVertical);  // uses, the row's last rule
}

size_t ExpectedListSize(Number door_count) {
  constexpr size_t kRowBytes = 128;  // 79 columns, the display codes and the line end
  return (static_cast<size_t>(std::clamp(door_count, Number{0}, Number{kMaxDoorIndex})) + 8) *
         kRowBytes;
}

void WriteDoorScreen(Host& host, const Configuration& config) {
  TextWriter file(ExpectedListSize(config.doorCount));
  for (const std::string& header : DoorScreenHeaders()) file.WriteLine(header);
  ForEachDoor(config.doorCount, [&](int i) {
    const DoorEntry& door = config.doors[i];
    file.Write(kRowStart, DoorNumberCell(i), " - ", ShownName(door.name),
               Spaces{ToInteger(door.namePad, site::kIntegerConversion)});
    WriteDoorRowTail(file, door);
  });
  file.WriteLine(DoorScreenFooter());
  ReplaceFile(host, config.boardRoot + kDoorScreenPath, file.bytes());
}

}  // namespace quorl
