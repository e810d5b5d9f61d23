#include "textio/console.h"

namespace pvt {

void OutStream::write(std::string_view bytes) {
  if (other_ != nullptr && !other_->buf_.empty()) other_->flush();
  buf_.append(bytes);
  if (buf_.size() >= kFlushAt) flush();
}

void OutStream::flush() {
  if (buf_.empty()) return;
  emit(buf_);
  buf_.clear();
}

void ScreenSink::put(std::string_view chars) {
  if (split_) {
    out_.write(chars);
    return;
  }
  while (!chars.empty()) {
    if (len_ == kRecordSize) {  // the 133rd character: out with the first 132
      write_advance_and_text();
      split_ = true;
      out_.write(chars);
      return;
    }
    std::size_t n = std::min(chars.size(), kRecordSize - len_);
    chars.copy(buf_ + len_, n);
    len_ += n;
    chars.remove_prefix(n);
  }
}

void ScreenSink::end_record() {
  if (!split_) write_advance_and_text();
  split_ = false;
  len_ = 0;
}

void ScreenSink::write_advance_and_text() {
  const char control = len_ == 0 ? ' ' : buf_[0];
  switch (control) {
    case '0': out_.write(open_line_ ? "\r\n\r\n" : "\r\n"); break;
    case '1': out_.write("\r\n\f\b \r"); break;
    case '+': out_.write("\r"); break;
    default:  // blank and every other character
      if (open_line_) out_.write("\r\n");
      break;
  }
  if (len_ > 1) out_.write(std::string_view(buf_ + 1, len_ - 1));
  open_line_ = true;
}

Console::Console(bool interactive) : Console(interactive, std_out_, std_err_) {}

// Cards of the ERR device and error reports go to standard error between
// screen records; both streams usually show on the same screen.
Console::Console(bool interactive, OutStream& out, OutStream& err)
    : interactive_(interactive), out_(out), err_(err) {
  out_.keep_order_with(err_);
  err_.keep_order_with(out_);
}

void Console::begin_read() {
  if (interactive_ && open_line_) out_.write("\r\n");
}

void Console::flush() {
  out_.flush();
  err_.flush();
}

void Console::end_read() {
  if (interactive_) open_line_ = false;
}

void Console::end_open_line() {
  if (open_line_) {
    out_.write("\r\n");
    if (interactive_) open_line_ = false;
  }
}

void Console::echo(std::string_view line) {
  if (interactive_) {  // the read has begun on a fresh line; the echo ends it
    out_.write(line);
    out_.write("\r\n");
    open_line_ = false;
    return;
  }
  if (open_line_) out_.write("\r\n");
  out_.write(line);
  open_line_ = true;
}

void Console::closing_message() {
  if (open_line_) out_.write("\r\n");
  out_.write(" THANK YOU FOR YOUR USE\r\n");
}

void Console::program_end() {
  if (interactive_ && open_line_) out_.write("\r\n");
  flush();
}

}  // namespace pvt
