#include "deckcheck/listing.h"

#include <charconv>
#include <cstring>

#include "deckcheck/code_names.h"
#include "deckcheck/reply_text.h"
#include "deckcheck/text.h"
#include "textio/render.h"

namespace pvt::deckcheck {

namespace {

void quoted(std::string_view s, std::string& out) {
  out += '\'';
  out += s;
  out += '\'';
}

void number(long n, std::string& out) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void right(long n, std::size_t width, std::string& out) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  const std::size_t len = static_cast<std::size_t>(r.ptr - buf);
  if (len < width) out.append(width - len, ' ');
  out.append(buf, len);
}

void shown_value(const Field& f, std::string& out) {
  switch (f.state) {
    case FieldState::kAsterisks: out += trimmed(f.text); return;
    case FieldState::kUnreadable:
    case FieldState::kMissing: out += '?'; return;
    case FieldState::kOk: break;
  }
  if (f.is_int())
    number(f.integer, out);
  else if (f.is_real())
    append_shown_real(f, out);
  else
    quoted(trimmed_right(f.padded()), out);
}

// A coded value with the name its screen gives it: 3 (DEWPOINT PRESSURE).
void shown(const Field& f, std::string& out) {
  shown_value(f, out);
  const std::string_view name = field_code_name(f);
  if (name.empty()) return;
  out += " (";
  out += name;
  out += ')';
}

// NAME=value for single values; NAME(a-b)=v ... for the values of a list
// card, and one text for the 16 pieces of a title.
void values(const Card& card, std::string& s) {
  if (!is_placed(card.kind)) {
    quoted(card.text.substr(0, 60), s);
    if (card.text.size() > 60) s += "...";
    return;
  }
  if (card.kind == CardKind::kTitle || card.kind == CardKind::kStreamTitle) {
    std::string text;
    for (const Field& f : card.fields) text += f.padded();
    s += card.fields.front().name;
    s += '=';
    quoted(trimmed_right(text), s);
    return;
  }
  if (card.fields.empty()) {
    s += "(no values)";
    return;
  }
  const Field& first = card.fields.front();
  if (first.index > 0) {
    s += first.name;
    s += '(';
    number(first.index, s);
    if (card.fields.size() > 1) {
      s += '-';
      number(card.fields.back().index, s);
    }
    s += ")=";
    for (std::size_t i = 0; i < card.fields.size(); ++i) {
      if (i > 0) s += ' ';
      shown(card.fields[i], s);
    }
  } else {
    for (std::size_t i = 0; i < card.fields.size(); ++i) {
      // " NAME=" in one piece.
      char label[32];
      std::size_t n = 0;
      if (i > 0) label[n++] = ' ';
      const std::string_view name = card.fields[i].name.substr(0, sizeof label - 2);
      for (const char ch : name) label[n++] = ch;
      label[n++] = '=';
      s.append(label, n);
      shown(card.fields[i], s);
    }
  }
  for (const Field& f : card.characteristics) {
    s += ' ';
    s += f.name;
    s += '=';
    if (f.ok())
      append_shown_real(f, s);
    else
      quoted(trimmed(f.text), s);
  }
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

// A field as pvtdeck renders it: its digits from the first, less the
// zeros that end its decimals after the first, with a 0 before a point
// that comes first.
void append_rendered(std::string_view text, int decimals, std::string& out) {
  std::size_t first = 0;
  while (text[first] == ' ') ++first;
  const std::size_t point = text.size() - static_cast<std::size_t>(decimals) - 1;
  std::size_t end = text.size();
  while (end > point + 2 && text[end - 1] == '0') --end;
  char buf[Format::kMaxWidth + 2];
  std::size_t n = 0;
  if (text[first] == '-') {
    buf[n++] = '-';
    ++first;
  }
  if (first == point) buf[n++] = '0';
  for (std::size_t k = first; k < end; ++k) buf[n++] = text[k];
  out.append(buf, n);
}

}  // namespace

void append_shown_real(const Field& f, std::string& out) {
  if (f.rendered) {
    append_rendered(f.text, f.item->decimals, out);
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

void listing_row(const Card& card, std::string& row) {
  // The line number in 4 columns, a blank, the kind in 13, a blank: in one piece.
  char head[48];
  const std::size_t digits = static_cast<std::size_t>(std::to_chars(head, head + 24, card.line).ptr - head);
  const std::size_t lead = digits < 4 ? 4 - digits : 0;
  std::memmove(head + lead, head, digits);
  std::memset(head, ' ', lead);
  std::size_t n = lead + digits;
  head[n++] = ' ';
  const std::string_view kind = card_kind_name(card.kind);
  std::memcpy(head + n, kind.data(), kind.size());
  n += kind.size();
  while (n < lead + digits + 15) head[n++] = ' ';
  row.append(head, n);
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
      right(d.line, 4, buffer_);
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
