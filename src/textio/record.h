// The record write: walks a descriptor list over values handed over one at a
// time, placing literals, held blanks and rendered value fields into records.
//
//   RecordWrite w(sink, kFeedComposition);
//   for (float v : feed) w.value(v);
//   w.finish();
//
// Held blanks (nX) are written only in front of later characters of the same
// record; at the end of the list a waiting value starts a new record from the
// first descriptor (the reuse rule); finish() carries out what follows the
// last value up to the next value descriptor and always ends the last record.
#ifndef PVTDECK_TEXTIO_RECORD_H_
#define PVTDECK_TEXTIO_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textio/format.h"
#include "textio/sink.h"
#include "textio/walk.h"

namespace pvt {

class RecordWrite {
 public:
  RecordWrite(Sink& sink, const Format& format) : sink_(sink), walk_(format) {}
  RecordWrite(const RecordWrite&) = delete;
  RecordWrite& operator=(const RecordWrite&) = delete;

  void value(std::int32_t v);
  void value(float v);
  void value(std::string_view text);
  void finish();

 private:
  friend class FormatWalk;
  // The walk's visitor.
  void slash() { end_record(); }
  void literal(const Item& item) { emit(item.literal); }
  void blanks(int n) { held_ += n; }
  void reuse() { end_record(); }

  const Item& next_field(ItemKind kind);
  void end_record();
  void emit(std::string_view chars);

  Sink& sink_;
  FormatWalk walk_;
  int held_ = 0;  // held blanks of the current record
};

// One record write with all its values at once.
template <class... Values>
void write_record(Sink& sink, const Format& format, const Values&... values) {
  RecordWrite w(sink, format);
  (w.value(values), ...);
  w.finish();
}

}  // namespace pvt

#endif  // PVTDECK_TEXTIO_RECORD_H_
