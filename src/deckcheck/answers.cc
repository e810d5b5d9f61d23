#include "deckcheck/answers.h"

#include <algorithm>
#include <cctype>

#include "deckcheck/reply_text.h"
#include "textio/record.h"
#include "textio/render.h"
#include "textio/sink.h"

namespace pvt::deckcheck {

namespace {

class StringSink : public Sink {
 public:
  void put(std::string_view chars) override { text += chars; }
  void end_record() override { ++records; }
  std::string text;
  int records = 0;
};

// The names that pvtdeck's input file connection takes for a device: the
// part before the last period, in either case.
bool is_device_name(std::string_view name) {
  std::string head(name.substr(0, std::min(name.size(), name.rfind('.'))));
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (std::string_view word : {"CON", "USER", "PRN", "LPT1", "COM1", "LINE", "ERR", "NUL"})
    if (head == word) return true;
  return false;
}

struct Refusal {
  Diagnostic why;
};

[[noreturn]] void refuse(int line, int column, std::string message) {
  throw Refusal{Diagnostic{Severity::kError, line, column, std::move(message), true}};
}

class Writer {
 public:
  Writer(const Analysis& a, std::string& text) : cards_(a.deck.cards), feeds_(a.deck.feeds), text_(text) {}

  void run(std::string_view name);

 private:
  void line(std::string_view s) {
    text_ += s;
    text_ += '\n';
  }
  const Card& expect(CardKind kind) {
    if (next_ >= cards_.size() || cards_[next_].kind != kind)
      refuse(next_ < cards_.size() ? cards_[next_].line : 0, 1,
             "internal: expected a " + std::string(card_kind_name(kind)) + " card here");
    return cards_[next_++];
  }
  bool at(CardKind kind) const { return next_ < cards_.size() && cards_[next_].kind == kind; }

  void integer(const Card& c, const char* name) { integer(*c.field(name), c.line); }
  void integer(const Field& f, int line_number) {
    const std::optional<std::string> r = int_reply(f.integer);
    if (!r) refuse(line_number, f.column, std::string(f.name) + " cannot be typed in a 4-column reply");
    line(*r);
  }
  // The card's field as pvtdeck renders it, and a reply that gives it back.
  std::string field_text(const Field& f) {
    char buf[Format::kMaxWidth];
    render_real(f.real, f.width, f.item->decimals, buf);
    return std::string(buf, static_cast<std::size_t>(f.width));
  }
  std::string real_text(const Field& f, int line_number) {
    const std::string field = field_text(f);
    const std::optional<std::string> r = real_reply(field, f.width, f.item->decimals);
    if (!r)
      refuse(line_number, f.column, "no reply reads back as " + std::string(f.name) + "'s field '" + field + "'");
    return *r;
  }
  void real(const Card& c, const char* name) { line(real_text(*c.field(name), c.line)); }
  void text(const Card& c, const char* name) { line(text_reply(c.field(name)->padded())); }

  void pre_pass(std::int32_t icorr);
  void list(CardKind kind, std::int32_t n);
  void feed(const Feed& f);
  void fractions(const Feed& f);
  void section(const Feed& f);

  const std::vector<Card>& cards_;
  const std::vector<Feed>& feeds_;
  std::string& text_;
  std::size_t next_ = 0;
};

// A create pass into the null device whose only feed reads ICORR, so that
// the first feeds without fractions carry it as the deck says.
void Writer::pre_pass(std::int32_t icorr) {
  for (std::string_view r : {"1", "NUL", "1", "1", "1", "0"}) line(r);
  line(std::to_string(icorr));
  // IPR 0, no NUMB, fraction name, AK option and value, title, no stream, no condition.
  for (std::string_view r : {"0", "", "", "1", "0.0", "", "0", "0"}) line(r);
}

// A list's replies, one value a line; a single empty line for none.
void Writer::list(CardKind kind, std::int32_t n) {
  if (n <= 0) {
    expect(kind);
    line("");
    return;
  }
  while (at(kind)) {
    const Card& c = expect(kind);
    for (const Field& f : c.fields) {
      if (f.is_int())
        integer(f, c.line);
      else
        line(real_text(f, c.line));
    }
  }
}

void Writer::fractions(const Feed& f) {
  std::vector<const Card*> cards;
  while (at(CardKind::kFraction)) cards.push_back(&expect(CardKind::kFraction));
  for (const Card* c : cards) text(*c, "TITLE");
  if (cards.empty()) {  // MHYP negative: one common AK is read and given to no fraction
    line("1");
    line("0.0");
    return;
  }
  std::vector<std::string> ak;
  bool one = false;
  for (const Card* c : cards) {
    const Field& field = *c->field("AK");
    std::string r = real_text(field, c->line);
    if (reply_value(r) == 1.0f) {
      // Exactly 1.0 runs the FK section; an AK that only rendered as 1.0
      // gets a digit more, below the rounding of its field.
      if (f.fk) {
        one = true;
      } else {
        r += '1';
        if (!reads_back(r, field_text(field), field.width, field.item->decimals))
          refuse(c->line, field.column, "internal: no AK near 1.0 reads back as this field");
      }
    }
    ak.push_back(std::move(r));
  }
  if (f.fk && !one) refuse(cards.front()->line, 1, "internal: FK cards follow, but no AK reads exactly 1.0");
  const bool same = std::all_of(ak.begin(), ak.end(), [&](const std::string& r) { return r == ak.front(); });
  line(same ? "1" : "2");
  if (same) {
    line(ak.front());
  } else {
    for (const std::string& r : ak) line(r);
  }
  if (f.fk) list(CardKind::kFk, f.MIX);
}

void Writer::section(const Feed& f) {
  if (f.IPR == 1 || f.IPR == 2) {
    const Card& reservoir = expect(CardKind::kReservoir);
    integer(reservoir, "NPR");
    real(reservoir, "PRES");
    real(reservoir, "TRES");
    text(reservoir, "IBEGIN");
    // NCALC is asked once, before the first level, and also when there is none.
    line(at(CardKind::kDepletionLevel) ? *int_reply(cards_[next_].field("NCALC")->integer) : "1");
    while (at(CardKind::kDepletionLevel)) {
      const Card& level = expect(CardKind::kDepletionLevel);
      real(level, "PRUN");
      real(level, "TFAR");
      const Card& flash = expect(CardKind::kFlash);
      real(flash, "PSIG");
      real(flash, "TFAR");
      text(flash, "IPHASE");
    }
  } else if (f.IPR == 3) {
    integer(expect(CardKind::kFlashCount), "NPT");
    const Card& initial = expect(CardKind::kInitialFlash);
    real(initial, "PRUN");
    real(initial, "TFAR");
    while (at(CardKind::kFlash)) {
      const Card& flash = expect(CardKind::kFlash);
      real(flash, "PSIG");
      real(flash, "TFAR");
      text(flash, "IPHASE");
    }
  } else {
    integer(expect(CardKind::kConditionCount), "NPT");
    while (at(CardKind::kCondition)) {
      const Card& c = expect(CardKind::kCondition);
      integer(c, "IPROCS");
      real(c, "PSI");
      real(c, "TFAR");
    }
  }
}

void Writer::feed(const Feed& f) {
  const Card& header = expect(CardKind::kFeedHeader);
  integer(header, "MIX");
  integer(header, "MHYP");
  integer(header, "NOUT");
  if (f.MHYP != 0) integer(header, "ICORR");
  integer(header, "IPR");
  if (f.IPR == 1) integer(header, "ISHORT");
  list(CardKind::kComponents, f.MIX - f.MHYP);
  if (f.MHYP != 0) fractions(f);
  const Card& title = expect(CardKind::kTitle);
  std::string refer;
  for (const Field& piece : title.fields) refer += piece.padded();
  line(text_reply(refer));
  const Card& streams = expect(CardKind::kStreamCount);
  integer(streams, "NSTREAM");
  while (at(CardKind::kStreamTitle)) {
    const Card& t = expect(CardKind::kStreamTitle);
    std::string hading;
    for (const Field& piece : t.fields) hading += piece.padded();
    line(text_reply(hading));
    real(expect(CardKind::kStreamRate), "RATE");
    list(CardKind::kStreamComposition, f.MIX);
  }
  section(f);
}

void Writer::run(std::string_view name) {
  line("");  // the two start-up waits
  line("");
  // Feeds without fractions before the first feed with them carry the
  // ICORR of an earlier pass (the checks make sure they agree).
  if (!feeds_.empty() && feeds_.front().MHYP == 0 && feeds_.front().ICORR != 0) pre_pass(feeds_.front().ICORR);
  line("1");
  line(name);
  line(std::to_string(feeds_.empty() ? 0 : feeds_.front().NFEED));
  for (const Feed& f : feeds_) feed(f);
  line("4");
}

void check_name(std::string_view name) {
  if (name.empty() || name.find_first_not_of(' ') == std::string_view::npos)
    refuse(0, 0, "the file name is blank: pvtdeck would take it from its command line instead");
  if (name.front() == ' ' || name.back() == ' ')
    refuse(0, 0, "the file name '" + std::string(name) + "' has leading or trailing blanks");
  if (name.size() > 20)
    refuse(0, 0,
           "the file name '" + std::string(name) + "' is longer than the 20 columns pvtdeck reads (use --name)");
  if (is_device_name(name))
    refuse(0, 0, "pvtdeck takes the file name '" + std::string(name) + "' for a device (use --name)");
}

void find_differences(const Analysis& a, std::vector<Diagnostic>& out) {
  for (const Card& c : a.deck.cards) {
    const std::string want = rendered_card(c);
    if (want == c.text) continue;
    std::size_t i = 0;
    while (i < want.size() && i < c.text.size() && want[i] == c.text[i]) ++i;
    out.push_back(Diagnostic{Severity::kNote, c.line, static_cast<int>(i) + 1,
                             "pvtdeck will write this card as '" + want + "'", false});
  }
  int lf = 0, first = 0;
  for (const DeckLine& l : a.lines.lines) {
    if (l.end == LineEnd::kCrLf) continue;
    if (lf++ == 0) first = l.number;
  }
  if (lf > 0)
    out.push_back(Diagnostic{
        Severity::kNote, first, 1,
        "pvtdeck will end " +
            (lf == 1 ? std::string("this line") : std::to_string(lf) + " lines, from this one,") + " with CR LF",
        false});
  if (a.lines.end_mark)
    out.push_back(Diagnostic{Severity::kNote, static_cast<int>(a.lines.lines.size()) + 1, 1,
                             "pvtdeck will not write the Ctrl-Z end-of-file mark", false});
}

}  // namespace

std::string rendered_card(const Card& card) {
  const Format* layout = card_layout(card.kind);
  if (layout == nullptr) return std::string(card.text);
  StringSink sink;
  RecordWrite w(sink, *layout);
  for (const Field& f : card.fields) {
    if (f.is_int())
      w.value(f.integer);
    else if (f.is_real())
      w.value(f.real);
    else
      w.value(std::string_view(f.padded()));
  }
  w.finish();
  return sink.text;
}

Answers write_answers(const Analysis& a, std::string_view name) {
  Answers out;
  for (const Diagnostic& d : a.diagnostics.sorted())
    if (d.unwritable) out.refused.push_back(d);
  if (!out.refused.empty()) return out;
  try {
    check_name(name);
    Writer(a, out.text).run(name);
  } catch (const Refusal& r) {
    out.text.clear();
    out.refused.push_back(r.why);
    return out;
  }
  find_differences(a, out.differences);
  return out;
}

}  // namespace pvt::deckcheck
