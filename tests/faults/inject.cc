// A library preloaded into pvtdeck (LD_PRELOAD) that fails one chosen
// system call: the k-th open, read, write, close or fsync/fdatasync of one
// class of descriptors, with an error number or a short count. It counts
// every call of every class, so a clean run tells how many there are.
//
//   PVTDECK_FAULT=CLASS:CALL:K:KIND  the call to fail (none: count only)
//       CLASS deck (opened under PVTDECK_FAULT_DECK), stdin, screen (1 and
//             2), folder (the folders pvtdeck opens to sync the name of a
//             deck it created: those opened before its first replies
//             file), replies (the files pvtdeck makes with mkostemps for
//             its replies, and the folders it opens after that to sync
//             their names)
//       CALL  open (mkostemps too) read write close fsync
//       KIND  EIO ENOSPC EDQUOT EFBIG EINTR EAGAIN, short (half the bytes),
//             short+ENOSPC (half, then ENOSPC for the rest); an error
//             followed by + fails the k-th call and every later one
//   PVTDECK_FAULT_DECK=NAME   the deck's name as pvtdeck opens it
//   PVTDECK_FAULT_PIECE=N     reads of standard input take at most N bytes
//   PVTDECK_FAULT_LOG=PATH    gets "CLASS CALL COUNT" lines at exit,
//                             "fired" when the fault was injected, "read N
//                             shown S" for each read of standard input (N
//                             bytes read, S bytes written to standard
//                             output before it), and
//                             "synced PATH" for each deck, folder or
//                             replies file that a sync put on the disk
#include <dlfcn.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Class { kDeck, kStdin, kScreen, kFolder, kReplies, kClasses, kNoClass = -1 };
enum Call { kOpen, kRead, kWrite, kClose, kSync, kCalls };
const char* const kClassNames[] = {"deck", "stdin", "screen", "folder", "replies"};
const char* const kCallNames[] = {"open", "read", "write", "close", "fsync"};
constexpr int kMaxFd = 4096;

struct Real {
  int (*open)(const char*, int, ...);
  int (*mkostemps)(char*, int, int);
  ssize_t (*read)(int, void*, size_t);
  ssize_t (*write)(int, const void*, size_t);
  int (*close)(int);
  int (*fsync)(int);
  int (*fdatasync)(int);
};

template <class F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

Real& real() {
  static Real r = [] {
    Real x;
    x.open = next<int (*)(const char*, int, ...)>("open");
    x.mkostemps = next<int (*)(char*, int, int)>("mkostemps");
    x.read = next<ssize_t (*)(int, void*, size_t)>("read");
    x.write = next<ssize_t (*)(int, const void*, size_t)>("write");
    x.close = next<int (*)(int)>("close");
    x.fsync = next<int (*)(int)>("fsync");
    x.fdatasync = next<int (*)(int)>("fdatasync");
    return x;
  }();
  return r;
}

struct Plan {
  int cls = kNoClass;
  int call = -1;
  long k = 0;
  int error = 0;            // the errno to give, 0 for a short count
  bool short_then = false;  // short, and the next call of the kind fails with `error`
  bool from_k_on = false;   // the k-th call fails and every later one
  const char* deck = nullptr;
  long piece = 0;
  const char* log = nullptr;
};

long g_counts[kClasses][kCalls];
int g_class[kMaxFd];          // 1 + the class of a descriptor pvtdeck opened, 0 for none
bool g_fail_next = false;     // the second half of short+ENOSPC
bool g_replies_made = false;  // pvtdeck has begun a replies file
long g_shown = 0;             // bytes written to standard output

int lookup(const char* const* names, int n, const char* s, std::size_t len) {
  for (int i = 0; i < n; ++i)
    if (std::strlen(names[i]) == len && std::strncmp(names[i], s, len) == 0) return i;
  return -1;
}

int error_named(const char* s, std::size_t len) {
  static const struct {
    const char* name;
    int value;
  } kErrors[] = {{"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},
                 {"EFBIG", EFBIG}, {"EINTR", EINTR},   {"EAGAIN", EAGAIN}};
  for (const auto& e : kErrors)
    if (std::strlen(e.name) == len && std::strncmp(e.name, s, len) == 0) return e.value;
  std::fprintf(stderr, "inject: unknown fault kind %s\n", s);
  std::abort();
}

const Plan& plan() {
  static Plan p = [] {
    Plan x;
    x.deck = std::getenv("PVTDECK_FAULT_DECK");
    x.log = std::getenv("PVTDECK_FAULT_LOG");
    if (const char* piece = std::getenv("PVTDECK_FAULT_PIECE")) x.piece = std::atol(piece);
    const char* f = std::getenv("PVTDECK_FAULT");
    if (f == nullptr || *f == '\0') return x;
    const char* c1 = std::strchr(f, ':');
    const char* c2 = c1 ? std::strchr(c1 + 1, ':') : nullptr;
    const char* c3 = c2 ? std::strchr(c2 + 1, ':') : nullptr;
    if (c3 == nullptr) {
      std::fprintf(stderr, "inject: PVTDECK_FAULT is not CLASS:CALL:K:KIND\n");
      std::abort();
    }
    x.cls = lookup(kClassNames, kClasses, f, static_cast<std::size_t>(c1 - f));
    x.call = lookup(kCallNames, kCalls, c1 + 1, static_cast<std::size_t>(c2 - c1 - 1));
    x.k = std::atol(c2 + 1);
    const char* kind = c3 + 1;
    std::size_t len = std::strlen(kind);
    if (std::strcmp(kind, "short") == 0) {
    } else if (std::strcmp(kind, "short+ENOSPC") == 0) {
      x.short_then = true;
      x.error = ENOSPC;
    } else {
      x.from_k_on = len > 0 && kind[len - 1] == '+';
      x.error = error_named(kind, x.from_k_on ? len - 1 : len);
    }
    if (x.cls < 0 || x.call < 0 || x.k < 1) {
      std::fprintf(stderr, "inject: bad PVTDECK_FAULT %s\n", f);
      std::abort();
    }
    return x;
  }();
  return p;
}

void note(const char* text) {
  if (plan().log == nullptr) return;
  int fd = real().open(plan().log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  real().write(fd, text, std::strlen(text));
  real().close(fd);
}

int class_of(int fd) {
  if (fd == 0) return kStdin;
  if (fd == 1 || fd == 2) return kScreen;
  if (fd >= 0 && fd < kMaxFd && g_class[fd] != 0) return g_class[fd] - 1;
  return kNoClass;
}

void mark(int fd, int cls) {
  if (fd >= 0 && fd < kMaxFd) g_class[fd] = cls + 1;
}

// Counts the call; true when it is to fail.
bool chosen(int cls, int call) {
  if (cls == kNoClass) return false;
  const long n = ++g_counts[cls][call];
  const Plan& p = plan();
  return p.cls == cls && p.call == call && (p.from_k_on ? n >= p.k : n == p.k);
}

int fail(int error) {
  note("fired\n");
  errno = error;
  return -1;
}

__attribute__((destructor)) void write_counts() {
  char line[96];
  for (int c = 0; c < kClasses; ++c)
    for (int k = 0; k < kCalls; ++k) {
      std::snprintf(line, sizeof line, "%s %s %ld\n", kClassNames[c], kCallNames[k], g_counts[c][k]);
      note(line);
    }
}

template <class Io>
ssize_t transfer(int cls, int call, size_t n, Io io) {
  if (g_fail_next && cls == plan().cls && call == plan().call) {
    g_fail_next = false;
    return fail(plan().error);
  }
  if (!chosen(cls, call)) return io(n);
  const Plan& p = plan();
  if (p.error != 0 && !p.short_then) return fail(p.error);
  if (n / 2 == 0) return io(n);  // one byte cannot come short: not injected
  note("fired\n");
  g_fail_next = p.short_then;
  return io(n / 2);
}

// "synced PATH" for a file or folder put on the disk.
void note_synced(int fd) {
  char link[64];
  char path[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return;
  path[n] = '\0';
  char line[4200];
  std::snprintf(line, sizeof line, "synced %s\n", path);
  note(line);
}

int sync_with(int fd, int (*real_sync)(int)) {
  const int cls = class_of(fd);
  if (chosen(cls, kSync)) return fail(plan().error);
  const int r = real_sync(fd);
  if (r == 0 && cls != kNoClass) note_synced(fd);
  return r;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list ap;
    va_start(ap, flags);
    mode = static_cast<mode_t>(va_arg(ap, int));
    va_end(ap);
  }
  const bool deck = plan().deck != nullptr && std::strcmp(path, plan().deck) == 0;
  const int folder = g_replies_made ? kReplies : kFolder;
  const int cls = deck ? kDeck : (flags & O_DIRECTORY) != 0 ? folder : kNoClass;
  if (chosen(cls, kOpen)) return fail(plan().error);
  const int fd = real().open(path, flags, mode);
  if (cls != kNoClass) mark(fd, cls);
  return fd;
}

// The same call under its large-file name.
int open64(const char* path, int flags, ...) __attribute__((alias("open")));

int mkostemps(char* templ, int suffixlen, int flags) {
  const char* base = std::strrchr(templ, '/');
  const bool replies = std::strncmp(base != nullptr ? base + 1 : templ, "pvtdeck", 7) == 0;
  g_replies_made = g_replies_made || replies;
  if (replies && chosen(kReplies, kOpen)) return fail(plan().error);
  const int fd = real().mkostemps(templ, suffixlen, flags);
  if (replies) mark(fd, kReplies);
  return fd;
}

ssize_t read(int fd, void* buf, size_t n) {
  const int cls = class_of(fd);
  if (cls == kStdin && plan().piece > 0 && n > static_cast<size_t>(plan().piece))
    n = static_cast<size_t>(plan().piece);
  const ssize_t got = transfer(cls, kRead, n, [&](size_t m) { return real().read(fd, buf, m); });
  if (cls == kStdin && got >= 0) {
    char line[64];
    std::snprintf(line, sizeof line, "read %zd shown %ld\n", got, g_shown);
    note(line);
  }
  return got;
}

ssize_t write(int fd, const void* buf, size_t n) {
  const ssize_t put = transfer(class_of(fd), kWrite, n, [&](size_t m) { return real().write(fd, buf, m); });
  if (fd == 1 && put > 0) g_shown += put;
  return put;
}

// The descriptor is released whatever close says, as on Linux.
int close(int fd) {
  const int cls = class_of(fd);
  if (fd >= 0 && fd < kMaxFd) g_class[fd] = 0;
  const bool fails = chosen(cls, kClose);
  const int r = real().close(fd);
  return fails ? fail(plan().error) : r;
}

int fsync(int fd) { return sync_with(fd, real().fsync); }
int fdatasync(int fd) { return sync_with(fd, real().fdatasync); }

}  // extern "C"
