// The characters of a text from a deck. A deck is bytes: a title edited on
// a modern system holds UTF-8, one typed on an old one holds single-byte
// characters. Valid UTF-8 sequences are read as such; any other byte stands
// for the character of the same number (Latin-1), so no byte is lost.
#ifndef PVTDECK_DECKCHECK_DECK_TEXT_H_
#define PVTDECK_DECKCHECK_DECK_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace pvt::deckcheck {

// The character at s[i], moving i past it. Requires i < s.size().
char32_t next_character(std::string_view s, std::size_t& i);

// Appends the UTF-8 encoding of c.
void append_utf8(std::string& out, char32_t c);

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_DECK_TEXT_H_
