// Answers files of a given size for scripted pvtdeck sessions.
#ifndef PVTDECK_BENCH_ANSWERS_H_
#define PVTDECK_BENCH_ANSWERS_H_

#include <cstdint>
#include <ostream>
#include <string_view>

namespace pvt::bench {

enum class Kind {
  kEquilibrium,  // feeds of up to 9,999 independent equilibrium conditions
  kDepletion,    // feeds of up to 9,999 depletion levels (five replies each)
  kWide,         // feeds of 1,000 components, 500 fractions and 20 streams
};

bool parse_kind(std::string_view name, Kind* kind);

struct Counts {
  std::int64_t lines = 0;  // reply lines written
  std::int64_t feeds = 0;
};

// Writes a whole session (start-up waits, menu, file name, the feeds, exit)
// with `size` conditions, levels or components in all, to `out`.
Counts write_answers(std::ostream& out, Kind kind, std::int64_t size, std::string_view deck_name);

}  // namespace pvt::bench

#endif  // PVTDECK_BENCH_ANSWERS_H_
