// deckcheck_sessions SEED COUNT DIR: writes COUNT pvtdeck answers files,
// DIR/session_<SEED>_<k>.answers, each a whole random session that creates
// DECK.DAT (some first create a PRE.DAT whose ICORR the first feeds of
// DECK.DAT carry). The replies follow the dialogue question by question and
// cover every section, counts of 0 and below, lists over several cards, the
// FK section, codes outside the screens' choices and the reply forms the
// fields accept (implied decimals, exponents, commas, blanks, text beyond
// the field), but never a value that renders as asterisks: a deck from them
// is one that deckcheck must turn back into answers.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

struct Pick {
  const char* text;
  bool exact_one;  // reads as exactly 1.0 (an AK that runs the FK section)
};

// Real replies whose values fit an F10.5 field (below 9999.9995, above -999.99995).
const std::vector<std::string> kReals = {
    // clang-format off
    "",          "-",          ".",          "+",           "0",          "-0.0",     "0.000004",
    "-0.000004", "-.000006",   "0.000005",   "-0.0000004",  "9.999996",   "999.99995", "9999.999",
    "1234.5678", "123.456789", "1,5",        "1.5+2",       "1.5D2",      "1.5e2",    "        2.5",
    "0.0321",    "-12.5",      "-999.",      "2500.",       "1E-5",       ".5E1",     "25",
    "25E2",      "14.7",       "60.0",       "200.0",       "5000.0",     "-40",      "0.5",
    "1.0",       "99999999",   "-9999999",   "3.402E1",     "7.",         "-0.00001", "0.999995"};

// AK replies (F6.1 field) and whether they run the FK section.
const std::vector<Pick> kAk = {{"0.0", false},  {"2.0", false},  {"1.0", true},   {"1.", true},
                               {"100000", true}, {"1", false},    {"0.96", false}, {"1.04", false},
                               {"1.05", false}, {"", false},     {"-1.5", false}, {"2", false},
                               {"9999.9", false}, {"-999.9", false}};

// FK replies (F5.4 field: from 0 up to below 0.99995, or above -0.00001).
const std::vector<std::string> kFk = {"0.05",  ".1",       "0.03125", "0.5",        "0.99994", "0",
                                      "",      ".0000004", "25",      "-0.000004",  "0.12345", "0.0001"};

const std::vector<std::string> kTitles = {"C7", "C7PLUS", "C10", "  C8", " ", "", "c7+", "F1'X", "AB\"C", "C6"};
const std::vector<std::string> kIbegin = {"DEWP", "", "DEWPOINT", "dewp", "X", " D", "    "};
const std::vector<std::string> kIphase = {"L", "V", "LIQUID", "x", "", " ", "v"};

class Session {
 public:
  explicit Session(std::uint32_t seed) : rng_(seed) {}

  std::string run();

 private:
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <class T>
  const T& any(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(between(0, static_cast<int>(v.size()) - 1))];
    // clang-format on
  }
  void line(const std::string& s) {
    out_ += s;
    out_ += '\n';
  }

  // An I4 reply that reads as v (v from -999 to 9999), in one of the forms
  // the field takes.
  void integer(int v);
  // A value from a usual range, now and then one outside it.
  int usual(int lo, int hi, std::initializer_list<int> odd) {
    if (chance(0.15)) return odd.begin()[between(0, static_cast<int>(odd.size()) - 1)];
    return between(lo, hi);
  }
  void real() {
    std::string r = any(kReals);
    if (chance(0.1)) r = (r + std::string(10, ' ')).substr(0, 10) + "junk";  // beyond the field
    line(r);
  }
  void text(int max) {
    std::string t;
    const int n = chance(0.2) ? max : between(0, max);
    for (int i = 0; i < n; ++i) t += static_cast<char>(between(32, 126));
    if (chance(0.2)) t = "  " + t;
    line(t);
  }
  // A list read one value a line; no value still takes one line.
  template <class F>
  void list(int n, F value) {
    if (n <= 0) {
      line(chance(0.5) ? "" : "99");
      return;
    }
    for (int i = 0; i < n; ++i) value();
  }

  void feed(bool pre);
  void section(int ipr);

  std::mt19937 rng_;
  std::string out_;
};

void Session::integer(int v) {
  std::string s = std::to_string(v);
  switch (between(0, 5)) {
    case 0:
      if (s.size() < 4) s = " " + s;
      break;
    case 1:
      if (v >= 0 && s.size() < 4) s = "+" + s;
      break;
    case 2:
      if (s.size() >= 2 && s.size() < 4 && s[0] != '-') s = s.substr(0, 1) + ' ' + s.substr(1);
      break;
    case 3:
      s = (s + "    ").substr(0, 4) + " 77";  // the rest of the line is not read
      break;
    default: break;
  }
  line(s);
}

void Session::section(int ipr) {
  if (ipr == 1 || ipr == 2) {
    const int npr = usual(0, 3, {-1, 0});
    integer(npr);
    real();
    real();
    line(any(kIbegin));
    integer(usual(1, 3, {0, -1, 9999}));  // NCALC
    for (int j = 0; j < npr; ++j) {
      real();
      real();
      real();
      real();
      line(any(kIphase));
    }
  } else if (ipr == 3) {
    const int npt = usual(0, 4, {-1, 0, 1});
    integer(npt);
    real();
    real();
    for (int k = 1; k < npt; ++k) {
      real();
      real();
      line(any(kIphase));
    }
  } else {
    const int npt = usual(0, 4, {-1, 0, 10});
    integer(npt);
    for (int i = 0; i < npt; ++i) {
      integer(usual(1, 6, {0, 9, 9999, -999}));
      real();
      real();
    }
  }
}

void Session::feed(bool pre) {
  const int mix = pre ? between(1, 3) : usual(0, 6, {-1, 9, 17, 25});
  int mhyp = mix > 0 ? between(0, std::min(mix, 4)) : between(-1, 2);
  if (pre)
    mhyp = 1;
  else if (chance(0.1))
    mhyp = mix + 1;
  else if (chance(0.1))
    mhyp = -1;
  else if (chance(0.1))
    mhyp = mix;
  integer(mix);
  integer(mhyp);
  integer(usual(0, 1, {2, -1}));                 // NOUT
  if (mhyp != 0) integer(usual(0, 2, {5, -1}));  // ICORR
  const int ipr = pre ? 0 : usual(0, 3, {4, 99, -1});
  integer(ipr);
  if (ipr == 1) integer(usual(1, 2, {0, 3}));  // ISHORT
  list(mix - mhyp, [&] { integer(usual(1, 16, {0, 17, 9999, -999})); });
  if (mhyp != 0) {
    for (int i = 0; i < mhyp; ++i) line(any(kTitles));
    const int option = between(0, 4);
    static const char* const kOption[] = {"1", "2", "", "0", "7"};
    const bool each = option == 1;
    line(kOption[option] + std::string(chance(0.2) ? " YES" : ""));
    bool fk = false;
    const int values = each ? std::max(mhyp, 0) : 1;
    for (int i = 0; i < values; ++i) {
      const Pick& ak = any(kAk);
      line(ak.text);
      fk = fk || ak.exact_one;
    }
    if (!each && mhyp < 0) fk = false;  // the common value goes to no fraction
    if (fk) list(mix, [&] { line(any(kFk)); });
  }
  text(70);  // REFER
  const int nstream = pre ? 0 : usual(0, 3, {-1, 0});
  integer(nstream);
  for (int s = 0; s < nstream; ++s) {
    text(70);  // HADING
    real();    // RATE
    list(mix, [&] { real(); });
  }
  section(ipr);
}

std::string Session::run() {
  line("");
  line("");
  if (chance(0.1)) {  // an information screen first
    line(chance(0.5) ? "2" : "3");
    line("");
  }
  if (chance(0.15)) {  // an earlier file whose ICORR the deck's first feeds may carry
    line("1");
    line("PRE.DAT");
    line("1");
    feed(true);
  }
  line("1");
  line("DECK.DAT");
  const int nfeed = usual(1, 3, {0, -1, 1});
  integer(nfeed);
  for (int f = 0; f < nfeed; ++f) feed(false);
  line("4");
  return out_;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: deckcheck_sessions SEED COUNT DIR\n";
    return 2;
  }
  const std::uint32_t seed = static_cast<std::uint32_t>(std::stoul(argv[1]));
  const int count = std::stoi(argv[2]);
  for (int k = 0; k < count; ++k) {
    const std::string path = std::string(argv[3]) + "/session_" + argv[1] + '_' + std::to_string(k) + ".answers";
    std::ofstream out(path, std::ios::binary);
    out << Session(seed * 100003u + static_cast<std::uint32_t>(k)).run();
    if (!out) {
      std::cerr << "deckcheck_sessions: cannot write " << path << '\n';
      return 1;
    }
  }
  return 0;
}
