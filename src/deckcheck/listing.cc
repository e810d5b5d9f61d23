#include "deckcheck/listing.h"

#include <charconv>
#include <cstring>

#include "deckcheck/code_names.h"
#include "deckcheck/reply_text.h"
#include "deckcheck/text.h"
#include "textio/render.h"

namespace pvt::deckcheck {

namespace {

// A row put together in a buffer of its own and added to its string in one
// piece at the end: the pieces of a row cost no call each.
class Row {
 public:
  explicit Row(std::string& out) : out_(out) {}
  ~Row() { out_.append(buf_, n_); }
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;

  void put(char c) {
    if (n_ == sizeof buf_) spill();
    buf_[n_++] = c;
  }
  void put(std::string_view s) {
    if (s.size() > sizeof buf_ - n_) {
      spill();
      if (s.size() > sizeof buf_) {
        out_ += s;
        return;
      }
    }
    for (const char c : s) buf_[n_++] = c;
  }
  void number(long v, std::size_t width = 0) {
    char digits[24];
    const std::size_t len =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, v).ptr - digits);
    for (std::size_t k = len; k < width; ++k) put(' ');
    put(std::string_view(digits, len));
  }
  void quoted(std::string_view s) {
    put('\'');
    put(s);
    put('\'');
  }

 private:
  void spill() {
    out_.append(buf_, n_);
    n_ = 0;
  }

  std::string& out_;
  char buf_[512];
  std::size_t n_ = 0;
};

// A field as pvtdeck renders it: its digits from the first, less the
// zeros that end its decimals after the first, with a 0 before a point
// that comes first.
void put_rendered(std::string_view text, int decimals, Row& out) {
  std::size_t first = 0;
  while (text[first] == ' ') ++first;
  const std::size_t point = text.size() - static_cast<std::size_t>(decimals) - 1;
  std::size_t end = text.size();
  while (end > point + 2 && text[end - 1] == '0') --end;
  if (text[first] == '-') {
    out.put('-');
    ++first;
  }
  if (first == point) out.put('0');
  out.put(text.substr(first, end - first));
}

void put_real(const Field& f, Row& out) {
  if (f.rendered)
    put_rendered(f.text, f.item->decimals, out);
  else
    out.put(shown_real(f));
}

void shown_value(const Field& f, Row& out) {
  switch (f.state) {
    case FieldState::kAsterisks: out.put(trimmed(f.text)); return;
    case FieldState::kUnreadable:
    case FieldState::kMissing: out.put('?'); return;
    case FieldState::kOk: break;
  }
  if (f.is_int())
    out.number(f.integer);
  else if (f.is_real())
    put_real(f, out);
  else
    out.quoted(trimmed_right(f.padded()));
}

// A coded value with the name its screen gives it: 3 (DEWPOINT PRESSURE).
void shown(const Field& f, Row& out) {
  shown_value(f, out);
  if (!has_code_name(f.var)) return;
  const std::string_view name = field_code_name(f);
  if (name.empty()) return;
  out.put(" (");
  out.put(name);
  out.put(')');
}

// NAME=value for single values; NAME(a-b)=v ... for the values of a list
// card, and one text for the 16 pieces of a title.
void values(const Card& card, Row& s) {
  if (!is_placed(card.kind)) {
    s.quoted(card.text.substr(0, 60));
    if (card.text.size() > 60) s.put("...");
    return;
  }
  if (card.kind == CardKind::kTitle || card.kind == CardKind::kStreamTitle) {
    std::string text;
    for (const Field& f : card.fields) text += f.padded();
    s.put(card.fields.front().name);
    s.put('=');
    s.quoted(trimmed_right(text));
    return;
  }
  if (card.fields.empty()) {
    s.put("(no values)");
    return;
  }
  const Field& first = card.fields.front();
  if (first.index > 0) {
    s.put(first.name);
    s.put('(');
    s.number(first.index);
    if (card.fields.size() > 1) {
      s.put('-');
      s.number(card.fields.back().index);
    }
    s.put(")=");
    for (std::size_t i = 0; i < card.fields.size(); ++i) {
      if (i > 0) s.put(' ');
      shown(card.fields[i], s);
    }
  } else {
    for (std::size_t i = 0; i < card.fields.size(); ++i) {
      if (i > 0) s.put(' ');
      s.put(card.fields[i].name);
      s.put('=');
      shown(card.fields[i], s);
    }
  }
  for (const Field& f : card.characteristics) {
    s.put(' ');
    s.put(f.name);
    s.put('=');
    if (f.ok())
      put_real(f, s);
    else
      s.quoted(trimmed(f.text));
  }
}

void values(const Card& card, std::string& out) {
  Row row(out);
  values(card, row);
}

void number(long n, std::string& out) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

std::string plural(int n, const char* word) {
  if (n == 0) return std::string("no ") + word + 's';
  return std::to_string(n) + ' ' + word + (n == 1 ? "" : "s");
}

void append_diagnostic(const Diagnostic& d, bool with_line, std::string& s) {
  s += severity_name(d.severity);
  s += ": ";
  if (with_line) {
    s += "line ";
    number(d.line, s);
    s += ", ";
  }
  s += "column ";
  number(d.column, s);
  s += ": ";
  s += d.message;
}

constexpr std::size_t kFlushAt = 1 << 16;

}  // namespace

void append_shown_real(const Field& f, std::string& out) {
  if (f.rendered) {
    Row row(out);
    put_rendered(f.text, f.item->decimals, row);
    return;
  }
  char buf[Format::kMaxWidth];
  render_real(f.real, f.width, f.item->decimals, buf);
  const std::string_view s = trimmed(std::string_view(buf, static_cast<std::size_t>(f.width)));
  if (s.find_first_not_of('*') == std::string_view::npos)
    out += trimmed(f.text);  // read, but too wide to render
  else
    append_plain_decimal(s, out);
}

std::string shown_real(const Field& f) {
  std::string s;
  append_shown_real(f, s);
  return s;
}

void listing_row(const Card& card, std::string& out) {
  Row row(out);
  row.number(card.line, 4);
  row.put(' ');
  const std::string_view kind = card_kind_name(card.kind);
  row.put(kind);
  for (std::size_t k = kind.size(); k < 13; ++k) row.put(' ');
  row.put(' ');
  values(card, row);
}

std::string listing_values(const Card& card) {
  std::string s;
  values(card, s);
  return s;
}

std::string listing_diagnostic(const Diagnostic& d, bool with_line) {
  std::string s;
  append_diagnostic(d, with_line, s);
  return s;
}

std::string listing_summary(std::string_view file, const Summary& summary) {
  std::string s(file);
  s += ": " + plural(summary.cards, "card") + " in " + plural(summary.feeds, "feed block") + ": " +
       plural(summary.errors, "error") + ", " + plural(summary.warnings, "warning");
  if (summary.notes > 0) s += ", " + plural(summary.notes, "note");
  return s;
}

void Listing::diagnostic(const Diagnostic& d, int line) {
  buffer_ += "     ";
  append_diagnostic(d, d.line != line, buffer_);
  buffer_ += '\n';
}

void Listing::card(const Card& card, std::span<const Diagnostic> found) {
  listing_row(card, buffer_);
  buffer_ += '\n';
  for (const Diagnostic& d : found) diagnostic(d, card.line);
  last_line_ = card.line;
  if (buffer_.size() >= kFlushAt) flush();
}

void Listing::end(std::span<const Diagnostic> found, const Summary& summary) {
  bool past = false;
  for (const Diagnostic& d : found) {
    // Past the last line it stands under an "end of deck" row; about an
    // earlier line it names the line.
    if (d.line > last_line_ && !past) {
      Row(buffer_).number(d.line, 4);
      buffer_ += " end of deck\n";
      past = true;
    }
    diagnostic(d, past ? d.line : 0);
  }
  buffer_ += listing_summary(file_, summary);
  buffer_ += '\n';
  flush();
}

void Listing::flush() {
  if (buffer_.empty()) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

}  // namespace pvt::deckcheck
