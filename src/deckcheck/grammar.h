// The deck grammar. Per feed block: the feed header card; the component
// cards (NSTD = MIX - MHYP values, 20 a card, one empty card for none); the
// MHYP fraction cards and, when a fraction's AK reads exactly 1.0, the FK
// cards (MIX values, 16 a card); the title card; the stream count card; per
// stream its title, rate and composition cards (MIX values, 8 a card); and
// the section that IPR selects: IPR 1 or 2 the reservoir card and NPR pairs
// of depletion level and flash cards, IPR 3 the flash count card, the
// initial flash card and NPT - 1 flash cards, any other IPR the condition
// count card and NPT condition cards. NFEED feed blocks, NFEED as the first
// feed header card says.
//
// An AK that rendered as 1.0 need not have been exactly 1.0 when typed: when
// leaving its FK cards out reads further before the first error than
// taking them, the deck is read without them.
#ifndef PVTDECK_DECKCHECK_GRAMMAR_H_
#define PVTDECK_DECKCHECK_GRAMMAR_H_

#include "deckcheck/deck.h"
#include "deckcheck/deck_lines.h"
#include "deckcheck/diagnostics.h"

namespace pvt::deckcheck {

// Places every line as a card (or as extra or unread), reads its fields and
// reports what breaks the grammar or a layout.
Deck parse_deck(const DeckLines& lines, Diagnostics& d);

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_GRAMMAR_H_
