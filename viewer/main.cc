#include <iostream>
#include <string>
#include <vector>

#include "viewer/run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return quorlview::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
