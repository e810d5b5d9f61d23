// The answers writer: the answers file that, fed to pvtdeck, writes a deck
// again. It holds the two Enters of the start-up waits, menu reply 1, the
// file name, every reply of the dialogue in order and menu reply 4. A deck
// whose first feeds without fractions carry an ICORR from an earlier file
// gets a first create pass into NUL that sets it.
//
// The answers are refused when no answers can write the deck: it breaks its
// grammar, holds a field of asterisks, hand-filled characteristics or values
// that no pvtdeck dialogue writes. A deck that pvtdeck writes with the same
// values but in other characters (other number forms, LF line ends, stray
// blanks) gets answers, and the cards that will differ are listed.
#ifndef PVTDECK_DECKCHECK_ANSWERS_H_
#define PVTDECK_DECKCHECK_ANSWERS_H_

#include <string>
#include <string_view>
#include <vector>

#include "deckcheck/analysis.h"

namespace pvt::deckcheck {

struct Answers {
  std::string text;  // the answers file, one reply a line, LF line ends
  // For each line of text, the question it answers ("PSI, feed 1, condition 3").
  std::vector<std::string> questions;
  // Why no answers can write the deck again; the text is then empty.
  std::vector<Diagnostic> refused;
  // Cards that pvtdeck will write from the answers in other characters.
  std::vector<Diagnostic> differences;
};

// `name` is the file name reply (at most 20 columns, not a device name).
Answers write_answers(const Analysis& a, std::string_view name);

// The answers with the question each line answers beside it, one line a
// reply: its line number, the reply and the question.
//   "  41  1000.0      PSI, feed 1, condition 3"
std::string explained(const Answers& answers);

// The card exactly as pvtdeck writes it from the card's values.
std::string rendered_card(const Card& card);

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_ANSWERS_H_
