#include "deckcheck/listing.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "deck_fixtures.h"
#include "deckcheck/reading.h"

namespace pvt::deckcheck {
namespace {

std::vector<std::string> rows_of(const std::string& deck) {
  std::ostringstream out;
  {
    Listing listing(out, "BIG.DAT");
    DeckOutput* outputs[] = {&listing};
    read_deck(deck, outputs);
  }
  std::vector<std::string> rows;
  std::istringstream in(out.str());
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

// Line numbers stand right-aligned in four columns, and take more where
// they need them, across every place a digit is added.
TEST(Listing, LineNumbersAcrossEveryNewDigit) {
  fixtures::Cards cards = fixtures::equilibrium();
  cards[8] = "9999";  // NPT
  const std::string condition = cards[9];
  for (int i = 1; i < 9999; ++i) cards.push_back(condition);
  const std::vector<std::string> rows = rows_of(fixtures::deck(cards));
  ASSERT_EQ(rows.size(), 10008u + 1);  // and the summary
  struct Row {
    std::size_t line;
    const char* starts;
  } expected[] = {{1, "   1 feed header "},   {9, "   9 conditions "},   {10, "  10 condition "},
                  {99, "  99 condition "},    {100, " 100 condition "},  {999, " 999 condition "},
                  {1000, "1000 condition "},  {9999, "9999 condition "}, {10000, "10000 condition "},
                  {10008, "10008 condition "}};
  for (const Row& r : expected) EXPECT_EQ(rows[r.line - 1].rfind(r.starts, 0), 0u) << rows[r.line - 1];
  EXPECT_EQ(rows.back(), "BIG.DAT: 10008 cards in 1 feed block: no errors, no warnings");
}

}  // namespace
}  // namespace pvt::deckcheck
