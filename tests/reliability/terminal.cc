#include "terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace pvt::reliability {

namespace {

void sleep_ms(int ms) {
  timespec t{0, ms * 1000000L};
  nanosleep(&t, nullptr);
}

}  // namespace

bool has_ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

Terminal::Terminal() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  const char* name = master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0 ? ptsname(master_) : nullptr;
  if (name != nullptr) {
    slave_name_ = name;
    look_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  if (look_ < 0) {
    std::perror("pseudo-terminal");
    std::exit(2);
  }
}

Terminal::~Terminal() {
  hang_up();
  close(look_);
}

bool Terminal::type(std::string_view keys) {
  while (!keys.empty()) {
    drain();
    const ssize_t n = write(master_, keys.data(), keys.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool Terminal::drain() {
  if (master_ < 0) return false;
  bool any = false;
  char buf[4096];
  pollfd p{master_, POLLIN, 0};
  while (poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0) {
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) break;
    screen_.append(buf, static_cast<std::size_t>(n));
    any = true;
  }
  return any;
}

void Terminal::hang_up() {
  if (master_ >= 0) close(master_);
  master_ = -1;
}

Terminal::Wait Terminal::wait_until_all_read(pid_t pid) {
  for (int i = 0; i < 60000; ++i) {
    if (drain()) shown_ = true;
    pollfd p{look_, POLLIN, 0};
    if (shown_ && poll(&p, 1, 0) == 0) return Wait::kAllRead;
    if (has_ended(pid)) return Wait::kEnded;
    sleep_ms(1);
  }
  return Wait::kTimedOut;
}

}  // namespace pvt::reliability
