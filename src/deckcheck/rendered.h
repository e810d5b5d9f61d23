// Reading a real field that is exactly what pvtdeck renders for the decimal
// it shows: right-aligned, an optional minus, the digits before the point
// without a leading zero, d decimals, not all zero, and at most 7
// significant digits (6, or 7 from 10 to 10^9, where a float tells every
// decimal of 7 digits apart). Such a field reads to the float nearest its
// decimal, which renders as the field again, so its text can stand for the
// value's rendering. Nearly every real of a deck pvtdeck wrote is one.
#ifndef PVTDECK_DECKCHECK_RENDERED_H_
#define PVTDECK_DECKCHECK_RENDERED_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace pvt::deckcheck {

struct RenderedReal {
  float value = 0.0f;
  // The field's digits as typed: from digits_begin (past the blanks and the
  // sign) to digits_end (less the zeros that end the decimals after the
  // first).
  std::uint8_t digits_begin = 0;
  std::uint8_t digits_end = 0;
};

// The field of Fw.d read when it renders as itself; none for any other.
// The usual fields (F10.5, F10.4) are read eight columns at a time, others
// column by column.
std::optional<RenderedReal> read_rendered(std::string_view field, int w, int d);

// The same, column by column for every field (what the faster road is held
// to).
std::optional<RenderedReal> read_rendered_by_columns(std::string_view field, int w, int d);

}  // namespace pvt::deckcheck

#endif  // PVTDECK_DECKCHECK_RENDERED_H_
