#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

void init() {
  fill_closed_standard_streams();
  // A closed screen must not kill the program (cards would be lost), and a
  // file-size limit must come back as an error we can report.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool is_terminal(Stream s) { return isatty(static_cast<int>(s)) == 1; }

void write_all(Stream s, std::string_view bytes) {
  const int fd = static_cast<int>(s);
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the screen is gone: drop the text
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

long read_in(char* buf, std::size_t n) {
  for (;;) {
    ssize_t got = ::read(0, buf, n);
    if (got >= 0) return static_cast<long>(got);
    if (errno == EINTR) continue;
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
    case ENAMETOOLONG:
      return ErrorCode::kFileNotFound;
    case EEXIST:
      return ErrorCode::kFileExists;
    case EMFILE:
    case ENFILE:
      return ErrorCode::kTooManyFiles;
    default:  // access denied, and every reason the table does not name
      return ErrorCode::kAccessDenied;
  }
}

ErrorCode write_reason(int err) {
  switch (err) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return ErrorCode::kNoSpace;
    default:
      return ErrorCode::kReadOnly;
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
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return write_reason(errno);
    if (n == 0) return ErrorCode::kNoSpace;
    if (static_cast<std::size_t>(n) < bytes.size()) return ErrorCode::kNoSpace;  // a short write is a full device
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ErrorCode::kNone;
}

void close_file(File f) { ::close(static_cast<int>(f.handle)); }

}  // namespace pvt::platform
