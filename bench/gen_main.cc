// pvtdeck_answers KIND SIZE [DECK-NAME]: writes an answers file of the given
// size to standard output (KIND: equilibrium, depletion or wide).
#include <cstdlib>
#include <iostream>
#include <string>

#include "answers.h"

int main(int argc, char** argv) {
  pvt::bench::Kind kind;
  if (argc < 3 || !pvt::bench::parse_kind(argv[1], &kind)) {
    std::cerr << "usage: pvtdeck_answers equilibrium|depletion|wide SIZE [DECK-NAME]\n";
    return 2;
  }
  const long long size = std::atoll(argv[2]);
  std::ios::sync_with_stdio(false);
  pvt::bench::write_answers(std::cout, kind, size, argc > 3 ? argv[3] : "BENCH.DAT");
  return std::cout.good() ? 0 : 1;
}
