// What the record writes handed no value came to on a destination, kept per
// descriptor list and starting state: such a write makes the same bytes
// every time, so the walk need only make them once. A list is recognised by
// its text, never by where it lies, so a list built at run time in a place
// that held another one is not taken for it.
#ifndef PVTDECK_TEXTIO_WRITE_CACHE_H_
#define PVTDECK_TEXTIO_WRITE_CACHE_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "textio/format.h"

namespace pvt {

class WriteCache {
 public:
  // The bytes of `format` from `state`; on the first call make(&bytes)
  // makes them. A full table forgets an entry to take the new one.
  template <class Make>
  const std::string& bytes(const Format& format, bool state, Make make) {
    Entry& e = slot(format.text());
    if (e.text != format.text()) e.take(format.text());
    std::string& b = e.bytes[state ? 1 : 0];
    bool& made = e.made[state ? 1 : 0];
    if (!made) {
      b.clear();
      make(&b);
      made = true;
    }
    return b;
  }

 private:
  struct Entry {
    void take(std::string_view list) {
      text.assign(list);
      made[0] = made[1] = false;
    }
    std::string text;  // the descriptor list
    std::string bytes[2];
    bool made[2] = {};
  };
  static constexpr std::size_t kSlots = 64;

  Entry& slot(std::string_view text);

  std::array<Entry, kSlots> entries_;
};

}  // namespace pvt

#endif  // PVTDECK_TEXTIO_WRITE_CACHE_H_
