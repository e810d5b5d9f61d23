// A deck as deckcheck reads it back: its cards in order, each with its kind,
// the feed block it belongs to and its value fields exactly as they stand in
// their columns, plus what the feed header cards say about each feed block.
#ifndef PVTDECK_DECKCHECK_DECK_H_
#define PVTDECK_DECKCHECK_DECK_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/format.h"

namespace pvt::deckcheck {

enum class CardKind : unsigned char {
  kFeedHeader,
  kComponents,
  kFraction,
  kFk,
  kTitle,
  kStreamCount,
  kStreamTitle,
  kStreamRate,
  kStreamComposition,
  kConditionCount,
  kCondition,
  kReservoir,
  kDepletionLevel,
  kFlash,
  kFlashCount,
  kInitialFlash,
  kExtra,   // after the last feed block
  kUnread,  // after a point the grammar could not get past
};

// The card kind as the listing names it (at most 13 characters).
std::string_view card_kind_name(CardKind kind);

// The layout each card kind is written by; null for kExtra and kUnread.
const Format* card_layout(CardKind kind);

enum class FieldState : unsigned char {
  kOk,          // read; a blank numeric field reads 0
  kAsterisks,   // the overflow rendering: the value is not known
  kUnreadable,  // not a number of the field's kind
  kMissing,     // the card ends before the field does
};

struct Field {
  std::string_view name;  // NUMB, PSI, ... (static text)
  int index = 0;          // 1-based position in its list; 0 for a single value
  const Item* item = nullptr;
  int column = 0;  // first column, 1-based
  int width = 0;
  std::string_view text;  // the card's characters in the field's columns, cut at the card's end
  FieldState state = FieldState::kOk;
  std::int32_t integer = 0;  // I fields
  float real = 0.0f;         // F fields

  bool ok() const { return state == FieldState::kOk; }
  bool is_int() const { return item->kind == ItemKind::kInt; }
  bool is_real() const { return item->kind == ItemKind::kReal; }
  bool is_text() const { return item->kind == ItemKind::kText; }
  // A text field's value: its columns, blank-padded to the field width.
  std::string padded() const {
    return std::string(text) + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
  }
};

struct Card {
  int line = 0;  // 1-based
  CardKind kind = CardKind::kExtra;
  int feed = 0;           // 1-based feed block; 0 outside any
  std::string_view text;  // the line without its line end
  std::vector<Field> fields;
  int length = 0;  // columns the layout gives this card
  // Fraction cards: the characteristics fields filled in by hand.
  std::vector<Field> characteristics;

  const Field* field(std::string_view name) const {
    for (const Field& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
};

// The feed header values of one feed block (0 where a field was unreadable).
struct Feed {
  std::size_t header = 0;  // index of the feed header card in Deck::cards
  std::int32_t MIX = 0, MHYP = 0, NOUT = 0, NFEED = 0, ICORR = 0, IPR = 0, ISHORT = 0;
  bool fk = false;  // FK cards follow the fraction cards
  // A fraction's AK reads 1.0 but no FK cards follow: the value typed
  // was not exactly 1.0, only rendered so.
  bool ak_near_one = false;
};

struct Deck {
  std::vector<Card> cards;
  std::vector<Feed> feeds;  // the feed blocks read, whole or in part
  bool complete = false;    // every card was accounted for by the grammar
};

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_DECK_H_
