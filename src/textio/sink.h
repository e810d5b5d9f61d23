// Where the records of a record write go. The walk knows nothing else about
// its destination.
#ifndef PVTDECK_TEXTIO_SINK_H_
#define PVTDECK_TEXTIO_SINK_H_

#include <string_view>

namespace pvt {

class Format;

class Sink {
 public:
  virtual ~Sink() = default;
  // Characters of the current record, left to right, in one piece or more.
  virtual void put(std::string_view chars) = 0;
  // The current record ends (an empty record when nothing was put).
  virtual void end_record() = 0;
  // A whole record in one piece, nothing put before it: the same as put()
  // then end_record(), which is what it does unless a sink knows better.
  virtual void record(std::string_view chars) {
    put(chars);
    end_record();
  }
  // A whole record write that is handed no value: its records are the same
  // every time. A sink may keep what they came to and give that again; by
  // default the list is walked.
  virtual void write_fixed(const Format& format);
};

}  // namespace pvt

#endif  // PVTDECK_TEXTIO_SINK_H_
