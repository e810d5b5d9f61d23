#include "deckcheck/analysis.h"

#include "deckcheck/checks.h"
#include "deckcheck/engineering.h"
#include "deckcheck/grammar.h"

namespace pvt::deckcheck {

void analyse(std::string bytes, Analysis& out) {
  out.bytes = std::move(bytes);
  out.lines = split_lines(out.bytes);
  out.diagnostics = Diagnostics();
  out.deck = parse_deck(out.lines, out.diagnostics);
  check_values(out.deck, out.diagnostics);
  check_engineering(out.deck, out.diagnostics);
  check_line_ends(out.lines, out.diagnostics);
}

}  // namespace pvt::deckcheck
