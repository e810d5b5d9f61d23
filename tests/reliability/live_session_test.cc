// pvtdeck fed through a pipe one line at a time, as a person types, each
// line sent only once pvtdeck waits for it: a screen that can no longer be
// written, and stop signals while a reply is awaited.
//
//   live_session_test PROGRAM CASE
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "child.h"
#include "session_model.h"

using namespace pvt::reliability;

namespace {

std::vector<std::string> split_lines(const std::string& answers) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < answers.size()) {
    std::size_t end = answers.find('\n', start);
    lines.push_back(answers.substr(start, end + 1 - start));
    start = end + 1;
  }
  return lines;
}

void sleep_ms(int ms) {
  timespec t{0, ms * 1000000L};
  nanosleep(&t, nullptr);
}

// The scheduler state of a process: 'R', 'S', 'Z' and so on.
char process_state(pid_t pid) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
  FILE* f = std::fopen(path, "r");
  if (f == nullptr) return '?';
  char buf[512] = {};
  std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  const char* paren = std::strrchr(buf, ')');  // the name may hold blanks
  return paren != nullptr && paren + 2 < buf + n ? paren[2] : '?';
}

// A pvtdeck run whose standard input is a pipe of ours.
class Live {
 public:
  Live(const std::string& program, const std::string& dir, int out, int err) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
      std::perror("pipe");
      std::exit(2);
    }
    pid_ = spawn({program}, dir, ChildStreams{fds[0], out, err});
    close(fds[0]);
    in_ = fds[1];
  }
  ~Live() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      wait_for(pid_);
    }
  }

  void send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(in_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        fail("cannot write to pvtdeck's standard input");
        return;
      }
      done += static_cast<std::size_t>(n);
    }
  }

  // Until pvtdeck has taken every byte sent and sleeps: it waits for a line.
  bool wait_until_waiting() {
    int quiet = 0;
    for (int i = 0; i < 20000; ++i) {
      int unread = 0;
      ioctl(in_, FIONREAD, &unread);
      const char state = process_state(pid_);
      if (state == 'Z' || state == '?') return false;  // it has ended
      quiet = unread == 0 && state == 'S' ? quiet + 1 : 0;
      if (quiet >= 3) return true;
      sleep_ms(1);
    }
    fail("pvtdeck never came to wait for a line");
    return false;
  }

  void feed_one_by_one(const std::vector<std::string>& lines, std::size_t count) {
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) {
      if (!wait_until_waiting()) return;
      send(lines[i]);
    }
  }

  void signal(int sig) { kill(pid_, sig); }

  // Writes `piece` again and again, up to `limit` bytes, until pvtdeck
  // stops reading (its end closes the pipe). Returns the bytes written.
  std::size_t flood(const std::string& piece, std::size_t limit) {
    std::size_t total = 0;
    while (total < limit) {
      ssize_t n = write(in_, piece.data(), piece.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      total += static_cast<std::size_t>(n);
    }
    return total;
  }

  int finish(rusage* usage) {
    close(in_);
    int status = 0;
    while (wait4(pid_, &status, 0, usage) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

  int finish() {
    close(in_);
    int status = wait_for(pid_);
    pid_ = -1;
    return status;
  }

  // After a signal: the end it brings, before the input ends (10 s at most).
  int finish_by_itself() {
    for (int i = 0; i < 10000; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        close(in_);
        return status;
      }
      sleep_ms(1);
    }
    fail("pvtdeck did not end after the signal");
    return finish();
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
};

struct Setup {
  std::string program;
  std::string scratch;
  std::string dir;  // pvtdeck's folder
  Script script{""};
  std::string reference;  // the deck of the whole session, run in one go
  std::vector<std::string> lines;
  std::string answers_from(std::size_t k) const {
    std::string rest;
    for (std::size_t i = k; i < lines.size(); ++i) rest += lines[i];
    return rest;
  }
};

Setup prepare(const std::string& program, const char* session) {
  Setup s;
  s.program = absolute(program);
  s.scratch = make_temp_dir("live");
  s.dir = s.scratch + "/run";
  named_session(session, &s.script);
  RunResult whole = run_session({s.program}, s.scratch, s.script.answers());
  if (!WIFEXITED(whole.status) || WEXITSTATUS(whole.status) != 0 || whole.files.count(s.script.deck_name()) == 0) {
    std::fprintf(stderr, "the whole session does not run: %s\n", describe_status(whole.status).c_str());
    std::exit(2);
  }
  s.reference = whole.files[s.script.deck_name()];
  clear_dir(s.dir);
  s.lines = split_lines(s.script.answers());
  return s;
}

// The deck must hold exactly the cards answered within the first k lines.
void check_deck(const Setup& s, std::size_t k, const std::string& what) {
  auto files = read_dir(s.dir);
  auto it = files.find(s.script.deck_name());
  const std::string deck = it == files.end() ? std::string() : it->second;
  std::string expected;
  long records = 0;
  for (std::size_t p = 0; records < s.script.records_after(static_cast<long>(k)); ++records) {
    std::size_t end = s.reference.find("\r\n", p) + 2;
    expected = s.reference.substr(0, end);
    p = end;
  }
  if (deck != expected)
    fail(what + ": the deck has " + std::to_string(deck.size()) + " bytes, expected the " +
         std::to_string(records) + " records answered (" + std::to_string(expected.size()) + " bytes)");
  if (files.size() > (it == files.end() ? 0u : 1u)) fail(what + ": other files appeared in the folder");
}

// The whole session typed line by line while the screen cannot be written.
int screen_gone(const std::string& program, const std::string& how) {
  Setup s = prepare(program, "small");
  int out = kClosed;
  int reader = -1;
  if (how == "broken-pipe") {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return 2;
    close(fds[0]);  // nobody will ever read the screen
    out = fds[1];
    reader = fds[1];
  } else if (how == "full-screen") {
    out = open_or_die("/dev/full", O_WRONLY);
    reader = out;
  }
  int err = open_or_die(s.scratch + "/stderr", O_WRONLY | O_CREAT | O_TRUNC);
  Live live(s.program, s.dir, out, err);
  if (reader >= 0) close(reader);
  close(err);
  live.feed_one_by_one(s.lines, s.lines.size());
  const int status = live.finish();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    fail(how + ": " + describe_status(status) + ", expected exit status 0");
  const std::string err_text = read_file(s.scratch + "/stderr");
  if (!err_text.empty()) fail(how + ": standard error holds " + err_text);
  check_deck(s, s.lines.size(), how);
  remove_dir(s.dir);
  remove_dir(s.scratch);
  return failures();
}

// The input ends in the middle of the session while standard output and
// standard error are both closed: the error end still keeps every card.
int streams_closed_at_error_end(const std::string& program) {
  Setup s = prepare(program, "small");
  const std::size_t k = s.lines.size() - 4;  // inside the conditions
  Live live(s.program, s.dir, kClosed, kClosed);
  live.feed_one_by_one(s.lines, k);
  live.wait_until_waiting();
  const int status = live.finish();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
    fail("closed streams: " + describe_status(status) + ", expected exit status 1");
  check_deck(s, k, "closed streams");
  remove_dir(s.dir);
  remove_dir(s.scratch);
  return failures();
}

std::string join(const std::vector<std::string>& lines, std::size_t count) {
  std::string all;
  for (std::size_t i = 0; i < count && i < lines.size(); ++i) all += lines[i];
  return all;
}

bool killed_by(int status, int sig) { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }

// A stop signal while pvtdeck waits for the line after the first k: the
// deck holds every card answered (part on disk, part still in the file
// buffer until then), and the process ends by that signal.
int stop_signal(const std::string& program, int sig, const std::string& name) {
  Setup s = prepare(program, "conditions");
  const std::size_t points[] = {0, s.lines.size() - 31};  // the first wait; the 90th condition
  for (std::size_t k : points) {
    const std::string what = name + " after " + std::to_string(k) + " lines";
    int err = open_or_die(s.scratch + "/stderr", O_WRONLY | O_CREAT | O_TRUNC);
    int out = open_or_die("/dev/null", O_WRONLY);
    Live live(s.program, s.dir, out, err);
    close(out);
    close(err);
    live.send(join(s.lines, k));
    if (live.wait_until_waiting()) live.signal(sig);
    const int status = live.finish_by_itself();
    if (!killed_by(status, sig))
      fail(what + ": " + describe_status(status) + ", expected killed by signal " + std::to_string(sig));
    check_deck(s, k, what);
    const std::string err_text = read_file(s.scratch + "/stderr");
    if (!err_text.empty()) fail(what + ": standard error holds " + err_text);
    clear_dir(s.dir);
  }
  remove_dir(s.dir);
  remove_dir(s.scratch);
  return failures();
}

// Started with hang-up ignored (as under nohup): a hang-up changes nothing.
int hangup_ignored(const std::string& program) {
  Setup s = prepare(program, "conditions");
  const std::size_t k = s.lines.size() - 31;
  struct sigaction ignore = {};
  struct sigaction old = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGHUP, &ignore, &old);
  int out = open_or_die("/dev/null", O_WRONLY);
  Live live(s.program, s.dir, out, out);
  close(out);
  sigaction(SIGHUP, &old, nullptr);
  live.send(join(s.lines, k));
  if (live.wait_until_waiting()) live.signal(SIGHUP);
  live.wait_until_waiting();
  live.send(s.answers_from(k));
  const int status = live.finish();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    fail("ignored hang-up: " + describe_status(status) + ", expected exit status 0");
  check_deck(s, s.lines.size(), "ignored hang-up");
  remove_dir(s.dir);
  remove_dir(s.scratch);
  return failures();
}

// The whole input is there, but nobody reads the screen: pvtdeck stalls
// writing it. A termination signal still ends it, with every card written
// up to there and nothing cut inside a card.
int stalled_screen(const std::string& program) {
  Setup s = prepare(program, "long");
  write_file(s.scratch + "/input", s.script.answers());
  int in = open_or_die(s.scratch + "/input", O_RDONLY);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return 2;
  pid_t pid = spawn({s.program}, s.dir, ChildStreams{in, fds[1], fds[1]});
  close(in);
  close(fds[1]);
  int quiet = 0;
  for (int i = 0; i < 20000 && quiet < 3; ++i) {
    int unread = 0;
    ioctl(fds[0], FIONREAD, &unread);
    quiet = unread > 0 && process_state(pid) == 'S' ? quiet + 1 : 0;
    sleep_ms(1);
  }
  if (quiet < 3) fail("stalled screen: pvtdeck never stalled on its screen");
  kill(pid, SIGTERM);
  const int status = wait_for(pid);
  close(fds[0]);
  if (!killed_by(status, SIGTERM))
    fail("stalled screen: " + describe_status(status) + ", expected killed by signal 15");
  auto files = read_dir(s.dir);
  const std::string deck = files[s.script.deck_name()];
  if (s.reference.compare(0, deck.size(), deck) != 0 || count_card_lines(deck) < 0)
    fail("stalled screen: the deck is not the beginning of the whole deck up to a card boundary");
  if (count_card_lines(deck) < 3) fail("stalled screen: the deck lacks the cards answered before the stall");
  remove_dir(s.dir);
  remove_dir(s.scratch);
  return failures();
}

// pvtdeck on a pseudo-terminal of its own, its controlling terminal, with
// the terminal's usual settings: line editing, echo, and Ctrl-C as the
// interrupt key.
class OnTerminal {
 public:
  OnTerminal(const std::string& program, const std::string& dir, int err) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname(master_) == nullptr) {
      std::perror("pseudo-terminal");
      std::exit(2);
    }
    const std::string slave = ptsname(master_);
    const std::vector<std::string> argv = {program};
    pid_ = fork();
    if (pid_ == 0) {
      setsid();  // a new session whose controlling terminal the slave becomes
      int tty = open(slave.c_str(), O_RDWR);
      if (tty < 0 || ioctl(tty, TIOCSCTTY, 0) != 0) _exit(126);
      dup2(tty, 0);
      dup2(tty, 1);
      dup2(err, 2);
      for (int fd = 3; fd < 1024; ++fd) close(fd);
      if (chdir(dir.c_str()) != 0) _exit(126);
      execl(argv[0].c_str(), argv[0].c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~OnTerminal() {
    if (master_ >= 0) close(master_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      wait_for(pid_);
    }
  }

  void type(const std::string& keys) {
    drain();
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      fail("cannot type on the terminal");
  }

  // Until pvtdeck sleeps with nothing more to show: it waits for a line.
  bool wait_until_waiting() {
    int quiet = 0;
    for (int i = 0; i < 20000; ++i) {
      const bool shown = drain();
      const char state = process_state(pid_);
      if (state == 'Z' || state == '?') return false;
      quiet = !shown && state == 'S' ? quiet + 1 : 0;
      if (quiet >= 3) return true;
      sleep_ms(1);
    }
    fail("pvtdeck never came to wait for a line on the terminal");
    return false;
  }

  // The terminal goes away, as when its window is closed.
  void hang_up() {
    close(master_);
    master_ = -1;
  }

  int finish_by_itself() {
    for (int i = 0; i < 10000; ++i) {
      if (master_ >= 0) drain();
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      sleep_ms(1);
    }
    fail("pvtdeck did not end");
    return -1;
  }

 private:
  // Reads whatever the screen shows now; true when there was something.
  bool drain() {
    bool any = false;
    char buf[4096];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0) {
      if (read(master_, buf, sizeof buf) <= 0) break;
      any = true;
    }
    return any;
  }

  int master_ = -1;
  pid_t pid_ = -1;
};

// A reply line that never ends (a stream of bytes with no line end, such as
// /dev/zero): pvtdeck must give up on it with its own report, keeping the
// cards, long before it has used much memory.
int endless_line(const std::string& program) {
  Setup s = prepare(program, "small");
  const std::size_t k = s.lines.size() - 6;  // inside the first condition
  signal(SIGPIPE, SIG_IGN);
  int err = open_or_die(s.scratch + "/stderr", O_WRONLY | O_CREAT | O_TRUNC);
  int out = open_or_die("/dev/null", O_WRONLY);
  Live live(s.program, s.dir, out, err);
  close(out);
  close(err);
  live.send(join(s.lines, k));
  live.wait_until_waiting();
  const std::size_t limit = std::size_t{256} << 20;
  const std::size_t sent = live.flood(std::string(65536, 'x'), limit);
  rusage usage{};
  const int status = live.finish(&usage);
  if (sent >= limit) fail("endless line: pvtdeck read 256 MiB of one line");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
    fail("endless line: " + describe_status(status) + ", expected exit status 1");
  const std::string err_text = read_file(s.scratch + "/stderr");
  if (err_text != "\r\nrun-time error F6407: READ(CON)\r\n- terminal buffer overflow\r\n")
    fail("endless line: standard error holds '" + err_text + "'");
  if (usage.ru_maxrss > 64 * 1024) fail("endless line: peak memory " + std::to_string(usage.ru_maxrss) + " KiB");
  check_deck(s, k, "endless line");
  remove_dir(s.dir);
  remove_dir(s.scratch);
  return failures();
}

// On a terminal: Ctrl-C while a reply is awaited, or the terminal closed.
// Either way every card answered is in the file.
int at_terminal(const std::string& program, bool ctrl_c) {
  const std::string what = ctrl_c ? "Ctrl-C at the terminal" : "terminal closed";
  Setup s = prepare(program, "conditions");
  const std::size_t k = s.lines.size() - 31;
  int err = open_or_die(s.scratch + "/stderr", O_WRONLY | O_CREAT | O_TRUNC);
  OnTerminal term(s.program, s.dir, err);
  close(err);
  for (std::size_t i = 0; i < k; ++i) {
    if (!term.wait_until_waiting()) break;
    term.type(s.lines[i]);
  }
  if (term.wait_until_waiting()) {
    if (ctrl_c) {
      term.type("\x03");
    } else {
      term.hang_up();
    }
  }
  const int status = term.finish_by_itself();
  const std::string err_text = read_file(s.scratch + "/stderr");
  if (ctrl_c) {
    if (!killed_by(status, SIGINT)) fail(what + ": " + describe_status(status) + ", expected killed by signal 2");
  } else {
    // The hang-up signal and the end of the terminal's input come together;
    // whichever pvtdeck meets first, it keeps the cards and ends.
    const bool by_signal = killed_by(status, SIGHUP) && err_text.empty();
    const bool by_end_of_input = WIFEXITED(status) && WEXITSTATUS(status) == 1 && err_text == kEndOfFileReport;
    if (!by_signal && !by_end_of_input)
      fail(what + ": " + describe_status(status) + " with '" + err_text + "', expected killed by signal 1");
  }
  check_deck(s, k, what);
  remove_dir(s.dir);
  remove_dir(s.scratch);
  return failures();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: live_session_test PROGRAM CASE\n");
    return 2;
  }
  const std::string program = argv[1];
  const std::string c = argv[2];
  if (c == "closed-stdout" || c == "broken-pipe" || c == "full-screen") return screen_gone(program, c);
  if (c == "closed-streams") return streams_closed_at_error_end(program);
  if (c == "sigint") return stop_signal(program, SIGINT, c);
  if (c == "sigterm") return stop_signal(program, SIGTERM, c);
  if (c == "sighup") return stop_signal(program, SIGHUP, c);
  if (c == "sighup-ignored") return hangup_ignored(program);
  if (c == "stalled-screen") return stalled_screen(program);
  if (c == "endless-line") return endless_line(program);
  if (c == "ctrl-c-at-terminal") return at_terminal(program, true);
  if (c == "terminal-closed") return at_terminal(program, false);
  std::fprintf(stderr, "unknown case %s\n", c.c_str());
  return 2;
}
