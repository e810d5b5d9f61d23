#include "deckcheck/spool.h"

#include <algorithm>

namespace pvt::deckcheck {

Spool::~Spool() {
  if (file_ != nullptr) std::fclose(file_);
}

void Spool::append(std::string_view text) {
  held_ += text;
  if (held_.size() < memory_ || no_file_) return;
  if (file_ == nullptr) file_ = std::tmpfile();
  if (file_ == nullptr || std::fwrite(held_.data(), 1, held_.size(), file_) != held_.size()) {
    // No room on disk: what the file holds is read back up to spilled_,
    // the rest stays in memory rather than being lost.
    no_file_ = true;
    return;
  }
  spilled_ += held_.size();
  held_.clear();
}

bool Spool::write_to(std::ostream& out) {
  bool ok = true;
  if (file_ != nullptr) {
    std::rewind(file_);
    char buf[65536];
    std::size_t left = spilled_;
    while (left > 0) {
      const std::size_t n = std::fread(buf, 1, std::min(left, sizeof buf), file_);
      if (n == 0) {
        ok = false;
        break;
      }
      out.write(buf, static_cast<std::streamsize>(n));
      left -= n;
    }
    std::fclose(file_);
    file_ = nullptr;
    spilled_ = 0;
  }
  out << held_;
  held_.clear();
  return ok;
}

}  // namespace pvt::deckcheck
