#include "deckcheck/listing.h"

#include <iomanip>
#include <sstream>

#include "deckcheck/code_names.h"
#include "textio/render.h"

namespace pvt::deckcheck {

namespace {

std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::string trimmed_right(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::string in_quotes(std::string_view s) { return '\'' + std::string(s) + '\''; }

std::string shown(const Field& f) {
  switch (f.state) {
    case FieldState::kAsterisks: return trimmed(f.text);
    case FieldState::kUnreadable:
    case FieldState::kMissing: return "?";
    case FieldState::kOk: break;
  }
  if (f.is_int()) return std::to_string(f.integer);
  if (f.is_real()) return shown_real(f);
  return in_quotes(trimmed_right(f.padded()));
}

// A coded value with the name its screen gives it: 3 (DEWPOINT PRESSURE).
std::string shown(CardKind kind, const Field& f) {
  const std::string_view name = field_code_name(kind, f);
  std::string s = shown(f);
  if (!name.empty()) s.append(" (").append(name).append(")");
  return s;
}

// NAME=value for single values; NAME(a-b)=v ... for the values of a list
// card, and one text for the 16 pieces of a title.
std::string values(const Card& card) {
  if (card.kind == CardKind::kExtra || card.kind == CardKind::kUnread) {
    std::string_view t = card.text;
    std::string s = in_quotes(t.substr(0, 60));
    if (t.size() > 60) s += "...";
    return s;
  }
  if (card.kind == CardKind::kTitle || card.kind == CardKind::kStreamTitle) {
    std::string text;
    for (const Field& f : card.fields) text += f.padded();
    return std::string(card.fields.front().name) + '=' + in_quotes(trimmed_right(text));
  }
  if (card.fields.empty()) return "(no values)";
  std::string s;
  const Field& first = card.fields.front();
  if (first.index > 0) {
    s.append(first.name).append("(").append(std::to_string(first.index));
    if (card.fields.size() > 1) s.append("-").append(std::to_string(card.fields.back().index));
    s += ")=";
    for (std::size_t i = 0; i < card.fields.size(); ++i)
      s.append(i > 0 ? " " : "").append(shown(card.kind, card.fields[i]));
  } else {
    for (std::size_t i = 0; i < card.fields.size(); ++i)
      s.append(i > 0 ? " " : "").append(card.fields[i].name).append("=").append(shown(card.kind, card.fields[i]));
  }
  for (const Field& f : card.characteristics)
    s += ' ' + std::string(f.name) + '=' + (f.ok() ? shown_real(f) : in_quotes(trimmed(f.text)));
  return s;
}

void print_diagnostic(std::ostream& out, const Diagnostic& d, bool with_line) {
  out << "     " << listing_diagnostic(d, with_line) << '\n';
}

std::string plural(int n, const char* word) {
  if (n == 0) return std::string("no ") + word + 's';
  return std::to_string(n) + ' ' + word + (n == 1 ? "" : "s");
}

}  // namespace

std::string shown_real(const Field& f) {
  char buf[Format::kMaxWidth];
  render_real(f.real, f.width, f.item->decimals, buf);
  std::string s = trimmed(std::string_view(buf, static_cast<std::size_t>(f.width)));
  if (s.find_first_not_of('*') == std::string::npos) return trimmed(f.text);  // read, but too wide to render
  const std::size_t point = s.find('.');
  if (point == std::string::npos) return s;
  std::size_t end = s.size();
  while (end > point + 2 && s[end - 1] == '0') --end;
  s.resize(end);
  if (s.size() == point + 1) s += '0';
  const std::size_t digits = s[0] == '-' ? 1 : 0;
  if (s[digits] == '.') s.insert(s.begin() + static_cast<std::ptrdiff_t>(digits), '0');
  return s;
}

std::string listing_diagnostic(const Diagnostic& d, bool with_line) {
  std::string s(severity_name(d.severity));
  s += ": ";
  if (with_line) s += "line " + std::to_string(d.line) + ", ";
  return s + "column " + std::to_string(d.column) + ": " + d.message;
}

std::string listing_values(const Card& card) { return values(card); }

std::string listing_summary(std::string_view file, int cards, int feeds, int errors, int warnings, int notes) {
  std::string s(file);
  s += ": " + plural(cards, "card") + " in " + plural(feeds, "feed block") + ": " + plural(errors, "error") +
       ", " + plural(warnings, "warning");
  if (notes > 0) s += ", " + plural(notes, "note");
  return s;
}

std::string listing_row(const Card& card) {
  std::ostringstream row;
  row << std::setw(4) << card.line << ' ' << std::left << std::setw(13) << card_kind_name(card.kind) << ' '
      << values(card);
  return row.str();
}

void print_listing(std::ostream& out, std::string_view file, const Analysis& a) {
  const std::vector<Diagnostic> found = a.diagnostics.sorted();
  std::size_t next = 0;
  for (const Card& card : a.deck.cards) {
    out << listing_row(card) << '\n';
    for (; next < found.size() && found[next].line <= card.line; ++next)
      print_diagnostic(out, found[next], found[next].line != card.line);
  }
  if (next < found.size()) {
    out << std::setw(4) << found[next].line << " end of deck\n";
    for (; next < found.size(); ++next) print_diagnostic(out, found[next], false);
  }
  int notes = 0;
  for (const Diagnostic& d : found) notes += d.severity == Severity::kNote;
  int cards = 0;
  for (const Card& c : a.deck.cards) cards += c.kind != CardKind::kExtra && c.kind != CardKind::kUnread;
  out << listing_summary(file, cards, static_cast<int>(a.deck.feeds.size()), a.diagnostics.errors(),
                         a.diagnostics.warnings(), notes)
      << '\n';
}

}  // namespace pvt::deckcheck
