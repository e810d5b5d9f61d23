// The record walk with a random descriptor list and random values, to the
// screen rules and to a file: the input's first line is the list (parsed at
// run time; a malformed one ends the input there), the rest are the values,
// of the kinds the list asks for: 4 bytes for an integer or a real (any bit
// pattern), a length byte and characters for a text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks.h"
#include "textio/console.h"
#include "textio/format.h"
#include "textio/record.h"

namespace {

// A file destination: checks that records are built from whole calls.
class RecordSink : public pvt::Sink {
 public:
  void put(std::string_view chars) override { record_.append(chars); }
  void end_record() override {
    ++records_;
    record_.clear();
  }
  long records() const { return records_; }

 private:
  std::string record_;
  long records_ = 0;
};

class Discard : public pvt::OutStream {
 public:
  Discard() : OutStream(pvt::platform::Stream::kOut) {}

 protected:
  void emit(std::string_view) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pvt;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::size_t lf = rest.find('\n');
  if (lf == std::string_view::npos) return 0;
  const std::string_view list_text = rest.substr(0, lf);
  rest.remove_prefix(lf + 1);
  try {
    Format format(list_text);
    std::vector<ItemKind> kinds;
    for (std::size_t i = 0; i < format.size(); ++i)
      if (format[i].takes_value())
        for (int r = 0; r < format[i].repeat && kinds.size() < 4096; ++r) kinds.push_back(format[i].kind);

    Discard out;
    bool open_line = false;
    ScreenSink screen(out, open_line);
    RecordSink file;
    RecordWrite to_screen(screen, format);
    RecordWrite to_file(file, format);
    for (std::size_t v = 0; !kinds.empty() && !rest.empty() && v < 10000; ++v) {
      switch (kinds[v % kinds.size()]) {
        case ItemKind::kInt:
        case ItemKind::kReal: {
          if (rest.size() < 4) return 0;
          std::uint32_t bits;
          std::memcpy(&bits, rest.data(), 4);
          rest.remove_prefix(4);
          if (kinds[v % kinds.size()] == ItemKind::kInt) {
            to_screen.value(static_cast<std::int32_t>(bits));
            to_file.value(static_cast<std::int32_t>(bits));
          } else {
            float f;
            std::memcpy(&f, &bits, 4);
            to_screen.value(f);
            to_file.value(f);
          }
          break;
        }
        default: {
          const std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(rest[0]), rest.size() - 1);
          const std::string_view text = rest.substr(1, n);
          rest.remove_prefix(1 + n);
          to_screen.value(text);
          to_file.value(text);
          break;
        }
      }
    }
    to_screen.finish();
    to_file.finish();
    if (file.records() < 1) fuzz::broken("a record write ended without a record");
  } catch (const std::logic_error&) {
    // A malformed list.
  }
  return 0;
}
