// The calculation section of a feed, selected by IPR: 1 and 2 depletion,
// 3 successive flash, every other value independent equilibrium.
#ifndef PVTDECK_DECK_SECTIONS_H_
#define PVTDECK_DECK_SECTIONS_H_

#include "deck/session.h"

namespace pvt {

void run_section(Session& s);

}  // namespace pvt

#endif  // PVTDECK_DECK_SECTIONS_H_
