#include "textio/columns.h"

#include <stdexcept>

namespace pvt {

namespace {

class ColumnWalk {
 public:
  explicit ColumnWalk(const Format& format) : format_(format) { records_.emplace_back(); }

  void value() {
    if (reps_left_ == 0) {
      run_until_value();
      if (pos_ == format_.size()) {
        if (!format_.has_value_descriptor()) throw std::logic_error("value for a list without value fields");
        end_record();
        pos_ = 0;
        run_until_value();
      }
      reps_left_ = format_[pos_].repeat;
    }
    const Item& item = format_[pos_];
    if (--reps_left_ == 0) ++pos_;
    emit(SpanKind::kField, &item, item.width);
  }

  std::vector<RecordColumns> finish() {
    if (reps_left_ == 0) run_until_value();
    return std::move(records_);
  }

 private:
  void run_until_value() {
    while (pos_ < format_.size()) {
      const Item& item = format_[pos_];
      switch (item.kind) {
        case ItemKind::kSlash:
          end_record();
          break;
        case ItemKind::kLiteral:
          emit(SpanKind::kLiteral, &item, static_cast<int>(item.literal.size()));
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

  void emit(SpanKind kind, const Item* item, int width) {
    RecordColumns& r = records_.back();
    if (held_ > 0) {
      r.spans.push_back(Span{SpanKind::kBlanks, nullptr, r.length, held_});
      r.length += held_;
      held_ = 0;
    }
    r.spans.push_back(Span{kind, item, r.length, width});
    r.length += width;
  }

  void end_record() {
    held_ = 0;
    records_.emplace_back();
  }

  const Format& format_;
  std::size_t pos_ = 0;
  int reps_left_ = 0;
  int held_ = 0;
  std::vector<RecordColumns> records_;
};

}  // namespace

std::vector<RecordColumns> record_columns(const Format& format, std::size_t values) {
  ColumnWalk walk(format);
  for (std::size_t i = 0; i < values; ++i) walk.value();
  return walk.finish();
}

}  // namespace pvt
