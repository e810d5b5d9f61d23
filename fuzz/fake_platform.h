// The platform calls over memory, for the fuzz targets: the screen and
// standard error go nowhere and the input file connection opens files that
// exist only in memory, so a random file name can never touch the disk.
// A name beginning with "FULL" takes two blocks and then reports a full
// device; one beginning with "RO" opens for reading only; one holding '*'
// cannot be opened.
#ifndef PVTDECK_FUZZ_FAKE_PLATFORM_H_
#define PVTDECK_FUZZ_FAKE_PLATFORM_H_

#include <cstddef>
#include <string>
#include <vector>

namespace pvt::fake {

struct FileState {
  std::string name;
  std::size_t size = 0;
  std::string tail;  // the last two bytes written
  bool open = false;
  bool failed = false;  // a write or the cut was refused
};

// Forgets every file and what went to standard error; called at the start
// of each fuzz input.
void reset();
const std::vector<FileState>& files();
// The bytes written to standard error (the screen goes nowhere).
const std::string& standard_error();

}  // namespace pvt::fake

#endif  // PVTDECK_FUZZ_FAKE_PLATFORM_H_
