#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "textio/platform.h"

namespace pvt::platform {

namespace {

// A standard stream closed at start would hand its number to the input
// file, and the screen or an error report would then be written into the
// deck. It gets the null device instead, opened against the stream's
// direction, so that it behaves as closed: reads and writes are refused.
void fill_closed_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int null = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      ::close(null);
    }
  }
}

// Stop signals (interrupt, termination, hang-up) are blocked except while
// the program waits for standard input or for the screen, so the handler
// only ever interrupts such a wait. It notes the signal; the wait then
// returns, the caller closes the input file with every card, and
// end_if_stopped() ends the process by that signal.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t g_stop_signal = 0;
sigset_t g_waiting_mask;  // the signal mask during a wait

void note_stop_signal(int sig) {
  if (g_stop_signal == 0) g_stop_signal = sig;
}

void catch_stop_signals() {
  sigset_t caught;
  sigemptyset(&caught);
  for (int sig : kStopSignals) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;  // ignored, as under nohup
    struct sigaction sa {};
    sa.sa_handler = note_stop_signal;
    sigemptyset(&sa.sa_mask);
    if (sigaction(sig, &sa, nullptr) == 0) sigaddset(&caught, sig);
  }
  sigprocmask(SIG_BLOCK, &caught, &g_waiting_mask);
  for (int sig : kStopSignals)
    if (sigismember(&caught, sig) == 1) sigdelset(&g_waiting_mask, sig);
}

// True once a stop signal has come: caught by the handler, or still held
// because it arrived while the program was busy, or together with the data
// that ended a wait (a wait that returns ready leaves its signal held).
bool stop_signal_came() {
  if (g_stop_signal != 0) return true;
  sigset_t held;
  if (sigpending(&held) != 0) return false;
  for (int sig : kStopSignals) {
    if (sigismember(&held, sig) == 1 && sigismember(&g_waiting_mask, sig) == 0) {
      g_stop_signal = sig;
      return true;
    }
  }
  return false;
}

// Waits until `fd` is ready for `events`; false when a stop signal came
// first. A descriptor in error counts as ready: the read or write that
// follows meets the error.
bool wait_ready(int fd, short events) {
  for (;;) {
    if (stop_signal_came()) return false;
    pollfd p{fd, events, 0};
    int r = ppoll(&p, 1, nullptr, &g_waiting_mask);
    if (r > 0 || (r < 0 && errno != EINTR)) return !stop_signal_came();
  }
}

}  // namespace

void init() {
  fill_closed_standard_streams();
  // A closed screen must not kill the program (cards would be lost), and a
  // file-size limit must come back as an error we can report.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  catch_stop_signals();
}

void end_if_stopped() {
  if (!stop_signal_came()) return;
  const int sig = g_stop_signal;
  signal(sig, SIG_DFL);
  raise(sig);  // held while blocked, delivered as soon as it is let through
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, sig);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  _exit(128 + sig);  // not reached
}

bool is_terminal(Stream s) { return isatty(static_cast<int>(s)) == 1; }

void write_all(Stream s, std::string_view bytes) {
  const int fd = static_cast<int>(s);
  while (!bytes.empty()) {
    // Pieces no larger than PIPE_BUF: once a pipe is ready, such a write
    // cannot block, so a stalled reader never keeps a stop signal out.
    if (!wait_ready(fd, POLLOUT)) return;  // stopping: the text no longer matters
    ssize_t n = ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return;  // the screen is gone: drop the text
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

long read_in(char* buf, std::size_t n) {
  for (;;) {
    if (!wait_ready(0, POLLIN)) return kStopped;
    ssize_t got = ::read(0, buf, n);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR || errno == EAGAIN) continue;
    return -1;
  }
}

Device device_for_word(std::string_view word) {
  if (word == "CON" || word == "USER") return Device::kConsole;
  if (word == "ERR") return Device::kError;
  if (word == "NUL") return Device::kNull;
  return Device::kFile;  // no printer or serial device by name here
}

const char* device_path(Device d) { return d == Device::kNull ? "/dev/null" : nullptr; }

namespace {

ErrorCode open_reason(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: return ErrorCode::kFileNotFound;
    case EEXIST: return ErrorCode::kFileExists;
    case EMFILE:
    case ENFILE: return ErrorCode::kTooManyFiles;
    default:  // access denied, and every reason the table does not name
      return ErrorCode::kAccessDenied;
  }
}

ErrorCode write_reason(int err) {
  switch (err) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return ErrorCode::kNoSpace;
    default: return ErrorCode::kReadOnly;
  }
}

}  // namespace

ErrorCode open_file(const std::string& name, File* out) {
  struct stat st;
  const bool exists = ::stat(name.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) return ErrorCode::kAccessDenied;
  const int create = exists ? 0 : O_CREAT;
  int err = 0;
  for (int mode : {O_RDWR, O_RDONLY, O_WRONLY}) {
    int fd = ::open(name.c_str(), mode | create | O_CLOEXEC, 0666);
    if (fd >= 0) {
      out->handle = fd;
      return ErrorCode::kNone;
    }
    err = errno;
  }
  return open_reason(err);
}

ErrorCode truncate_file(File f, std::uint64_t length) {
  const int fd = static_cast<int>(f.handle);
  // Only an ordinary file has contents to cut; a device or a pipe named as
  // the file (/dev/null, a FIFO) takes the cards as they come.
  struct stat st;
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) return ErrorCode::kNone;
  if (::ftruncate(fd, static_cast<off_t>(length)) == 0) return ErrorCode::kNone;
  return ErrorCode::kReadOnly;
}

ErrorCode write_file(File f, std::string_view bytes) {
  const int fd = static_cast<int>(f.handle);
  for (;;) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return write_reason(errno);
    if (static_cast<std::size_t>(n) == bytes.size()) return ErrorCode::kNone;
    // A short write is a full device or a file-size limit. The part that
    // did get stored is taken back, so the file ends with the last whole
    // block, as if the system had stored nothing (a pipe cannot seek: -1).
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end >= n && ::ftruncate(fd, end - n) == 0) ::lseek(fd, end - n, SEEK_SET);
    return ErrorCode::kNoSpace;
  }
}

void close_file(File f) { ::close(static_cast<int>(f.handle)); }

}  // namespace pvt::platform
