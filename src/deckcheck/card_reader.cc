#include "deckcheck/card_reader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "textio/columns.h"
#include "textio/numbers.h"

namespace pvt::deckcheck {

namespace {

// The fraction card's blank columns as its note tells the user to fill them
// in ("A4, 7F10.4, F6.1"): seven F10.4 fields from column 5.
constexpr Format kCharacteristics{"(4X,7F10.4)"};

std::string columns_text(int first, int width) {
  if (width == 1) return "column " + std::to_string(first);
  return "columns " + std::to_string(first) + '-' + std::to_string(first + width - 1);
}

std::string trimmed(std::string_view s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(' ') - a + 1));
}

std::string_view cut(std::string_view line, int column, int width) {
  const std::size_t start = std::min(static_cast<std::size_t>(column), line.size());
  return line.substr(start, static_cast<std::size_t>(width));
}

// Blanks and tabs inside a numeric field are ignored, as in a reply.
std::string squeezed(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != ' ' && c != '\t') out += c;
  return out;
}

bool all_asterisks(std::string_view s) { return !s.empty() && s.find_first_not_of('*') == std::string_view::npos; }

// Reads a numeric field's text by its descriptor; returns the error, if any.
ErrorCode parse_field(Field& f, std::string_view digits) {
  if (f.is_int()) return parse_integer(digits, &f.integer);
  return parse_real(digits, f.item->decimals, &f.real);
}

void read_numeric(Field& f, std::size_t line_length, Diagnostics& d, int line) {
  const std::string where = std::string(f.name) + " (" + columns_text(f.column, f.width) + ')';
  if (static_cast<std::size_t>(f.column - 1 + f.width) > line_length) {
    f.state = FieldState::kMissing;
    const bool none = static_cast<std::size_t>(f.column - 1) >= line_length;
    d.error(line, std::min(static_cast<int>(line_length) + 1, f.column + f.width - 1),
            "card too short: it ends at column " + std::to_string(line_length) +
                (none ? ", before " : ", inside ") + where);
    return;
  }
  const std::string digits = squeezed(f.text);
  if (all_asterisks(digits)) {
    f.state = FieldState::kAsterisks;
    d.warning(
        line, f.column,
        where + " is a field of asterisks: its value did not fit " + descriptor_text(*f.item) + " and is lost",
        true);
    return;
  }
  const ErrorCode code = parse_field(f, digits);
  if (code == ErrorCode::kNone && f.is_real() && f.real == 0.0f && digits[0] == '-') {
    // A minus sign before zero digits is what a small negative value
    // renders as; -0.0 would render without it. Two units of the first
    // digit cut off stand for it.
    parse_real("-." + std::string(static_cast<std::size_t>(f.item->decimals), '0') + '2', f.item->decimals,
               &f.real);
  }
  if (code != ErrorCode::kNone) {
    f.state = FieldState::kUnreadable;
    d.error(line, f.column,
            where + " '" + trimmed(f.text) + "' cannot be read as " + descriptor_text(*f.item) + ": " +
                std::string(error_message(code)));
  }
}

void read_characteristics(Card& card, const DeckLine& line, const Span& blanks, Diagnostics& d) {
  const std::string_view text = line.text;
  const std::size_t end = std::min(text.size(), static_cast<std::size_t>(blanks.column + blanks.width));
  if (end <= static_cast<std::size_t>(blanks.column) ||
      text.substr(static_cast<std::size_t>(blanks.column), end - blanks.column).find_first_not_of(' ') ==
          std::string_view::npos)
    return;
  const Item& item = kCharacteristics[1];
  for (int k = 0; k < item.repeat; ++k) {
    Field f;
    static constexpr std::string_view kNames[] = {"CHAR1", "CHAR2", "CHAR3", "CHAR4", "CHAR5", "CHAR6", "CHAR7"};
    f.name = kNames[k];
    f.item = &item;
    f.column = blanks.column + 1 + k * item.width;
    f.width = item.width;
    f.text = cut(text, f.column - 1, f.width);
    const std::string digits = squeezed(f.text);
    if (digits.empty()) continue;
    const ErrorCode code = parse_field(f, digits);
    if (code != ErrorCode::kNone) {
      f.state = FieldState::kUnreadable;
      d.warning(line.number, f.column,
                "characteristics field " + std::string(f.name) + " (" + columns_text(f.column, f.width) + ") '" +
                    trimmed(f.text) + "' does not read as F10.4: " + std::string(error_message(code)),
                true);
    }
    card.characteristics.push_back(std::move(f));
  }
  d.note(line.number, blanks.column + 1,
         "characteristics filled in by hand in " + columns_text(blanks.column + 1, blanks.width) +
             " (pvtdeck writes them blank)",
         true);
}

void check_fixed_columns(const DeckLine& line, const Span& span, Diagnostics& d) {
  const std::string_view text = line.text;
  const std::size_t start = static_cast<std::size_t>(span.column);
  if (start >= text.size()) {
    if (span.kind == SpanKind::kLiteral)
      d.warning(line.number, static_cast<int>(text.size()) + 1,
                "card ends before " + columns_text(span.column + 1, span.width) + ", which hold the fixed text '" +
                    std::string(span.item->literal) + "'");
    return;
  }
  const std::string_view got = text.substr(start, static_cast<std::size_t>(span.width));
  if (span.kind == SpanKind::kLiteral) {
    if (got != span.item->literal)
      d.warning(line.number, span.column + 1,
                columns_text(span.column + 1, span.width) + " hold '" + std::string(got) +
                    "' where the layout has the fixed text '" + std::string(span.item->literal) + "'");
    return;
  }
  const std::size_t p = got.find_first_not_of(' ');
  if (p != std::string_view::npos)
    d.warning(line.number, span.column + 1 + static_cast<int>(p),
              columns_text(span.column + 1, span.width) + " should be blank, but hold '" + trimmed(got) + "'");
}

void check_length(const Card& card, Diagnostics& d) {
  const std::string_view text = card.text;
  if (text.size() <= static_cast<std::size_t>(card.length)) return;
  const std::string_view rest = text.substr(static_cast<std::size_t>(card.length));
  const std::size_t p = rest.find_first_not_of(' ');
  const std::string kind(card_kind_name(card.kind));
  if (p == std::string_view::npos) {
    d.warning(card.line, card.length + 1,
              "blanks after column " + std::to_string(card.length) + ", where this " + kind + " card ends");
    return;
  }
  const std::string last = std::to_string(card.length + 1 + rest.find_last_not_of(' '));
  if (card.length == 0)
    d.error(card.line, 1,
            "card too long: this " + kind +
                " card of an empty list is empty, but it has characters up to column " + last);
  else
    d.error(card.line, card.length + 1 + static_cast<int>(p),
            "card too long: this " + kind + " card ends at column " + std::to_string(card.length) +
                ", but it has characters up to column " + last);
}

void check_control_characters(const DeckLine& line, Diagnostics& d) {
  for (std::size_t i = 0; i < line.text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line.text[i]);
    if (c >= 0x20 && c != 0x7f) continue;
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string what =
        c == '\t' ? std::string("a tab") : std::string("control character 0x") + kHex[c >> 4] + kHex[c & 15];
    d.warning(line.number, static_cast<int>(i) + 1,
              what + " at column " + std::to_string(i + 1) + " counts as one column");
    return;
  }
}

// The columns of a layout given a count are the same on every card; they
// are worked out once. Card layouts hold no slash, and every caller hands
// at most one card's values, so they make one record.
const RecordColumns& columns_of(const Format& layout, std::size_t count) {
  static std::map<std::pair<const Format*, std::size_t>, RecordColumns> cache;
  const auto key = std::make_pair(&layout, count);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, record_columns(layout, count).front()).first;
  return it->second;
}

Card read(const DeckLine& line, CardKind kind, int feed, std::size_t count,
          const std::function<void(std::size_t, Field&)>& name, Diagnostics& d) {
  Card card;
  card.line = line.number;
  card.kind = kind;
  card.feed = feed;
  card.text = line.text;
  const RecordColumns& columns = columns_of(*card_layout(kind), count);
  card.length = columns.length;
  std::size_t k = 0;
  for (const Span& span : columns.spans) {
    if (span.kind != SpanKind::kField) {
      if (kind == CardKind::kFraction && span.kind == SpanKind::kBlanks)
        read_characteristics(card, line, span, d);
      else
        check_fixed_columns(line, span, d);
      continue;
    }
    Field f;
    name(k++, f);
    f.item = span.item;
    f.column = span.column + 1;
    f.width = span.width;
    f.text = cut(line.text, span.column, span.width);
    if (!f.is_text()) read_numeric(f, line.text.size(), d, line.number);
    card.fields.push_back(std::move(f));
  }
  check_length(card, d);
  check_control_characters(line, d);
  return card;
}

}  // namespace

std::string descriptor_text(const Item& item) {
  const char letter = item.kind == ItemKind::kInt ? 'I' : item.kind == ItemKind::kReal ? 'F' : 'A';
  std::string s = letter + std::to_string(item.width);
  if (item.kind == ItemKind::kReal) s += '.' + std::to_string(item.decimals);
  return s;
}

Card read_card(const DeckLine& line, CardKind kind, int feed, std::initializer_list<std::string_view> names,
               Diagnostics& d) {
  return read(
      line, kind, feed, names.size(), [&](std::size_t k, Field& f) { f.name = names.begin()[k]; }, d);
}

Card read_list_card(const DeckLine& line, CardKind kind, int feed, std::string_view name, int first, int count,
                    Diagnostics& d) {
  return read(
      line, kind, feed, static_cast<std::size_t>(std::max(count, 0)),
      [&](std::size_t k, Field& f) {
        f.name = name;
        f.index = first + static_cast<int>(k);
      },
      d);
}

Card unplaced_card(const DeckLine& line, CardKind kind) {
  Card card;
  card.line = line.number;
  card.kind = kind;
  card.text = line.text;
  return card;
}

}  // namespace pvt::deckcheck
