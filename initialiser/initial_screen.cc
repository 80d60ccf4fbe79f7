#include "initialiser/initial_screen.h"

#include "util/date_text.h"
#include "board/door_list.h"
#include "util/files.h"
#include "util/text_writer.h"

namespace quorl {

using namespace code;
using namespace box;

const std::array<std::string, 5>& InitialScreenHeaders() {
  static const std::array<std::string, 5> headers = {
      Row({kGrey, Blanks(17), kWhite, Blanks(4), kGrey, Blanks(3), kWhite, kTopLeft, Line(30),
           kTopRight}),
      Row({kGrey, "  ", kCyan, " ", kGrey, Blanks(15), kWhite, Blanks(4), kGrey, "  ", kWhite,
           kVertical, kWhiteOnRed, kTitle, kWhite, kVertical}),
      Row({kGrey, "  ", kWhite, kTopLeft, Line(21), kUpTee, Line(30), kUpTee, Line(21), kTopRight}),
      Row({kLightBlue, "  ", kWhite, kVertical, kWhiteOnBlue, "  Door Name", Blanks(24),
           "Last User", Blanks(11), "Date", Blanks(8), "# Uses ", kWhite, kVertical}),
      Row({kLightBlue, "  ", kWhite, kLeftTee, Line(34), kDownTee, Line(18), kDownTee, Line(13),
           kDownTee, Line(6), kRightTee}),
  };
  return headers;
}

const std::string& InitialScreenFooter() {
  static const std::string footer = Row({Blanks(2), kWhite, kBottomLeft, Line(34), kUpTee, Line(18),
                                         kUpTee, Line(13), kUpTee, Line(6), kBottomRight});
  return footer;
}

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
