// The program with its keyboard and screen on one pseudo-terminal, the
// interactive case in which reads and screen records share one open-line
// flag. The terminal's echo and output post-processing are off, so the
// master side sees exactly the program's bytes; canonical input stays on,
// so each read of the program gets one typed line.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(15);

std::string crlf(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\r\n";
  return s;
}

std::string report(std::string_view code, std::string_view message) {
  return "\r\nrun-time error " + std::string(code) + ": READ(CON)\r\n- " + std::string(message) + "\r\n";
}

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The program on the slave side of a pseudo-terminal, standard error on a pipe.
class Terminal {
 public:
  Terminal() = default;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;
  ~Terminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (int fd : {master_, slave_, err_})
      if (fd >= 0) close(fd);
  }

  // Empty when the terminal is ready, else the reason it could not be made.
  std::string open() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0) return std::string("posix_openpt: ") + std::strerror(errno);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) return std::string("grantpt/unlockpt: ") + std::strerror(errno);
    const char* name = ptsname(master_);
    if (name == nullptr) return std::string("ptsname: ") + std::strerror(errno);
    slave_ = ::open(name, O_RDWR | O_NOCTTY);
    if (slave_ < 0) return std::string("open ") + name + ": " + std::strerror(errno);
    termios t;
    if (tcgetattr(slave_, &t) != 0) return std::string("tcgetattr: ") + std::strerror(errno);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    t.c_lflag |= ICANON;
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_cc[VEOF] = 4;  // Ctrl-D
    if (tcsetattr(slave_, TCSANOW, &t) != 0) return std::string("tcsetattr: ") + std::strerror(errno);
    return "";
  }

  void start(const char* program) {
    int err[2];
    ASSERT_EQ(pipe(err), 0) << std::strerror(errno);
    fcntl(err[0], F_SETFD, FD_CLOEXEC);
    pid_ = fork();
    ASSERT_GE(pid_, 0) << std::strerror(errno);
    if (pid_ == 0) {
      setsid();
      dup2(slave_, 0);
      dup2(slave_, 1);
      dup2(err[1], 2);
      if (slave_ > 2) close(slave_);
      if (err[1] > 2) close(err[1]);
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(slave_);  // the master reads end of data once the program has let go of the terminal
    slave_ = -1;
    close(err[1]);
    err_ = err[0];
  }

  // The next n bytes of the screen, or fewer if they do not come in time.
  std::string screen(std::size_t n) {
    std::string got;
    const auto deadline = Clock::now() + kTimeout;
    while (got.size() < n && read_some(master_, &got, deadline)) {
    }
    return got;
  }

  void type(std::string_view keys) {
    while (!keys.empty()) {
      ssize_t n = write(master_, keys.data(), keys.size());
      if (n < 0 && errno == EINTR) continue;
      ASSERT_GT(n, 0) << std::strerror(errno);
      keys.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  struct End {
    std::string screen;
    std::string errors;
    int status = -1;  // exit status, or -1 when the program did not exit normally in time
  };

  // Waits for the program to end: the rest of its screen, its error output, its exit status.
  End finish() {
    End end;
    const auto deadline = Clock::now() + kTimeout;
    while (read_some(master_, &end.screen, deadline)) {
    }
    while (read_some(err_, &end.errors, deadline)) {
    }
    while (pid_ > 0) {
      int status = 0;
      pid_t r = waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        pid_ = -1;
        if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
        break;
      }
      if (r < 0 || remaining_ms(deadline) == 0) break;  // the destructor kills it
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return end;
  }

 private:
  // Appends what one read gives; false at the end of the data (EIO on a
  // master whose slave is closed), on an error, or when time is up.
  static bool read_some(int fd, std::string* to, Clock::time_point deadline) {
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      int ready = poll(&p, 1, remaining_ms(deadline));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) return false;
      char buf[4096];
      ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      to->append(buf, static_cast<std::size_t>(n));
      return true;
    }
  }

  int master_ = -1;
  int slave_ = -1;
  int err_ = -1;
  pid_t pid_ = -1;
};

// The screen of "start, Enter, Enter, 4" on a terminal, cut where the
// program reads: each piece ends with the line end written before its read.
// The bytes are those of the same session with redirected streams (the
// reference transcript); on a terminal only the moment of each line end
// differs, written before the read instead of at the next record.
struct ExitSession {
  std::string to_first_wait, to_second_wait, to_menu, closing;
};

ExitSession exit_session() {
  std::ifstream in(PVTDECK_CASES "/driver_exit_first_menu/stdout", std::ios::binary);
  const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::size_t at = 0;
  auto upto = [&](const std::string& mark) {
    std::size_t end = all.find(mark, at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "reference screen lacks " << mark;
      return std::string();
    }
    end += mark.size();
    std::string piece = all.substr(at, end - at);
    at = end;
    return piece;
  };
  ExitSession s;
  s.to_first_wait = upto("PRESS RETURN TO CONTINUE" + crlf(1));
  s.to_second_wait = upto("PRESS ENTER TO CONTINUE" + crlf(4));  // three empty records, then the read's line end
  s.to_menu = upto("ENTER THE NUMBER " + crlf(10));             // nine empty records, then the read's line end
  s.closing = all.substr(at);
  return s;
}

class TerminalConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = term_.open();
    if (!why.empty()) GTEST_SKIP() << "no pseudo-terminal: " << why;
    ref_ = exit_session();
    ASSERT_EQ(ref_.closing, " THANK YOU FOR YOUR USE\r\n");
    term_.start(PVTDECK_PROGRAM);
  }

  // The program must have written exactly `expected` and then wait for a line.
  void expect_screen(const std::string& expected, const char* where) {
    EXPECT_EQ(term_.screen(expected.size()), expected) << where;
  }

  Terminal term_;
  ExitSession ref_;
};

TEST_F(TerminalConsole, EachReplyIsReadOnAFreshLineAndTheClosingMessageFollowsTheReply) {
  expect_screen(ref_.to_first_wait, "capabilities screen and its wait");
  // The mixing screen opens with six empty records; after a reply the first
  // writes nothing, since the cursor already stands on a fresh line.
  EXPECT_TRUE(ref_.to_second_wait.starts_with(crlf(6) + "THIS PROGRAM HAS THE CAPIBILITY"));
  term_.type("\n");
  expect_screen(ref_.to_second_wait, "mixing and note screens and their wait");
  term_.type("\n");
  expect_screen(ref_.to_menu, "main menu");
  term_.type("4\n");
  Terminal::End end = term_.finish();
  EXPECT_EQ(end.screen, " THANK YOU FOR YOUR USE\r\n");
  EXPECT_EQ(end.errors, "");
  EXPECT_EQ(end.status, 0);
}

TEST_F(TerminalConsole, EndOfInputAtTheMenuIsReported) {
  expect_screen(ref_.to_first_wait, "capabilities screen and its wait");
  term_.type("\n");
  expect_screen(ref_.to_second_wait, "mixing and note screens and their wait");
  term_.type("\n");
  expect_screen(ref_.to_menu, "main menu");
  term_.type("\x04");  // Ctrl-D at the start of a line: the read gets no data
  Terminal::End end = term_.finish();
  // The line opened before the read is still open when the program ends.
  EXPECT_EQ(end.screen, crlf(1));
  EXPECT_EQ(end.errors, report("F6501", "end of file encountered"));
  EXPECT_EQ(end.status, 1);
}

TEST_F(TerminalConsole, ALineOver130CharactersOverflowsTheTerminalBuffer) {
  expect_screen(ref_.to_first_wait, "capabilities screen and its wait");
  term_.type(std::string(130, 'X') + "\n");  // the longest line: taken by the wait
  expect_screen(ref_.to_second_wait, "mixing and note screens and their wait");
  term_.type(std::string(131, 'X') + "\n");
  Terminal::End end = term_.finish();
  EXPECT_EQ(end.screen, crlf(1));
  EXPECT_EQ(end.errors, report("F6407", "terminal buffer overflow"));
  EXPECT_EQ(end.status, 1);
}

}  // namespace
