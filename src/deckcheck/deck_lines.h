// A deck's bytes as numbered lines. Cards end in CR LF; a line that ends in
// LF alone, or the last line without any line end, is still a card, and the
// split says so, so the checks can warn about it.
#ifndef PVTDECK_DECKCHECK_DECK_LINES_H_
#define PVTDECK_DECKCHECK_DECK_LINES_H_

#include <string>
#include <string_view>
#include <vector>

namespace pvt::deckcheck {

enum class LineEnd : unsigned char { kCrLf, kLf, kNone };

struct DeckLine {
  int number = 0;         // 1-based
  std::string_view text;  // without its line end
  LineEnd end = LineEnd::kCrLf;
};

struct DeckLines {
  std::vector<DeckLine> lines;
  // The deck ended with a Ctrl-Z (the old end-of-file mark) after its last
  // line end; it is not a card.
  bool end_mark = false;
};

// Splits `bytes` (which must outlive the result) into lines at each LF; one
// CR right before the LF belongs to the line end.
DeckLines split_lines(std::string_view bytes);

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_DECK_LINES_H_
