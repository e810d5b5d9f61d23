#include "session_model.h"

#include <algorithm>

namespace pvt::reliability {

namespace {

std::string number(std::int64_t v) { return std::to_string(v); }

std::string_view numb_value(std::int64_t i) {
  static const std::string_view kCodes[] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                            "9", "10", "11", "12", "13", "14", "15", "16"};
  return kCodes[i % 16];
}

std::string_view fk_value(std::int64_t i) { return i % 2 == 0 ? "0.0125" : ".5"; }

std::string_view feed_value(std::int64_t i) {
  static const std::string_view kValues[] = {"60.0", "30.5", "10", "0.125", "1000.25", "7.75"};
  return kValues[i % 6];
}

}  // namespace

void Script::line(std::string_view text) {
  answers_.append(text);
  answers_ += '\n';
  ++lines_;
}

void Script::card(std::int64_t records) { cards_.push_back(Card{lines_, total_records() + records}); }

void Script::list_card(std::int64_t values, std::int64_t per_record) {
  card(values <= 0 ? 1 : (values + per_record - 1) / per_record);
}

void Script::list_lines(std::int64_t values, std::string_view (*value)(std::int64_t)) {
  if (values <= 0) line("");  // no value is taken, but one line is read
  for (std::int64_t i = 0; i < values; ++i) line(value(i));
}

void Script::start() {
  line("");
  line("");
}

void Script::info(int entry) {
  line(number(entry));
  line("");
}

void Script::exit() { line("4"); }

void Script::create(std::string_view name, const std::vector<FeedPlan>& feeds) {
  line("1");
  line(name);
  line(number(static_cast<std::int64_t>(feeds.size())));
  for (const FeedPlan& f : feeds) feed(f);
}

void Script::feed(const FeedPlan& f) {
  line(number(f.mix));
  line(number(f.mhyp));
  line(number(f.nout));
  if (f.mhyp != 0) line(number(f.icorr));
  line(number(f.ipr));
  if (f.ipr == 1) line(number(f.ishort));
  card();  // feed header: seven I4 values on one record

  const std::int64_t nstd = f.mix - f.mhyp;
  list_lines(nstd, numb_value);
  list_card(nstd, 20);

  if (f.mhyp > 0) {
    for (int i = 0; i < f.mhyp; ++i) line("C" + number(7 + i % 90));
    line(number(f.ak_option));
    const std::string_view ak = f.fk ? "1.0" : (f.ak_option == 2 ? "2.0" : "0.0");
    if (f.ak_option == 2) {
      for (int i = 0; i < f.mhyp; ++i) line(ak);
    } else {
      line(ak);
    }
    for (int i = 0; i < f.mhyp; ++i) card();  // all fraction cards after the last AK
    if (f.fk) {
      list_lines(f.mix, fk_value);
      list_card(f.mix, 16);
    }
  }

  line("A SCRIPTED SESSION FOR THE RELIABILITY TESTS");
  card();  // title
  line(number(f.nstream));
  card();  // stream count
  for (int s = 1; s <= f.nstream; ++s) {
    line("STREAM " + number(s));
    line("1.0");
    list_lines(f.mix, feed_value);
    card();  // title
    card();  // rate
    list_card(f.mix, 8);
  }
  section(f);
}

void Script::section(const FeedPlan& f) {
  switch (f.ipr) {
    case 1:
    case 2:
      line(number(f.count));  // NPR
      line("5000.0");
      line("220.0");
      line("DEWP");
      card();     // reservoir
      line("1");  // NCALC
      for (int j = 0; j < f.count; ++j) {
        line(number(5000 - j % 4000) + ".0");
        line("220.0");
        card();  // depletion level
        line("14.7");
        line("60.0");
        line(j % 2 == 0 ? "L" : "V");
        card();  // flash
      }
      break;
    case 3:
      line(number(f.count));  // NPT
      card();                 // flash count
      line("3000.0");
      line("200.0");
      card();  // initial flash
      for (int k = 1; k < f.count; ++k) {
        line(number(1000 - k % 900) + ".0");
        line("100.0");
        line("V");
        card();  // flash
      }
      break;
    default:
      line(number(f.count));  // NPT
      card();                 // condition count
      for (int i = 0; i < f.count; ++i) {
        line(number(1 + i % 6));
        line(number(500 + i % 4000) + ".25");
        line(number(60 + i % 200) + ".5");
        card();  // condition
      }
      break;
  }
}

std::int64_t Script::records_after(std::int64_t k) const {
  auto it = std::upper_bound(cards_.begin(), cards_.end(), k,
                             [](std::int64_t line, const Card& c) { return line < c.after_line; });
  return it == cards_.begin() ? 0 : std::prev(it)->records_so_far;
}

bool named_session(std::string_view name, Script* out) {
  if (name == "equilibrium") {
    Script s("EQUIL.DAT");
    s.start();
    s.info(2);
    FeedPlan a;
    a.icorr = 2;
    a.fk = true;
    a.nstream = 2;
    a.count = 3;
    FeedPlan b;  // no fractions; an IPR outside 1 to 3; no stream, no condition
    b.mix = 4;
    b.mhyp = 0;
    b.ipr = 5;
    b.nstream = 0;
    b.count = 0;
    s.create("EQUIL.DAT", {a, b});
    s.exit();
    *out = std::move(s);
  } else if (name == "depletion") {
    Script s("DEPL.DAT");
    s.start();
    FeedPlan gas;  // ISHORT; AK per fraction; a composition of two records
    gas.mix = 10;
    gas.mhyp = 2;
    gas.ipr = 1;
    gas.ak_option = 2;
    gas.count = 2;
    FeedPlan oil;  // 21 standard components: two component records; no level
    oil.mix = 21;
    oil.mhyp = 0;
    oil.ipr = 2;
    oil.count = 0;
    s.create("  DEPL.DAT", {gas, oil});
    s.exit();
    *out = std::move(s);
  } else if (name == "flash") {
    Script s("flash.dat");
    s.start();
    s.info(3);
    FeedPlan all_fractions;  // NSTD 0: one line read, an empty component card
    all_fractions.mix = 2;
    all_fractions.mhyp = 2;
    all_fractions.ipr = 3;
    all_fractions.count = 3;
    s.create("flash.dat", {all_fractions});
    FeedPlan fk17;  // 17 FK values: two FK records
    fk17.mix = 17;
    fk17.mhyp = 1;
    fk17.ipr = 3;
    fk17.fk = true;
    fk17.count = 1;
    FeedPlan empty;  // MIX 0: empty component and composition cards
    empty.mix = 0;
    empty.mhyp = 0;
    empty.ipr = 3;
    empty.count = 0;
    s.create("FLASH.DAT", {fk17, empty});  // the same file: the cards follow
    s.exit();
    *out = std::move(s);
  } else if (name == "small") {
    Script s("DECK.DAT");
    s.start();
    s.create("DECK.DAT", {FeedPlan{}});
    s.exit();
    *out = std::move(s);
  } else if (name == "conditions" || name == "long") {
    // One feed of 100 (or 3,000) conditions: a deck of several blocks.
    Script s("COND.DAT");
    s.start();
    FeedPlan f;
    f.count = name == "long" ? 3000 : 100;
    s.create("COND.DAT", {f});
    s.exit();
    *out = std::move(s);
  } else if (name == "blocks") {
    // Three feeds, one of each kind of section, on more than ten blocks.
    Script s("BLOCKS.DAT");
    s.start();
    FeedPlan gas;
    gas.mix = 12;
    gas.mhyp = 3;
    gas.ipr = 1;
    gas.count = 60;
    FeedPlan flash;
    flash.mix = 8;
    flash.mhyp = 2;
    flash.fk = true;
    flash.ipr = 3;
    flash.nstream = 3;
    flash.count = 60;
    FeedPlan equilibrium;
    equilibrium.count = 150;
    s.create("BLOCKS.DAT", {gas, flash, equilibrium});
    s.exit();
    *out = std::move(s);
  } else if (name == "large") {
    // A hundred feeds of 1,000 components with 500 fractions; the first has
    // 1,000 streams and 9,999 conditions, the next ones 9,999 depletion
    // levels and 9,999 flashes.
    Script s("LARGE.DAT");
    s.start();
    std::vector<FeedPlan> feeds(100);
    for (std::size_t i = 0; i < feeds.size(); ++i) {
      FeedPlan& f = feeds[i];
      f.mix = 1000;
      f.mhyp = 500;
      f.fk = i % 2 == 0;
      f.ak_option = i % 3 == 0 ? 2 : 1;
      f.ipr = static_cast<int>(i % 4);
      f.nstream = i == 0 ? 1000 : 1;
      f.count = i < 4 ? 9999 : 2;
    }
    s.create("LARGE.DAT", feeds);
    s.exit();
    *out = std::move(s);
  } else {
    return false;
  }
  return true;
}

}  // namespace pvt::reliability
