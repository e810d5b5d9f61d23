// Reading a deck back: its lines, its cards by the grammar, and everything
// the grammar, the layouts and the value checks find, in line order.
#ifndef PVTDECK_DECKCHECK_ANALYSIS_H_
#define PVTDECK_DECKCHECK_ANALYSIS_H_

#include <string>
#include <string_view>

#include "deckcheck/deck.h"
#include "deckcheck/deck_lines.h"
#include "deckcheck/diagnostics.h"

namespace pvt::deckcheck {

struct Analysis {
  std::string bytes;  // the deck as read; lines and cards point into it
  DeckLines lines;
  Deck deck;
  Diagnostics diagnostics;

  Analysis() = default;
  Analysis(const Analysis&) = delete;
  Analysis& operator=(const Analysis&) = delete;
};

void analyse(std::string bytes, Analysis& out);

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_ANALYSIS_H_
