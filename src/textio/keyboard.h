// The keyboard: standard input as reply lines. A terminal is read one line
// per read of at most 132 bytes (a read cut short is continued); a file or a pipe is a buffered stream whose
// lines may be far longer (up to kStreamLineLimit), and bytes after a line
// stay for the next one.
#ifndef PVTDECK_TEXTIO_KEYBOARD_H_
#define PVTDECK_TEXTIO_KEYBOARD_H_

#include <cstddef>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

namespace pvt {

class Console;

// Thrown instead of a line when a stop signal (interrupt, termination,
// hang-up) ends the wait for input, and by the input file when one ends the
// wait for a stalled pipe. Not an error report: the program keeps its cards
// and then ends by that signal.
class InputStopped : public std::exception {
 public:
  const char* what() const noexcept override { return "stopped by a signal"; }
};

class Keyboard {
 public:
  // Everything the console holds is put on the screen before each read of
  // standard input, so a question is always visible before its reply is
  // awaited; a piped session reads large blocks and writes the screen as
  // seldom.
  explicit Keyboard(bool terminal, Console* console = nullptr) : terminal_(terminal), console_(console) {}
  virtual ~Keyboard() = default;

  // The next line without its line end (LF, or CR LF). Returns false at the
  // end of input: no more data, or a line whose last character is Ctrl-Z.
  // Throws Fatal for a terminal line over 130 characters, a stream line over
  // kStreamLineLimit bytes (both "terminal buffer overflow") or a refused
  // read, InputStopped when a stop signal ends the wait.
  bool next_line(std::string_view* line) { return buffered_line(line) || next_line_read(line); }

  // The usual piped reply, whose line end is in the buffer already: true
  // with the line as next_line gives it; false, having taken nothing, for
  // any other (a terminal line, one still to be read, the end of input).
  bool buffered_line(std::string_view* line) {
    if (terminal_) return false;
    const char* const start = buf_.data() + begin_;
    const void* lf = std::memchr(start, '\n', end_ - begin_);
    if (lf == nullptr) return false;
    const auto taken = static_cast<std::size_t>(static_cast<const char*>(lf) - start) + 1;
    std::string_view raw(start, taken - 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (!raw.empty() && raw.back() == kCtrlZ) return false;
    begin_ += taken;
    *line = raw;
    return true;
  }

  static constexpr std::size_t kTerminalRead = 132;
  static constexpr std::size_t kTerminalLine = 130;
  static constexpr std::size_t kStreamLineLimit = 8 << 20;

 protected:
  // Reads up to n bytes; 0 at the end of the data, -1 when refused,
  // platform::kStopped when a stop signal came.
  virtual long read(char* buf, std::size_t n);

 private:
  static constexpr char kCtrlZ = 26;
  // The content of a line: without its LF and a CR right before it. A line
  // whose last character is then Ctrl-Z is the end of input.
  static bool finish_line(std::string_view raw, std::string_view* line) {
    if (!raw.empty() && raw.back() == '\n') raw.remove_suffix(1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (!raw.empty() && raw.back() == kCtrlZ) return false;
    *line = raw;
    return true;
  }

  bool next_line_read(std::string_view* line);
  bool next_terminal_line(std::string_view* line);
  std::size_t read_terminal_line();
  bool next_stream_line(std::string_view* line);
  bool fill();
  long read_after_flush(char* buf, std::size_t n);

  bool terminal_;
  Console* console_;
  std::string buf_;
  std::size_t begin_ = 0;  // first unread byte of buf_
  std::size_t end_ = 0;    // end of the data in buf_ (a piped stream)
  bool eof_ = false;
};

}  // namespace pvt

#endif  // PVTDECK_TEXTIO_KEYBOARD_H_
