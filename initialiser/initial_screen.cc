#include "initialiser/initial_screen.h"

#include <array>

#include "board/door_list.h"
#include "util/date_text.h"
#include "util/files.h"
#include "util/text_writer.h"

namespace quorl {

namespace {

using namespace code;
using namespace box;

constexpr TableColumns kColumns = kInitialColumns;
static_assert(TableWidth(kColumns) == 78, "the first door list is 78 columns wide");

// The five header rows and the footer, without line ends. The blanks of the
// first two rows add up to the title box's place, 24 columns.
const std::array<std::string, 5>& InitialScreenHeaders() {
  static const std::array<std::string, 5> headers = {
      Row({kGrey, Blanks(17), kWhite, Blanks(4), kGrey, Blanks(3), kWhite, TitleBoxTop()}),
      Row({kGrey, "  ", kCyan, " ", kGrey, Blanks(15), kWhite, Blanks(4), kGrey, "  ", kWhite,
           kVertical, kWhiteOnRed, kTitle, kWhite, kVertical}),
      Row({kGrey, "  ", kWhite, TableTop(TableWidth(kColumns))}),
      Row({kLightBlue, "  ", kWhite, kVertical, kWhiteOnBlue, "  Door Name", Blanks(24),
           "Last User", Blanks(11), "Date", Blanks(8), "# Uses ", kWhite, kVertical}),
      Row({kLightBlue, "  ", kWhite, TableRule(kColumns, kLeftTee, kDownTee, kRightTee)}),
  };
  return headers;
}

const std::string& InitialScreenFooter() {
  static const std::string footer =
      Row({Blanks(kTableMargin), kWhite, TableRule(kColumns, kBottomLeft, kUpTee, kBottomRight)});
  return footer;
}

}  // namespace

void WriteInitialScreen(Host& host, const Configuration& config) {
  TextWriter file;
  for (const std::string& header : InitialScreenHeaders()) file.WriteLine(header);
  ForEachDoor(config.doorCount, [&](int i) {
    file.WriteLine(Row({kRowStart,  DoorNumberCell(i),
                        " - ",      NameCell(config.doors[i]),
                        "  ",       kWhite,
                        kVertical,  kLightGreen,
                        kRedOnGrey, "Mirrowen Software",
                        " ",        kWhite,
                        kVertical,  kRedOnGrey,
                        " ",        DateText(host),
                        "  ",       kWhite,
                        kVertical,  kBlueOnGrey,
                        " 0000 ",   kWhite,
                        kVertical}));
  });
  file.WriteLine(InitialScreenFooter());
  ReplaceFile(host, config.boardRoot + kDoorScreenPath, file.bytes());
}

}  // namespace quorl
