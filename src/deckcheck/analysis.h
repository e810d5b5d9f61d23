// A whole deck read at once, for tests and tools that want everything: each
// card (its texts copied, so they outlive the reading) and every
// diagnostic, in the order the outputs get them, with the summary.
#ifndef PVTDECK_DECKCHECK_ANALYSIS_H_
#define PVTDECK_DECKCHECK_ANALYSIS_H_

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "deckcheck/deck.h"
#include "deckcheck/diagnostics.h"
#include "deckcheck/output.h"

namespace pvt::deckcheck {

struct Analysis {
  std::vector<Card> cards;
  Diagnostics diagnostics;
  Summary summary;
  std::deque<std::string> texts;  // the lines the cards point into
};

// Reads `deck` with the standard checks.
Analysis analyse(std::string_view deck);

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_ANALYSIS_H_
