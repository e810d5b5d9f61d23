// The checks beyond the grammar: values outside the choices that pvtdeck's
// screens offer, values that no pvtdeck dialogue could have written (these
// keep the deck from being written again from answers), and line ends.
#ifndef PVTDECK_DECKCHECK_CHECKS_H_
#define PVTDECK_DECKCHECK_CHECKS_H_

#include "deckcheck/deck.h"
#include "deckcheck/deck_lines.h"
#include "deckcheck/diagnostics.h"

namespace pvt::deckcheck {

void check_values(const Deck& deck, Diagnostics& d);

// Cards end in CR LF: warns once for lines that end in LF alone, for a last
// line without a line end and for a Ctrl-Z after the last card.
void check_line_ends(const DeckLines& lines, Diagnostics& d);

// The range of a 4-column integer reply, which every integer of a deck
// written by pvtdeck comes from.
inline constexpr std::int32_t kReplyIntMin = -999;
inline constexpr std::int32_t kReplyIntMax = 9999;

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_CHECKS_H_
