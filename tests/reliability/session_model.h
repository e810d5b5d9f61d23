// Scripted sessions with a model of their cards: the answer lines, and for
// every card the line whose reply completes it and how many records (text
// lines of the deck) it has. The model follows the dialogue's rules for
// when each card is written; it shares no code with pvtdeck.
#ifndef PVTDECK_TESTS_RELIABILITY_SESSION_MODEL_H_
#define PVTDECK_TESTS_RELIABILITY_SESSION_MODEL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pvt::reliability {

struct FeedPlan {
  int mix = 3;
  int mhyp = 1;
  int nout = 0;
  int icorr = 1;
  int ipr = 0;     // 0 equilibrium, 1 gas and 2 oil depletion, 3 successive flash
  int ishort = 1;  // asked for IPR 1 only
  int ak_option = 1;
  bool fk = false;  // every AK is 1.0, so the FK section runs
  int nstream = 1;
  int count = 2;  // NPT (equilibrium, flash) or NPR (depletion)
};

class Script {
 public:
  explicit Script(std::string deck_name) : deck_(std::move(deck_name)) {}

  void start();          // the two start-up waits
  void info(int entry);  // menu entry 2 or 3 and its wait
  // One create pass; `name` as typed, the deck is deck_name() in any case.
  void create(std::string_view name, const std::vector<FeedPlan>& feeds);
  void exit();  // menu entry 4

  const std::string& deck_name() const { return deck_; }
  const std::string& answers() const { return answers_; }
  std::int64_t lines() const { return lines_; }
  // Deck records on disk once the first k lines are answered and the input ends.
  std::int64_t records_after(std::int64_t k) const;
  std::int64_t total_records() const { return cards_.empty() ? 0 : cards_.back().records_so_far; }

 private:
  struct Card {
    std::int64_t after_line;      // 1-based line whose reply completes the card
    std::int64_t records_so_far;  // records of this card and all before it
  };

  void line(std::string_view text);
  void card(std::int64_t records = 1);
  // A card of `values` values, `per_record` to a record: an empty list is one empty record.
  void list_card(std::int64_t values, std::int64_t per_record);
  void list_lines(std::int64_t values, std::string_view (*value)(std::int64_t));
  void feed(const FeedPlan& f);
  void section(const FeedPlan& f);

  std::string deck_;
  std::string answers_;
  std::int64_t lines_ = 0;
  std::vector<Card> cards_;
};

// The sessions the reliability tests run, by name: "equilibrium",
// "depletion", "flash" (a few lines each, every branch of the dialogue),
// "conditions" and "long" (100 and 3,000 conditions), "blocks" (three
// feeds on more than ten blocks), "small" and "large" (the large counts,
// and a small deck of the same kind).
// Returns false for an unknown name.
bool named_session(std::string_view name, Script* out);

}  // namespace pvt::reliability

#endif  // PVTDECK_TESTS_RELIABILITY_SESSION_MODEL_H_
