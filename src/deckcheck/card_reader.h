// The field reader: cuts one line into the fields that its card layout
// gives the values this card holds, reads each field from its exact columns
// by the number syntaxes of the replies, and reports what does not fit the
// layout (a field that cannot be read, a field of asterisks, a card that is
// too long or ends inside a field, characters in columns that must be blank).
#ifndef PVTDECK_DECKCHECK_CARD_READER_H_
#define PVTDECK_DECKCHECK_CARD_READER_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "deckcheck/deck.h"
#include "deckcheck/deck_lines.h"
#include "deckcheck/diagnostics.h"

namespace pvt::deckcheck {

// A card of single values, one name per value field of its layout.
Card read_card(const DeckLine& line, CardKind kind, int feed, std::initializer_list<std::string_view> names,
               Diagnostics& d);

// A card of a list: `count` values of the list `name`, the first of them
// the list's value number `first` (1-based). A count of 0 is the empty card
// of an empty list.
Card read_list_card(const DeckLine& line, CardKind kind, int feed, std::string_view name, int first, int count,
                    Diagnostics& d);

// A line the grammar does not place (extra, or past a point it could not get past).
Card unplaced_card(const DeckLine& line, CardKind kind);

// "I4", "F10.5", "A4": the descriptor of a field.
std::string descriptor_text(const Item& item);

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_CARD_READER_H_
