// quorl_make_board DIR DOORS: writes a benchmark board of DOORS doors into DIR.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/bench_board.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: quorl_make_board DIR DOORS\n");
    return 2;
  }
  try {
    quorl::bench::MakeBenchBoard(argv[1], std::atoi(argv[2]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorl_make_board: %s\n", e.what());
    return 1;
  }
  return 0;
}
