// The records of a record write laid out once. For a descriptor list and a
// count of values the walk always makes the same records, with the value
// fields in the same columns: a layout keeps each record's characters, the
// columns of its value fields left blank, and a record write with all its
// values at once fills them in. The column walk makes the layout, so the
// records are the ones the walk makes.
#ifndef PVTDECK_TEXTIO_LAYOUT_H_
#define PVTDECK_TEXTIO_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/format.h"
#include "textio/sink.h"

namespace pvt {

class Layout {
 public:
  // Longer records are left to the walk.
  static constexpr std::size_t kMaxRecord = 512;

  Layout() = default;
  Layout(const Format& format, std::size_t values);

  // False when the walk must write these records itself (a record longer
  // than kMaxRecord, or a list that takes no value given values).
  bool usable() const { return usable_; }

  // The records, with values[i] in the i-th value field. A value of the
  // wrong kind for its field throws std::logic_error, as the walk does,
  // when its record is reached.
  void write(Sink& sink, const FieldValue* values) const;

  struct Field {
    const Item* item;
    std::size_t column;
  };
  struct Record {
    std::string chars;  // value columns blank
    std::vector<Field> fields;
    bool all_fields = false;  // the fields cover every column
  };
  const std::vector<Record>& records() const { return records_; }

 private:
  std::vector<Record> records_;
  bool usable_ = false;
};

// values[i] rendered into its field `item` at `out`; std::logic_error for
// a value of the wrong kind.
void render_field(const FieldValue& value, const Item& item, char* out);

}  // namespace pvt

#endif  // PVTDECK_TEXTIO_LAYOUT_H_
