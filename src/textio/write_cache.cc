#include "textio/write_cache.h"

#include <cstdint>

namespace pvt {

// The program's lists are constants, each in its own place: the place picks
// the slot, and the text decides whether the slot holds the list.
WriteCache::Entry& WriteCache::slot(std::string_view text) {
  const auto where = reinterpret_cast<std::uintptr_t>(text.data()) ^ text.size();
  const auto hash = static_cast<std::uint64_t>(where) * 0x9E3779B97F4A7C15ull;
  return entries_[static_cast<std::size_t>(hash >> 58) % kSlots];
}

}  // namespace pvt
