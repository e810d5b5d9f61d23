// A small table of what was made once for a descriptor list (the bytes of a
// question, the layout of a card) and is given again each time the list is
// written the same way. A list is recognised by its text, never by where it
// lies, so a list built at run time in a place that held another one is not
// taken for it. A full table forgets an entry to take a new one.
#ifndef PVTDECK_TEXTIO_LIST_TABLE_H_
#define PVTDECK_TEXTIO_LIST_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "textio/format.h"

namespace pvt {

template <class Made>
class ListTable {
 public:
  // What make() made for `format` and `how` (a state or a count); make()
  // is called the first time only. When it throws, nothing is kept.
  template <class Make>
  const Made& get(const Format& format, std::size_t how, Make make) {
    const std::string_view text = format.text();
    Entry& e = entries_[slot(text, how)];
    const bool held = e.made && e.how == how && e.text.size() == text.size() &&
                      std::memcmp(e.text.data(), text.data(), text.size()) == 0;
    if (!held) {
      e.made = false;
      e.text.assign(text);
      e.how = how;
      e.value = make();
      e.made = true;
    }
    return e.value;
  }

 private:
  struct Entry {
    bool made = false;
    std::size_t how = 0;
    std::string text;  // the descriptor list
    Made value{};
  };
  static constexpr std::size_t kSlots = 64;

  // The program's lists are constants, each in its own place: the place
  // picks the slot, and the text decides whether the slot holds the list.
  static std::size_t slot(std::string_view text, std::size_t how) {
    const auto where = reinterpret_cast<std::uintptr_t>(text.data()) ^ (text.size() << 8) ^ how;
    return static_cast<std::size_t>((static_cast<std::uint64_t>(where) * 0x9E3779B97F4A7C15ull) >> 58) % kSlots;
  }

  std::array<Entry, kSlots> entries_;
};

}  // namespace pvt

#endif  // PVTDECK_TEXTIO_LIST_TABLE_H_
