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

void RecordWrite::run_until_value() {
  while (pos_ < format_.size()) {
    const Item& item = format_[pos_];
    switch (item.kind) {
      case ItemKind::kSlash:
        end_record();
        break;
      case ItemKind::kLiteral:
        emit(item.literal);
        break;
      case ItemKind::kBlanks:
        held_ += item.width;
        break;
      default:
        return;
    }
    ++pos_;
  }
}

const Item& RecordWrite::next_value_item() {
  if (reps_left_ == 0) {
    run_until_value();
    if (pos_ == format_.size()) {
      if (!format_.has_value_descriptor()) throw std::logic_error("value for a list without value fields");
      end_record();  // the reuse rule
      pos_ = 0;
      run_until_value();
    }
    reps_left_ = format_[pos_].repeat;
  }
  const Item& item = format_[pos_];
  if (--reps_left_ == 0) ++pos_;
  return item;
}

void RecordWrite::value(std::int32_t v) {
  const Item& item = next_value_item();
  if (item.kind != ItemKind::kInt) throw std::logic_error("integer for a non-I field");
  char buf[Format::kMaxWidth];
  render_int(v, item.width, buf);
  emit(std::string_view(buf, static_cast<std::size_t>(item.width)));
}

void RecordWrite::value(float v) {
  const Item& item = next_value_item();
  if (item.kind != ItemKind::kReal) throw std::logic_error("real for a non-F field");
  char buf[Format::kMaxWidth];
  render_real(v, item.width, item.decimals, buf);
  emit(std::string_view(buf, static_cast<std::size_t>(item.width)));
}

void RecordWrite::value(std::string_view text) {
  const Item& item = next_value_item();
  if (item.kind != ItemKind::kText) throw std::logic_error("text for a non-A field");
  char buf[Format::kMaxWidth];
  render_text(text, item.width, buf);
  emit(std::string_view(buf, static_cast<std::size_t>(item.width)));
}

void RecordWrite::finish() {
  if (reps_left_ == 0) run_until_value();
  end_record();
}

}  // namespace pvt

