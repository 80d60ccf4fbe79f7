// quorldoor: the board runs it as a door, and the caller browses the door
// statistics and their own on their screen.

#include "door/door_options.h"
#include "door/door_run.h"
#include "util/program_shell.h"

int main(int argc, char** argv) {
  return quorl::ProgramMain(
      {.name = "quorldoor", .usage = quorl::kDoorUsage, .run = quorl::DoorRun}, argc, argv);
}
