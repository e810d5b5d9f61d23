#include "deckcheck/deck_lines.h"

namespace pvt::deckcheck {

DeckLines split_lines(std::string_view bytes) {
  DeckLines out;
  constexpr char kCtrlZ = 26;
  if (!bytes.empty() && bytes.back() == kCtrlZ && (bytes.size() == 1 || bytes[bytes.size() - 2] == '\n')) {
    out.end_mark = true;
    bytes.remove_suffix(1);
  }
  std::size_t start = 0;
  while (start < bytes.size()) {
    DeckLine line;
    line.number = static_cast<int>(out.lines.size()) + 1;
    const std::size_t lf = bytes.find('\n', start);
    if (lf == std::string_view::npos) {
      line.text = bytes.substr(start);
      line.end = LineEnd::kNone;
      start = bytes.size();
    } else {
      std::size_t end = lf;
      line.end = LineEnd::kLf;
      if (end > start && bytes[end - 1] == '\r') {
        --end;
        line.end = LineEnd::kCrLf;
      }
      line.text = bytes.substr(start, end - start);
      start = lf + 1;
    }
    out.lines.push_back(line);
  }
  return out;
}

}  // namespace pvt::deckcheck
