// Where the records of a record write go. The walk knows nothing else about
// its destination.
#ifndef PVTDECK_TEXTIO_SINK_H_
#define PVTDECK_TEXTIO_SINK_H_

#include <string_view>

namespace pvt {

class Sink {
 public:
  virtual ~Sink() = default;
  // Characters of the current record, left to right.
  virtual void put(std::string_view chars) = 0;
  // The current record ends (an empty record when nothing was put).
  virtual void end_record() = 0;
};

}  // namespace pvt

#endif  // PVTDECK_TEXTIO_SINK_H_
