// The create entry of the menu: the file name, NFEED and, feed after feed,
// every question of the feed description, with each card written as soon as
// its last value is read; each feed ends with its calculation section.
#ifndef PVTDECK_DECK_FEED_DIALOGUE_H_
#define PVTDECK_DECK_FEED_DIALOGUE_H_

#include "deck/session.h"

namespace pvt {

void create_file(Session& s);

}  // namespace pvt

#endif  // PVTDECK_DECK_FEED_DIALOGUE_H_
