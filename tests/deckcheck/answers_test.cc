#include "deckcheck/answers.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "deck_fixtures.h"
#include "deckcheck/reply_text.h"

namespace pvt::deckcheck {
namespace {

using namespace fixtures;

Answers answers_for(const std::string& bytes, std::string_view name = "DECK.DAT") {
  Analysis a;
  analyse(bytes, a);
  return write_answers(a, name);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

std::string joined(std::initializer_list<const char*> replies) {
  std::string s;
  for (const char* r : replies) s += std::string(r) + '\n';
  return s;
}

// The replies in the order the dialogue asks them (not the order of the
// values on the cards): the waits, the menu, the name, NFEED, the feed.
TEST(Answers, FollowTheDialogueQuestionByQuestion) {
  // clang-format off
  EXPECT_EQ(answers_for(deck(equilibrium())).text,
            joined({"", "", "1", "DECK.DAT", "1",
                    "3", "1", "0", "0", "0",  // MIX MHYP NOUT ICORR IPR
                    "1", "2", "C7", "1", "2.0", "EXAMPLE GAS CONDENSATE", "1", "WELL STREAM", "1.0", "60.0", "30.0",
                    "10.0", "1",
                    "1", "1000.0", "150.0",  // IPROCS before PSI and TFAR
                    "4"}));
  EXPECT_EQ(answers_for(deck(depletion())).text,
            joined({"", "", "1", "DECK.DAT", "1",
                    "2", "0", "0", "1", "1",  // MIX MHYP NOUT IPR ISHORT: no ICORR without fractions
                    "1", "2", "GAS DEPLETION", "1", "GAS", "1.0", "80.0", "20.0",
                    "2", "2500.0", "200.0", "DEWP", "1",  // NPR PRES TRES IBEGIN, then NCALC once
                    "2000.0", "200.0", "14.7", "60.0", "L", "1500.0", "200.0", "14.7", "60.0", "V", "4"}));
  EXPECT_EQ(answers_for(deck(flash())).text,
            joined({"", "", "1", "DECK.DAT", "1", "1", "0", "0", "3", "14", "FLASH", "0", "2", "3000.0", "200.0",
                    "1000.0", "100.0", "L", "4"}));
  // clang-format on
  EXPECT_EQ(answers_for(std::string()).text, joined({"", "", "1", "DECK.DAT", "0", "4"}));
}

TEST(Answers, ListsOfNoValuesTakeOneEmptyLine) {
  // MIX 1 and MHYP 1: no NUMB, so one empty reply for the empty component card.
  Cards c = with(with(equilibrium(), 0, "   1   1   0   1   0   0   2"), 1, "");
  c = with(c, 7, "  60.00000");
  const std::vector<std::string> r = lines_of(answers_for(deck(c)).text);
  ASSERT_GT(r.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(r.begin() + 5, r.begin() + 13),
            (std::vector<std::string>{"1", "1", "0", "0", "0", "", "C7", "1"}));
}

TEST(Answers, AnIcorrFromAnEarlierFileComesFromAPassIntoNul) {
  // The first feed has no fraction, yet ICORR 2: pvtdeck carried it from an
  // earlier file, which a first create pass into the null device stands for.
  const std::string text = answers_for(deck(with(flash(), 0, "   1   0   0   1   2   3   2"))).text;
  EXPECT_EQ(text.substr(0, text.find("1\nDECK.DAT\n")),
            joined({"", "", "1", "NUL", "1", "1", "1", "0", "2", "0", "", "", "1", "0.0", "", "0", "0"}));
  EXPECT_EQ(answers_for(deck(flash())).text.find("NUL"), std::string::npos);
}

TEST(Answers, AkOfOneRunsTheFkSectionOnlyWhenItsCardsFollow) {
  Cards fk = plus(with(equilibrium(), 2, pad("C7", 77) + "1.0"), 3, ".0500.0000.1000");
  std::vector<std::string> r = lines_of(answers_for(deck(fk)).text);
  ASSERT_GT(r.size(), 18u);
  EXPECT_EQ(std::vector<std::string>(r.begin() + 13, r.begin() + 19),
            (std::vector<std::string>{"1", "1.0", "0.05", "0.0", "0.1", "EXAMPLE GAS CONDENSATE"}));

  // The same AK without FK cards was near 1.0: its reply must render 1.0
  // and still not be 1.0.
  r = lines_of(answers_for(deck(with(equilibrium(), 2, pad("C7", 77) + "1.0"))).text);
  ASSERT_GT(r.size(), 15u);
  EXPECT_EQ(r[13], "1");
  EXPECT_NE(reply_value(r[14]), 1.0f);
  EXPECT_TRUE(reads_back(r[14], "   1.0", 6, 1)) << r[14];
  EXPECT_EQ(r[15], "EXAMPLE GAS CONDENSATE");
}

TEST(Answers, OneAkValuePerFractionWhenTheyDiffer) {
  Cards c = with(equilibrium(), 0, "   3   2   0   1   0   0   2");
  c = with(c, 1, "   1");
  c = plus(c, 3, pad("C8", 77) + " .0");
  const std::vector<std::string> r = lines_of(answers_for(deck(c)).text);
  ASSERT_GT(r.size(), 16u);
  EXPECT_EQ(std::vector<std::string>(r.begin() + 10, r.begin() + 16),
            (std::vector<std::string>{"1", "C7", "C8", "2", "2.0", "0.0"}));
}

// What no answers can make pvtdeck write: no answers at all, and why.
TEST(Answers, RefusedWhenPvtdeckCannotWriteTheDeck) {
  struct Row {
    const char* name;
    std::string deck;
    int line;
  } rows[] = {
      {"asterisks", deck(with(equilibrium(), 9, "********** 150.00000    1")), 10},
      {"characteristics", deck(with(equilibrium(), 2, pad("C7    245.0000", 77) + "2.0")), 3},
      {"grammar", deck(without(equilibrium(), 9)), 10},
      {"ISHORT without IPR 1", deck(with(equilibrium(), 0, "   3   1   0   1   0   0   1")), 1},
      {"NCALC differs", deck(with(depletion(), 10, "1500.00000 200.00000    2")), 11},
      {"IPROCS of five digits", deck(with(equilibrium(), 9, "1000.00000 150.0000012345")), 10},
  };
  for (const Row& row : rows) {
    const Answers a = answers_for(row.deck);
    EXPECT_TRUE(a.text.empty()) << row.name;
    ASSERT_FALSE(a.refused.empty()) << row.name;
    EXPECT_EQ(a.refused.front().line, row.line) << row.name;
  }
  for (const char* name : {"", "ABCDEFGHIJKLMNOPQRSTU", "PRN.DAT", "con", "nul.x"}) {
    const Answers a = answers_for(deck(equilibrium()), name);
    EXPECT_TRUE(a.text.empty()) << name;
    EXPECT_FALSE(a.refused.empty()) << name;
  }
  EXPECT_FALSE(answers_for(deck(equilibrium()), "ABCDEFGHIJKLMNOPQRST").text.empty());  // 20 columns
}

// Same values, other characters: answers, and the cards that will differ.
TEST(Answers, CardsPvtdeckWritesOtherwiseAreListed) {
  const std::string crlf = answers_for(deck(equilibrium())).text;
  Answers lf = answers_for(deck(equilibrium(), "\n"));
  EXPECT_EQ(lf.text, crlf);
  ASSERT_EQ(lf.differences.size(), 1u);
  EXPECT_EQ(lf.differences[0].line, 1);

  Answers loose = answers_for(deck(with(equilibrium(), 9, "1000.0     150.00000    1")));
  EXPECT_EQ(loose.text, crlf);
  ASSERT_EQ(loose.differences.size(), 1u);
  EXPECT_EQ(loose.differences[0].line, 10);
  EXPECT_EQ(loose.differences[0].column, 7);
  EXPECT_NE(loose.differences[0].message.find("'1000.00000 150.00000    1'"), std::string::npos);

  EXPECT_TRUE(answers_for(deck(equilibrium())).differences.empty());
}

}  // namespace
}  // namespace pvt::deckcheck
