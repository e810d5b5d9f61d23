// A pseudo-terminal that a test starts pvtdeck on, and the exact wait for
// pvtdeck to have taken every line typed at it. No wait here guesses from
// timing or the scheduler: pvtdeck reads a terminal one line per read, and
// reads again only once it has answered the line it holds; it lets a stop
// signal in only while it waits, and its first screen output shows that it
// has caught the stop signals. So once it has shown something and the
// terminal has no whole line left to read, a stop signal finds it with
// exactly the lines typed answered.
#ifndef PVTDECK_TESTS_RELIABILITY_TERMINAL_H_
#define PVTDECK_TESTS_RELIABILITY_TERMINAL_H_

#include <sys/types.h>

#include <string>
#include <string_view>

namespace pvt::reliability {

class Terminal {
 public:
  // Opens the pair; exits the test with a message when it cannot.
  Terminal();
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The name the program opens the terminal by.
  const std::string& slave_name() const { return slave_name_; }
  // The test's own look at the terminal, never read from: the terminal's
  // settings can be changed through it.
  int look() const { return look_; }

  // Types `keys` as fast as the terminal takes them, taking what the screen
  // shows meanwhile; false when it takes no more.
  bool type(std::string_view keys);
  // Takes what the screen shows now; true when there was something.
  bool drain();
  // Everything the screen has shown.
  const std::string& screen() const { return screen_; }
  // The terminal goes away, as when its window is closed.
  void hang_up();

  enum class Wait { kAllRead, kEnded, kTimedOut };
  // Until the program `pid` (a child of the test's) has shown something and
  // the terminal has no whole line left to read: kAllRead. (Asked by poll,
  // which first lets the terminal take in whatever was typed, so nothing
  // typed can be on its way still.) kEnded when the program ended first (it
  // stays to be waited for), kTimedOut after a minute.
  Wait wait_until_all_read(pid_t pid);

 private:
  int master_ = -1;
  int look_ = -1;
  std::string slave_name_;
  std::string screen_;
  bool shown_ = false;
};

// True once the child `pid` has ended (it stays to be waited for).
bool has_ended(pid_t pid);

}  // namespace pvt::reliability

#endif  // PVTDECK_TESTS_RELIABILITY_TERMINAL_H_
