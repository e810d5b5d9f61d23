// The screen sink's forms of whole record writes.
#include <string>

#include "textio/console.h"
#include "textio/layout.h"

namespace pvt {

namespace {

// The longest form kept: a question's screen, with room to spare. A write
// longer than that (a list of hundreds of values) goes record by record.
constexpr std::size_t kMaxForm = 2048;

// Keeps what the screen sink writes.
class Capture : public OutStream {
 public:
  explicit Capture(std::string* to) : OutStream(platform::Stream::kOut), to_(to) {}

 protected:
  void emit(std::string_view bytes) override { to_->append(bytes); }

 private:
  std::string* to_;
};

// The screen bytes of the layout's records from `open_line`, each value
// field filled with `filler`.
std::string screen_bytes(const Layout& layout, bool open_line, char filler) {
  std::string bytes;
  Capture capture(&bytes);
  ScreenSink sink(capture, open_line);
  for (const Layout::Record& r : layout.records()) {
    std::string chars = r.chars;
    for (const Layout::Field& f : r.fields)
      chars.replace(f.column, static_cast<std::size_t>(f.item->width), static_cast<std::size_t>(f.item->width),
                    filler);
    sink.record(chars);
  }
  capture.flush();
  return bytes;
}

}  // namespace

ScreenForm ScreenSink::make_form(const Format& format, std::size_t count, bool open_line) {
  ScreenForm form;
  const Layout layout(format, count);
  if (!layout.usable()) return form;
  std::size_t longest = 0;  // each record's characters and its line advance
  for (const Layout::Record& r : layout.records()) longest += r.chars.size() + 6;
  if (longest > kMaxForm) return form;
  std::string a = screen_bytes(layout, open_line, 'A');
  const std::string b = screen_bytes(layout, open_line, 'B');
  if (a.size() != b.size()) return form;  // a field picked a line advance
  std::size_t at = 0;
  for (const Layout::Record& r : layout.records()) {
    for (const Layout::Field& f : r.fields) {
      while (at < a.size() && a[at] == b[at]) ++at;
      const auto width = static_cast<std::size_t>(f.item->width);
      if (at + width > a.size() || a.compare(at, width, b, at, width) == 0) return form;
      for (std::size_t i = at; i < at + width; ++i)
        if (a[i] == b[i]) return form;  // the field's characters must stand together
      form.holes.push_back(ScreenForm::Hole{at, f.item});
      at += width;
    }
  }
  while (at < a.size() && a[at] == b[at]) ++at;
  if (at != a.size()) return form;
  form.bytes = std::move(a);
  form.usable = true;
  return form;
}

// Writes the form with the values in its holes; false, having written
// nothing, when it cannot take them.
bool ScreenSink::write_form(const ScreenForm& form, const FieldValue* values, std::size_t count) {
  if (!form.usable || !form.takes(values, count)) return false;
  const std::size_t size = form.bytes.size();
  if (count == 0) {
    out_.write(form.bytes);
  } else if (char* at = out_.room(size)) {  // filled in place
    form.fill(values, count, at);
  } else {
    char buf[kMaxForm];
    form.fill(values, count, buf);
    out_.write(std::string_view(buf, size));
  }
  open_line_ = true;  // every record write ends a record
  return true;
}

void ScreenSink::write_all(const Format& format, const FieldValue* values, std::size_t count) {
  if (len_ == 0 && !split_) {  // between records, as a record write starts
    const bool open = open_line_;
    const ScreenForm& form =
        forms_.get(format, count * 2 + (open ? 1 : 0), [&] { return make_form(format, count, open); });
    if (write_form(form, values, count)) return;
  }
  Sink::write_all(format, values, count);
}

void ScreenSink::write_kept(ScreenForms& forms, const Format& format, const FieldValue* values,
                            std::size_t count) {
  if (len_ == 0 && !split_) {
    const int state = open_line_ ? 1 : 0;
    if (!forms.made[state]) {
      forms.state[state] = make_form(format, count, open_line_);
      forms.made[state] = true;
    }
    if (write_form(forms.state[state], values, count)) return;
  }
  Sink::write_all(format, values, count);
}

}  // namespace pvt
