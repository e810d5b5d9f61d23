#include "textio/record.h"

#include <algorithm>
#include <stdexcept>

#include "textio/render.h"

namespace pvt {

namespace {

constexpr std::string_view kBlanks =
    "                                                                "
    "                                                                "
    "                                                                "
    "                                                               ";
static_assert(kBlanks.size() >= static_cast<std::size_t>(Format::kMaxWidth));

}  // namespace

void RecordWrite::emit(std::string_view chars) {
  while (held_ > 0) {
    const std::size_t n = std::min(static_cast<std::size_t>(held_), kBlanks.size());
    sink_.put(kBlanks.substr(0, n));
    held_ -= static_cast<int>(n);
  }
  sink_.put(chars);
}

void RecordWrite::end_record() {
  held_ = 0;  // blanks still held when the record ends are dropped
  sink_.end_record();
}

const Item& RecordWrite::next_field(ItemKind kind) {
  const Item& item = walk_.next_value(*this);
  if (item.kind != kind) throw std::logic_error("value of the wrong kind for its field");
  return item;
}

void RecordWrite::value(std::int32_t v) {
  const Item& item = next_field(ItemKind::kInt);
  char buf[Format::kMaxWidth];
  render_int(v, item.width, buf);
  emit(std::string_view(buf, static_cast<std::size_t>(item.width)));
}

void RecordWrite::value(float v) {
  const Item& item = next_field(ItemKind::kReal);
  char buf[Format::kMaxWidth];
  render_real(v, item.width, item.decimals, buf);
  emit(std::string_view(buf, static_cast<std::size_t>(item.width)));
}

void RecordWrite::value(std::string_view text) {
  const Item& item = next_field(ItemKind::kText);
  char buf[Format::kMaxWidth];
  render_text(text, item.width, buf);
  emit(std::string_view(buf, static_cast<std::size_t>(item.width)));
}

void RecordWrite::finish() {
  walk_.finish(*this);
  end_record();
}

}  // namespace pvt
