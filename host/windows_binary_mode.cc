// Linked into every Windows program: before main runs, standard input,
// output and error, and every file the program opens later, are switched to
// binary mode. In text mode the C runtime would write "\n" as CR LF (and the
// report's CR LF as CR CR LF), drop CR on reading and stop at a 0x1A byte.

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

struct BinaryMode {
  BinaryMode() {
    _fmode = _O_BINARY;
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
  }
};

const BinaryMode binary_mode;

}  // namespace
