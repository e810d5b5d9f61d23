#include "deckcheck/checks.h"

#include <map>
#include <string>

namespace pvt::deckcheck {

namespace {

std::string named(const Field& f) {
  std::string s(f.name);
  if (f.index > 0) s += '(' + std::to_string(f.index) + ')';
  return s;
}

std::string trimmed_right(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

class ValueChecks {
 public:
  explicit ValueChecks(Diagnostics& d) : d_(d) {}

  void card(const Card& c);

 private:
  // A value outside the choices a screen offers.
  void choices(const Card& c, const char* name, std::int32_t lo, std::int32_t hi, const char* offered,
               const char* more = "") {
    const Field* f = c.field(name);
    if (f == nullptr || !f->ok() || (f->integer >= lo && f->integer <= hi)) return;
    d_.warning(c.line, f->column,
               named(*f) + '=' + std::to_string(f->integer) + " is not one of the choices the screen offers (" +
                   offered + ')' + more);
  }
  // An I5 value that a 4-column reply cannot give.
  void typable(const Card& c, const char* name) {
    const Field* f = c.field(name);
    if (!f->ok() || (f->integer >= kReplyIntMin && f->integer <= kReplyIntMax)) return;
    d_.warning(c.line, f->column,
               named(*f) + '=' + std::to_string(f->integer) +
                   " cannot come from pvtdeck: its reply takes 4 columns (-999 to 9999)",
               true);
  }
  void header(const Card& c);
  void components(const Card& c);

  Diagnostics& d_;
  int feed_ = 0;
  std::map<std::int32_t, int> numbers_;  // component number -> first NUMB index in this feed
  // The ICORR that pvtdeck carries into a feed without fractions.
  bool carried_known_ = false;
  std::int32_t carried_ = 0;
  int carried_from_ = 0;
  // The NCALC of the feed's first depletion level.
  const Card* first_level_ = nullptr;
};

void ValueChecks::header(const Card& c) {
  feed_ = c.feed;
  numbers_.clear();
  first_level_ = nullptr;
  choices(c, "NOUT", 0, 1, "0 or 1");
  choices(c, "ICORR", 0, 2, "0, 1 or 2");
  choices(c, "IPR", 0, 3, "0 to 3", "; its feed block ends with the independent equilibrium section");
  choices(c, "ISHORT", 1, 2, "1 or 2");
  const Field* ipr = c.field("IPR");
  const Field* ishort = c.field("ISHORT");
  if (ipr->ok() && ishort->ok() && ipr->integer != 1 && ishort->integer != 2)
    d_.warning(c.line, ishort->column,
               "ISHORT=" + std::to_string(ishort->integer) + " with IPR=" + std::to_string(ipr->integer) +
                   ": pvtdeck asks ISHORT only when IPR is 1 and writes 2 otherwise",
               true);
  const Field* mhyp = c.field("MHYP");
  const Field* icorr = c.field("ICORR");
  if (!mhyp->ok() || !icorr->ok()) return;
  if (mhyp->integer != 0 || !carried_known_) {
    // A feed with fractions is asked ICORR; the first feed without them
    // carries whatever an earlier file of the same run left.
    carried_known_ = true;
    carried_ = icorr->integer;
    carried_from_ = c.feed;
    return;
  }
  if (icorr->integer != carried_)
    d_.warning(c.line, icorr->column,
               "ICORR=" + std::to_string(icorr->integer) + " on a feed without fractions: pvtdeck carries ICORR=" +
                   std::to_string(carried_) + " here from feed " + std::to_string(carried_from_),
               true);
}

void ValueChecks::components(const Card& c) {
  for (const Field& f : c.fields) {
    if (!f.ok()) continue;
    if (f.integer < 1 || f.integer > 16)
      d_.warning(c.line, f.column,
                 named(f) + '=' + std::to_string(f.integer) + " is not a component number of the table (1 to 16)");
    auto [it, fresh] = numbers_.emplace(f.integer, f.index);
    if (!fresh)
      d_.warning(c.line, f.column,
                 "component " + std::to_string(f.integer) + " is listed twice: " + named(f) + " repeats NUMB(" +
                     std::to_string(it->second) + ')');
  }
}

void ValueChecks::card(const Card& c) {
  switch (c.kind) {
    case CardKind::kFeedHeader: header(c); break;
    case CardKind::kComponents: components(c); break;
    case CardKind::kCondition:
      choices(c, "IPROCS", 1, 6, "1 to 6");
      typable(c, "IPROCS");
      break;
    case CardKind::kReservoir: {
      const Field* ibegin = c.field("IBEGIN");
      const std::string v = ibegin->padded();
      if (v != "DEWP" && v != "    ")
        d_.warning(c.line, ibegin->column, "IBEGIN='" + trimmed_right(v) + "' is neither DEWP nor blank");
      typable(c, "NPR");
      break;
    }
    case CardKind::kDepletionLevel: {
      typable(c, "NCALC");
      const Field* ncalc = c.field("NCALC");
      if (!ncalc->ok()) break;
      if (first_level_ == nullptr) {
        first_level_ = &c;
        break;
      }
      const Field* first = first_level_->field("NCALC");
      if (first->ok() && first->integer != ncalc->integer)
        d_.warning(c.line, ncalc->column,
                   "NCALC=" + std::to_string(ncalc->integer) + " differs from NCALC=" +
                       std::to_string(first->integer) + " on the first depletion level card (line " +
                       std::to_string(first_level_->line) + "): pvtdeck asks NCALC once per feed",
                   true);
      break;
    }
    case CardKind::kFlash: {
      const Field* iphase = c.field("IPHASE");
      const std::string v = iphase->padded();
      if (v != "L" && v != "V")
        d_.warning(c.line, iphase->column, "IPHASE='" + trimmed_right(v) + "' is neither L nor V");
      break;
    }
    default: break;
  }
}

}  // namespace

void check_values(const Deck& deck, Diagnostics& d) {
  ValueChecks checks(d);
  for (const Card& c : deck.cards) checks.card(c);
}

void check_line_ends(const DeckLines& lines, Diagnostics& d) {
  const DeckLine* first_lf = nullptr;
  int lf = 0;
  for (const DeckLine& line : lines.lines) {
    if (line.end != LineEnd::kLf) continue;
    if (first_lf == nullptr) first_lf = &line;
    ++lf;
  }
  if (first_lf != nullptr) {
    std::string more;
    if (lf == 2) more = " (so does 1 more line)";
    if (lf > 2) more = " (so do " + std::to_string(lf - 1) + " more lines)";
    d.warning(first_lf->number, static_cast<int>(first_lf->text.size()) + 1,
              "line ends in LF alone, not CR LF" + more);
  }
  if (!lines.lines.empty() && lines.lines.back().end == LineEnd::kNone) {
    const DeckLine& last = lines.lines.back();
    d.warning(last.number, static_cast<int>(last.text.size()) + 1, "the last line has no line end (CR LF)");
  }
  if (lines.end_mark)
    d.warning(static_cast<int>(lines.lines.size()) + 1, 1, "a Ctrl-Z end-of-file mark follows the last card");
}

}  // namespace pvt::deckcheck
