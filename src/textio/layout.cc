#include "textio/layout.h"

#include <cstring>
#include <stdexcept>

#include "textio/columns.h"
#include "textio/render.h"

namespace pvt {

Layout::Layout(const Format& format, std::size_t values) {
  std::vector<RecordColumns> columns;
  try {
    columns = record_columns(format, values);
  } catch (const std::logic_error&) {
    return;  // the walk reports it, after the records it writes first
  }
  for (const RecordColumns& r : columns) {
    if (static_cast<std::size_t>(r.length) > kMaxRecord) return;
    Record record;
    record.chars.assign(static_cast<std::size_t>(r.length), ' ');
    record.all_fields = true;
    for (const Span& span : r.spans) {
      const auto column = static_cast<std::size_t>(span.column);
      if (span.kind == SpanKind::kField) {
        record.fields.push_back(Field{span.item, column});
      } else {
        record.all_fields = false;
        if (span.kind == SpanKind::kLiteral)
          record.chars.replace(column, span.item->literal.size(), span.item->literal);
      }
    }
    records_.push_back(std::move(record));
  }
  usable_ = true;
}

void render_field(const FieldValue& v, const Item& item, char* out) {
  if (v.kind != item.kind) throw std::logic_error("value of the wrong kind for its field");
  switch (item.kind) {
    case ItemKind::kInt: render_int(v.integer, item.width, out); break;
    case ItemKind::kReal: render_real(v.real, item.width, item.decimals, out); break;
    default: render_text(v.text, item.width, out); break;
  }
}

void Layout::write(Sink& sink, const FieldValue* values) const {
  char buf[kMaxRecord];
  for (const Record& r : records_) {
    const std::size_t size = r.chars.size();
    if (!r.all_fields) std::memcpy(buf, r.chars.data(), size);
    for (const Field& f : r.fields) render_field(*values++, *f.item, buf + f.column);
    sink.record(std::string_view(buf, size));
  }
}

}  // namespace pvt
