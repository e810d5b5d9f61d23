// pvtdeck fed through a pipe one line at a time, as a person types, each
// line sent only once pvtdeck waits for it: a screen that can no longer be
// written, and stop signals while a reply is awaited.
//
//   live_session_test PROGRAM CASE
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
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

  int finish() {
    close(in_);
    int status = wait_for(pid_);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
};

struct Setup {
  std::string program;
  std::string scratch;
  std::string dir;       // pvtdeck's folder
  Script script{""};
  std::string reference;  // the deck of the whole session, run in one go
  std::vector<std::string> lines;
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
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(how + ": " + describe_status(status) + ", expected exit status 0");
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
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 1) fail("closed streams: " + describe_status(status) + ", expected exit status 1");
  check_deck(s, k, "closed streams");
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
  std::fprintf(stderr, "unknown case %s\n", c.c_str());
  return 2;
}
