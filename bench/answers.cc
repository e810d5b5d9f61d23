#include "answers.h"

#include <algorithm>
#include <string>

namespace pvt::bench {

namespace {

constexpr std::int64_t kMaxCount = 9999;  // the largest count an I4 reply holds

class Writer {
 public:
  explicit Writer(std::ostream& out) : out_(out) {}
  void line(std::string_view text) {
    out_ << text << '\n';
    ++lines_;
  }
  void line(std::int64_t v) { line(std::to_string(v)); }
  std::int64_t lines() const { return lines_; }

 private:
  std::ostream& out_;
  std::int64_t lines_ = 0;
};

// A feed header with `mix` components of which `mhyp` are fractions.
void feed_start(Writer& w, std::int64_t mix, std::int64_t mhyp, int ipr) {
  w.line(mix);
  w.line(mhyp);
  w.line("0");                 // NOUT
  if (mhyp != 0) w.line("1");  // ICORR
  w.line(ipr);
  if (ipr == 1) w.line("2");                                         // ISHORT
  for (std::int64_t i = 0; i < mix - mhyp; ++i) w.line(1 + i % 16);  // NUMB
  if (mix - mhyp <= 0) w.line("");
  if (mhyp > 0) {
    for (std::int64_t i = 0; i < mhyp; ++i) {
      std::string name = std::to_string(7 + i % 90);
      name.insert(name.begin(), 'C');
      w.line(name);
    }
    w.line("1");  // all AK the same
    w.line("2.0");
  }
  w.line("BENCHMARK SESSION OF A GIVEN SIZE");
}

void streams(Writer& w, std::int64_t count, std::int64_t mix) {
  w.line(count);
  for (std::int64_t s = 0; s < count; ++s) {
    std::string title = std::to_string(s + 1);
    title.insert(0, "STREAM ");
    w.line(title);
    w.line("1.0");
    for (std::int64_t i = 0; i < mix; ++i) {
      std::string value = std::to_string(10 + i % 80);
      value += '.';
      value += static_cast<char>('0' + i % 10);
      w.line(value);
    }
    if (mix <= 0) w.line("");
  }
}

}  // namespace

bool parse_kind(std::string_view name, Kind* kind) {
  if (name == "equilibrium")
    *kind = Kind::kEquilibrium;
  else if (name == "depletion")
    *kind = Kind::kDepletion;
  else if (name == "wide")
    *kind = Kind::kWide;
  else
    return false;
  return true;
}

Counts write_answers(std::ostream& out, Kind kind, std::int64_t size, std::string_view deck_name) {
  Writer w(out);
  const std::int64_t per_feed = kind == Kind::kWide ? 1000 : kMaxCount;
  const std::int64_t feeds = std::max<std::int64_t>(1, (size + per_feed - 1) / per_feed);
  w.line("");  // the two start-up waits
  w.line("");
  w.line("1");
  w.line(deck_name);
  w.line(feeds);
  std::int64_t left = size;
  for (std::int64_t f = 0; f < feeds; ++f) {
    const std::int64_t n = std::min(left, per_feed);
    left -= n;
    switch (kind) {
      case Kind::kEquilibrium:
        feed_start(w, 3, 1, 0);
        streams(w, 1, 3);
        w.line(n);
        for (std::int64_t i = 0; i < n; ++i) {
          w.line(1 + i % 6);
          w.line(std::to_string(500 + i % 4000).append(".25"));
          w.line(std::to_string(60 + i % 200).append(".5"));
        }
        break;
      case Kind::kDepletion:
        feed_start(w, 3, 1, 1);
        streams(w, 1, 3);
        w.line(n);
        w.line("5000.0");
        w.line("220.0");
        w.line("DEWP");
        w.line("1");
        for (std::int64_t i = 0; i < n; ++i) {
          w.line(std::to_string(5000 - i % 4000).append(".0"));
          w.line("220.0");
          w.line("14.7");
          w.line("60.0");
          w.line(i % 2 == 0 ? "L" : "V");
        }
        break;
      case Kind::kWide:
        feed_start(w, n, n / 2, 3);
        streams(w, 20, n);
        w.line("3");
        w.line("3000.0");
        w.line("200.0");
        for (int stage = 0; stage < 2; ++stage) {
          w.line("1000.0");
          w.line("100.0");
          w.line("L");
        }
        break;
    }
  }
  w.line("4");
  return Counts{w.lines(), feeds};
}

}  // namespace pvt::bench
