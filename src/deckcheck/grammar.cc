#include "deckcheck/grammar.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "deckcheck/card_reader.h"

namespace pvt::deckcheck {

namespace {

class Parser {
 public:
  Parser(const DeckLines& lines, const std::set<int>& no_fk, Deck& deck, Diagnostics& d)
      : lines_(lines.lines), no_fk_(no_fk), deck_(deck), d_(d) {}

  void run();

  // Feeds whose FK cards were taken on an AK that reads 1.0.
  std::vector<int> fk_feeds;

 private:
  // The next line for a card described by `what`; null (and the parse
  // stops) at the end of the deck.
  const DeckLine* take(const std::string& what);
  Card& add(Card card) {
    deck_.cards.push_back(std::move(card));
    return deck_.cards.back();
  }
  // The value of a count field; false (and the parse stops) when it is not known.
  bool count(const Card& card, const char* name, std::int32_t* out);
  // The cards of a list of n values at `per` a card; one empty card for none.
  bool list(CardKind kind, const char* name, std::int32_t n, int per, const std::string& what);

  bool feed_block();
  bool section(const Feed& feed);
  bool flash_card(const std::string& what);
  void stop_here();

  std::string of_feed() const { return " (feed " + std::to_string(feed_) + ')'; }

  const std::vector<DeckLine>& lines_;
  const std::set<int>& no_fk_;
  Deck& deck_;
  Diagnostics& d_;
  std::size_t next_ = 0;
  int feed_ = 0;
  std::int32_t nfeed_ = 0;
  int nfeed_line_ = 0;
};

const DeckLine* Parser::take(const std::string& what) {
  if (next_ < lines_.size()) return &lines_[next_++];
  d_.error(static_cast<int>(lines_.size()) + 1, 1, "missing card: the deck ends where the " + what + " should be");
  return nullptr;
}

bool Parser::count(const Card& card, const char* name, std::int32_t* out) {
  const Field* f = card.field(name);
  if (f->ok()) {
    *out = f->integer;
    return true;
  }
  d_.error(card.line, f->column,
           std::string(name) + " is not known, so the cards after line " + std::to_string(card.line) +
               " cannot be placed");
  return false;
}

bool Parser::list(CardKind kind, const char* name, std::int32_t n, int per, const std::string& what) {
  if (n <= 0) {
    const DeckLine* line = take(what + " (empty: no values)" + of_feed());
    if (line == nullptr) return false;
    add(read_list_card(*line, kind, feed_, name, 1, 0, d_));
    return true;
  }
  const std::int32_t cards = (n + per - 1) / per;
  for (std::int32_t k = 0; k < cards; ++k) {
    const int first = k * per + 1;
    const int on_card = std::min<std::int32_t>(per, n - k * per);
    std::string which = what;
    if (cards > 1) which += ' ' + std::to_string(k + 1) + " of " + std::to_string(cards);
    const DeckLine* line = take(which + of_feed());
    if (line == nullptr) return false;
    add(read_list_card(*line, kind, feed_, name, first, on_card, d_));
  }
  return true;
}

bool Parser::flash_card(const std::string& what) {
  const DeckLine* line = take(what + of_feed());
  if (line == nullptr) return false;
  add(read_card(*line, CardKind::kFlash, feed_, {"PSIG", "TFAR", "IPHASE"}, d_));
  return true;
}

bool Parser::section(const Feed& feed) {
  auto numbered = [](const char* what, std::int32_t i, std::int32_t n) {
    return std::string(what) + ' ' + std::to_string(i) + " of " + std::to_string(n);
  };
  if (feed.IPR == 1 || feed.IPR == 2) {
    const DeckLine* line = take("reservoir card" + of_feed());
    if (line == nullptr) return false;
    const Card& reservoir =
        add(read_card(*line, CardKind::kReservoir, feed_, {"PRES", "TRES", "NPR", "IBEGIN"}, d_));
    std::int32_t npr = 0;
    if (!count(reservoir, "NPR", &npr)) return false;
    for (std::int32_t j = 1; j <= npr; ++j) {
      line = take(numbered("depletion level card", j, npr) + of_feed());
      if (line == nullptr) return false;
      add(read_card(*line, CardKind::kDepletionLevel, feed_, {"PRUN", "TFAR", "NCALC"}, d_));
      if (!flash_card(numbered("flash card of depletion level", j, npr))) return false;
    }
    return true;
  }
  if (feed.IPR == 3) {
    const DeckLine* line = take("flash count card" + of_feed());
    if (line == nullptr) return false;
    const Card& counter = add(read_card(*line, CardKind::kFlashCount, feed_, {"NPT"}, d_));
    std::int32_t npt = 0;
    if (!count(counter, "NPT", &npt)) return false;
    line = take("initial flash card" + of_feed());
    if (line == nullptr) return false;
    add(read_card(*line, CardKind::kInitialFlash, feed_, {"PRUN", "TFAR"}, d_));
    for (std::int32_t k = 2; k <= npt; ++k)
      if (!flash_card(numbered("flash card of stage", k, npt))) return false;
    return true;
  }
  const DeckLine* line = take("condition count card" + of_feed());
  if (line == nullptr) return false;
  const Card& counter = add(read_card(*line, CardKind::kConditionCount, feed_, {"NPT"}, d_));
  std::int32_t npt = 0;
  if (!count(counter, "NPT", &npt)) return false;
  for (std::int32_t i = 1; i <= npt; ++i) {
    line = take(numbered("condition card", i, npt) + of_feed());
    if (line == nullptr) return false;
    add(read_card(*line, CardKind::kCondition, feed_, {"PSI", "TFAR", "IPROCS"}, d_));
  }
  return true;
}

bool Parser::feed_block() {
  const DeckLine* line = take("feed header card" + of_feed());
  if (line == nullptr) return false;
  Feed feed;
  feed.header = deck_.cards.size();
  const Card& header = add(read_card(*line, CardKind::kFeedHeader, feed_,
                                     {"MIX", "MHYP", "NOUT", "NFEED", "ICORR", "IPR", "ISHORT"}, d_));
  auto value = [&](const char* name) {
    const Field* f = header.field(name);
    return f->ok() ? f->integer : 0;
  };
  feed.NOUT = value("NOUT");
  feed.ICORR = value("ICORR");
  feed.ISHORT = value("ISHORT");
  const bool known =
      count(header, "MIX", &feed.MIX) && count(header, "MHYP", &feed.MHYP) && count(header, "IPR", &feed.IPR);
  const Field* nfeed = header.field("NFEED");
  if (feed_ == 1) {
    if (!count(header, "NFEED", &nfeed_)) return false;
    nfeed_line_ = header.line;
    if (nfeed_ < 1) {
      d_.error(header.line, nfeed->column,
               "NFEED=" + std::to_string(nfeed_) +
                   " on a feed header card: pvtdeck writes no card at all when NFEED is below 1");
      nfeed_ = 1;
    }
  } else if (nfeed->ok() && nfeed->integer != nfeed_) {
    d_.error(header.line, nfeed->column,
             "NFEED mismatch: NFEED=" + std::to_string(nfeed->integer) +
                 " here, but NFEED=" + std::to_string(nfeed_) + " on the first feed header card (line " +
                 std::to_string(nfeed_line_) + ')');
  }
  feed.NFEED = nfeed->ok() ? nfeed->integer : nfeed_;
  deck_.feeds.push_back(feed);
  if (!known) return false;

  if (!list(CardKind::kComponents, "NUMB", feed.MIX - feed.MHYP, 20, "component card")) return false;
  bool ak_one = false;
  int one_line = 0, one_column = 0;
  for (std::int32_t i = 1; i <= feed.MHYP; ++i) {
    line = take("fraction card " + std::to_string(i) + " of " + std::to_string(feed.MHYP) + of_feed());
    if (line == nullptr) return false;
    const Card& fraction = add(read_card(*line, CardKind::kFraction, feed_, {"TITLE", "AK"}, d_));
    const Field* ak = fraction.field("AK");
    if (ak->ok() && ak->real == 1.0f && !ak_one) {
      ak_one = true;
      one_line = fraction.line;
      one_column = ak->column;
    }
  }
  if (ak_one) {
    if (no_fk_.count(feed_) == 0) {
      fk_feeds.push_back(feed_);
      deck_.feeds.back().fk = true;
      if (!list(CardKind::kFk, "FK", feed.MIX, 16, "FK card")) return false;
    } else {
      deck_.feeds.back().ak_near_one = true;
      d_.note(one_line, one_column,
              "AK reads 1.0, but no FK cards follow: the AK typed was near 1.0, not exactly 1.0");
    }
  }

  line = take("title card" + of_feed());
  if (line == nullptr) return false;
  add(read_list_card(*line, CardKind::kTitle, feed_, "REFER", 1, 16, d_));
  line = take("stream count card" + of_feed());
  if (line == nullptr) return false;
  const Card& streams = add(read_card(*line, CardKind::kStreamCount, feed_, {"NSTREAM"}, d_));
  std::int32_t nstream = 0;
  if (!count(streams, "NSTREAM", &nstream)) return false;
  for (std::int32_t s = 1; s <= nstream; ++s) {
    const std::string of_stream = " of stream " + std::to_string(s);
    line = take("stream title card" + of_stream + of_feed());
    if (line == nullptr) return false;
    add(read_list_card(*line, CardKind::kStreamTitle, feed_, "HADING", 1, 16, d_));
    line = take("stream rate card" + of_stream + of_feed());
    if (line == nullptr) return false;
    add(read_card(*line, CardKind::kStreamRate, feed_, {"RATE"}, d_));
    if (!list(CardKind::kStreamComposition, "FEED", feed.MIX, 8, "composition card" + of_stream)) return false;
  }
  return section(feed);
}

void Parser::stop_here() {
  for (; next_ < lines_.size(); ++next_) add(unplaced_card(lines_[next_], CardKind::kUnread));
}

void Parser::run() {
  deck_.complete = false;
  if (lines_.empty()) {
    d_.warning(1, 1, "the deck is empty: it holds no feed block (pvtdeck writes no card for NFEED 0 or less)");
    deck_.complete = true;
    return;
  }
  for (feed_ = 1; feed_ == 1 || feed_ <= nfeed_; ++feed_) {
    if (!feed_block()) {
      stop_here();
      return;
    }
  }
  feed_ = 0;
  if (next_ < lines_.size()) {
    const std::size_t extra = lines_.size() - next_;
    d_.error(lines_[next_].number, 1,
             "extra card" + std::string(extra > 1 ? "s" : "") + ": " + std::to_string(extra) +
                 (extra > 1 ? " lines follow" : " line follows") + " the last of the " + std::to_string(nfeed_) +
                 " feed block" + (nfeed_ > 1 ? "s" : "") + " that NFEED gives");
    for (; next_ < lines_.size(); ++next_) add(unplaced_card(lines_[next_], CardKind::kExtra));
    return;
  }
  deck_.complete = true;
}

struct Attempt {
  Deck deck;
  Diagnostics d;
  std::vector<int> fk_feeds;
  // How far the reading got: the line of the first error, or past every line.
  int reach = 0;
};

Attempt attempt(const DeckLines& lines, const std::set<int>& no_fk) {
  Attempt a;
  Parser p(lines, no_fk, a.deck, a.d);
  p.run();
  a.fk_feeds = std::move(p.fk_feeds);
  a.reach = static_cast<int>(lines.lines.size()) + 2;
  for (const Diagnostic& x : a.d.all())
    if (x.severity == Severity::kError) a.reach = std::min(a.reach, x.line);
  return a;
}

}  // namespace

Deck parse_deck(const DeckLines& lines, Diagnostics& d) {
  std::set<int> no_fk;
  Attempt best = attempt(lines, no_fk);
  // Each feed whose FK cards hang on an AK of 1.0, in order: read it without
  // them when that gets further before the first error.
  int tried = 0;
  while (best.d.errors() > 0) {
    auto next = std::find_if(best.fk_feeds.begin(), best.fk_feeds.end(), [&](int f) { return f > tried; });
    if (next == best.fk_feeds.end()) break;
    tried = *next;
    std::set<int> trial = no_fk;
    trial.insert(tried);
    Attempt other = attempt(lines, trial);
    if (other.reach > best.reach) {
      best = std::move(other);
      no_fk = std::move(trial);
    }
  }
  d.append(best.d);
  return std::move(best.deck);
}

}  // namespace pvt::deckcheck
