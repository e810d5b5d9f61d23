#include "deckcheck/answers.h"

#include <algorithm>
#include <cctype>

#include "deckcheck/code_names.h"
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
  Writer(const Analysis& a, Answers& out)
      : cards_(a.deck.cards), feeds_(a.deck.feeds), text_(out.text), questions_(out.questions) {}

  void run(std::string_view name);

 private:
  void line(std::string_view s, std::string question) {
    text_ += s;
    text_ += '\n';
    questions_.push_back(std::move(question));
  }
  // "NAME, feed F" and what follows it: ", condition 3".
  std::string of(std::string_view name, const std::string& more = "") const {
    return std::string(name) + ", feed " + std::to_string(feed_) + more;
  }
  static std::string number(const char* what, long n) {
    return std::string(", ") + what + ' ' + std::to_string(n);
  }
  static std::string with_name(std::string label, std::string_view name) {
    if (!name.empty()) label.append(": ").append(name);
    return label;
  }
  const Card& expect(CardKind kind) {
    if (next_ >= cards_.size() || cards_[next_].kind != kind)
      refuse(next_ < cards_.size() ? cards_[next_].line : 0, 1,
             "internal: expected a " + std::string(card_kind_name(kind)) + " card here");
    return cards_[next_++];
  }
  bool at(CardKind kind) const { return next_ < cards_.size() && cards_[next_].kind == kind; }

  void integer(const Card& c, const char* name, const std::string& more = "") {
    const Field& f = *c.field(name);
    line(int_text(f, c.line), with_name(of(name, more), field_code_name(c.kind, f)));
  }
  std::string int_text(const Field& f, int line_number) {
    const std::optional<std::string> r = int_reply(f.integer);
    if (!r) refuse(line_number, f.column, std::string(f.name) + " cannot be typed in a 4-column reply");
    return *r;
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
  void real(const Card& c, const char* name, const std::string& more = "") {
    line(real_text(*c.field(name), c.line), of(name, more));
  }
  void text(const Card& c, const char* name, const std::string& more = "") {
    const Field& f = *c.field(name);
    line(text_reply(f.padded()), with_name(of(name, more), field_code_name(c.kind, f)));
  }

  void pre_pass(std::int32_t icorr);
  void list(CardKind kind, const char* name, std::int32_t n, const std::string& more = "");
  void feed(const Feed& f);
  void fractions(const Feed& f);
  void section(const Feed& f);

  const std::vector<Card>& cards_;
  const std::vector<Feed>& feeds_;
  std::string& text_;
  std::vector<std::string>& questions_;
  std::size_t next_ = 0;
  int feed_ = 0;
};

// A create pass into the null device whose only feed reads ICORR, so that
// the first feeds without fractions carry it as the deck says.
void Writer::pre_pass(std::int32_t icorr) {
  const auto nul = [&](std::string_view reply, std::string_view question) {
    line(reply, std::string(question) + ", pass into NUL");
  };
  nul("1", "main menu: create a file");
  nul("NUL", "file name: the null device, no file");
  for (std::string_view name : {"NFEED", "MIX", "MHYP"}) nul("1", name);
  nul("0", "NOUT");
  nul(std::to_string(icorr), "ICORR, which the deck's first feeds carry");
  nul("0", "IPR");
  nul("", "NUMB: none, the line is read and passed over");
  nul("", "TITLE of fraction 1");
  nul("1", "AK option: the same AK for all fractions");
  nul("0.0", "AK of every fraction");
  nul("", "REFER");
  nul("0", "NSTREAM");
  nul("0", "NPT");
}

// A list's replies, one value a line; a single empty line for none.
void Writer::list(CardKind kind, const char* name, std::int32_t n, const std::string& more) {
  if (n <= 0) {
    expect(kind);
    line("", of(name, more) + ": none, the line is read and passed over");
    return;
  }
  while (at(kind)) {
    const Card& c = expect(kind);
    for (const Field& f : c.fields) {
      const std::string label = of(std::string(f.name) + '(' + std::to_string(f.index) + ')', more);
      if (f.is_int())
        line(int_text(f, c.line), with_name(label, field_code_name(c.kind, f)));
      else
        line(real_text(f, c.line), label);
    }
  }
}

void Writer::fractions(const Feed& f) {
  std::vector<const Card*> cards;
  while (at(CardKind::kFraction)) cards.push_back(&expect(CardKind::kFraction));
  for (std::size_t k = 0; k < cards.size(); ++k)
    text(*cards[k], "TITLE", number("fraction", static_cast<long>(k + 1)));
  if (cards.empty()) {  // MHYP negative: one common AK is read and given to no fraction
    line("1", of("AK option") + ": the same AK for all fractions");
    line("0.0", of("AK of every fraction") + " (there is none)");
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
  line(same ? "1" : "2", of("AK option") + (same ? ": the same AK for all fractions" : ": one AK per fraction"));
  if (same) {
    line(ak.front(), of("AK of every fraction"));
  } else {
    for (std::size_t k = 0; k < ak.size(); ++k)
      line(ak[k], of("AK", number("fraction", static_cast<long>(k + 1)) + " (" +
                               text_reply(cards[k]->field("TITLE")->padded()) + ')'));
  }
  if (f.fk) list(CardKind::kFk, "FK", f.MIX);
}

void Writer::section(const Feed& f) {
  if (f.IPR == 1 || f.IPR == 2) {
    const Card& reservoir = expect(CardKind::kReservoir);
    integer(reservoir, "NPR");
    real(reservoir, "PRES");
    real(reservoir, "TRES");
    text(reservoir, "IBEGIN");
    // NCALC is asked once, before the first level, and also when there is none.
    line(at(CardKind::kDepletionLevel) ? *int_reply(cards_[next_].field("NCALC")->integer) : "1",
         of("NCALC") + (at(CardKind::kDepletionLevel) ? "" : " (no level takes it)"));
    for (long j = 1; at(CardKind::kDepletionLevel); ++j) {
      const Card& level = expect(CardKind::kDepletionLevel);
      real(level, "PRUN", number("level", j));
      real(level, "TFAR", number("level", j));
      const Card& flash = expect(CardKind::kFlash);
      real(flash, "PSIG", number("flash of level", j));
      real(flash, "TFAR", number("flash of level", j));
      text(flash, "IPHASE", number("flash of level", j));
    }
  } else if (f.IPR == 3) {
    integer(expect(CardKind::kFlashCount), "NPT");
    const Card& initial = expect(CardKind::kInitialFlash);
    real(initial, "PRUN", ", initial flash");
    real(initial, "TFAR", ", initial flash");
    for (long k = 2; at(CardKind::kFlash); ++k) {
      const Card& flash = expect(CardKind::kFlash);
      real(flash, "PSIG", number("stage", k));
      real(flash, "TFAR", number("stage", k));
      text(flash, "IPHASE", number("stage", k));
    }
  } else {
    integer(expect(CardKind::kConditionCount), "NPT");
    for (long i = 1; at(CardKind::kCondition); ++i) {
      const Card& c = expect(CardKind::kCondition);
      integer(c, "IPROCS", number("condition", i));
      real(c, "PSI", number("condition", i));
      real(c, "TFAR", number("condition", i));
    }
  }
}

void Writer::feed(const Feed& f) {
  const Card& header = expect(CardKind::kFeedHeader);
  feed_ = header.feed;
  integer(header, "MIX");
  integer(header, "MHYP");
  integer(header, "NOUT");
  if (f.MHYP != 0) integer(header, "ICORR");
  integer(header, "IPR");
  if (f.IPR == 1) integer(header, "ISHORT");
  list(CardKind::kComponents, "NUMB", f.MIX - f.MHYP);
  if (f.MHYP != 0) fractions(f);
  const Card& title = expect(CardKind::kTitle);
  std::string refer;
  for (const Field& piece : title.fields) refer += piece.padded();
  line(text_reply(refer), of("REFER"));
  const Card& streams = expect(CardKind::kStreamCount);
  integer(streams, "NSTREAM");
  for (long s = 1; at(CardKind::kStreamTitle); ++s) {
    const Card& t = expect(CardKind::kStreamTitle);
    std::string hading;
    for (const Field& piece : t.fields) hading += piece.padded();
    line(text_reply(hading), of("HADING", number("stream", s)));
    real(expect(CardKind::kStreamRate), "RATE", number("stream", s));
    list(CardKind::kStreamComposition, "FEED", f.MIX, number("stream", s));
  }
  section(f);
}

void Writer::run(std::string_view name) {
  line("", "Enter: the first start-up screen (PRESS RETURN)");
  line("", "Enter: the second start-up screen (PRESS ENTER)");
  // Feeds without fractions before the first feed with them carry the
  // ICORR of an earlier pass (the checks make sure they agree).
  if (!feeds_.empty() && feeds_.front().MHYP == 0 && feeds_.front().ICORR != 0) pre_pass(feeds_.front().ICORR);
  line("1", "main menu: create a file");
  line(name, "file name");
  line(std::to_string(feeds_.empty() ? 0 : feeds_.front().NFEED), "NFEED");
  for (const Feed& f : feeds_) feed(f);
  line("4", "main menu: exit, which closes the deck");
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

std::string explained(const Answers& answers) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t k = 0; k < answers.questions.size(); ++k) {
    const std::size_t end = answers.text.find('\n', start);
    const std::string_view reply = std::string_view(answers.text).substr(start, end - start);
    start = end + 1;
    std::string number = std::to_string(k + 1);
    out.append(number.size() < 4 ? 4 - number.size() : 0, ' ').append(number).append("  ").append(reply);
    out.append(reply.size() < 12 ? 12 - reply.size() : 2, ' ').append(answers.questions[k]).append("\n");
  }
  return out;
}

Answers write_answers(const Analysis& a, std::string_view name) {
  Answers out;
  for (const Diagnostic& d : a.diagnostics.sorted())
    if (d.unwritable) out.refused.push_back(d);
  if (!out.refused.empty()) return out;
  try {
    check_name(name);
    Writer(a, out).run(name);
  } catch (const Refusal& r) {
    out.text.clear();
    out.questions.clear();
    out.refused.push_back(r.why);
    return out;
  }
  find_differences(a, out.differences);
  return out;
}

}  // namespace pvt::deckcheck
