// Reading a deck: its lines, block by block, placed as cards by the deck's
// order (deckcheck/cursor.h), their fields read by the card layouts
// (deckcheck/card_reader.h), and every card handed to the checks and then
// to the outputs (deckcheck/output.h), in memory bounded independently of
// the deck's length.
//
// A card is handed on only a few lines after it was read, once the reading
// is sure of it:
//
// - Where an AK reads 1.0, the FK cards are taken unless the reading
//   without them gets further before its first error (the AK typed was near
//   1.0 and only rendered as 1.0); a note says so.
// - Where a card breaks the reading (an error), the reading tries whether
//   one card is missing there, one card too many, or a card shifted by a
//   column, each from any of the last few lines on, and keeps the reading
//   that gets furthest before its next error (and, between those, the one
//   whose lines are as long as the cards they are read as and whose values
//   the screens offer). Its cause is then reported
//   once, on its line ("a stream rate card seems to be missing before line
//   7 ..."), and the errors that would have followed from it are not. When
//   no trial gets further, or trials of the same kind at different lines get
//   equally far (a card missing among cards of one kind), the damage cannot
//   be located and is reported where it shows.
#ifndef PVTDECK_DECKCHECK_READING_H_
#define PVTDECK_DECKCHECK_READING_H_

#include <span>
#include <string_view>

#include "deckcheck/lines.h"
#include "deckcheck/output.h"

namespace pvt::deckcheck {

Summary read_deck(LineSource& lines, std::span<CardCheck* const> checks, std::span<DeckOutput* const> outputs);

// A deck held in memory, read with the standard checks (deckcheck/checks.h).
Summary read_deck(std::string_view deck, std::span<DeckOutput* const> outputs);

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_READING_H_
