#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "textio/platform.h"
#include "textio/write_loop.h"

namespace pvt::platform {

namespace {

HANDLE std_handle(Stream s) {
  switch (s) {
    case Stream::kIn: return GetStdHandle(STD_INPUT_HANDLE);
    case Stream::kOut: return GetStdHandle(STD_OUTPUT_HANDLE);
    case Stream::kErr: break;
  }
  return GetStdHandle(STD_ERROR_HANDLE);
}

bool usable(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

HANDLE handle_of(File f) { return reinterpret_cast<HANDLE>(f.handle); }

}  // namespace

void init() {
  // Every byte goes out as written: CR LF is already in the records and
  // must not gain a second CR, and input lines keep their own line ends.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // A name on a missing drive comes back as an error, never as a dialog box.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

// Ctrl-C and Ctrl-Break are left to the system here: no stop signal is
// caught, so read_in() never returns kStopped.
void end_if_stopped() {}

bool is_terminal(Stream s) {
  // Only a console has a console mode; NUL is a character device too but
  // no terminal.
  DWORD mode = 0;
  HANDLE h = std_handle(s);
  return usable(h) && GetConsoleMode(h, &mode) != 0;
}

namespace {

// One WriteFile call of at most 64 KiB, as the write loop sees it.
WriteCall write_call(HANDLE h, std::string_view bytes) {
  const DWORD chunk = bytes.size() > 0x10000 ? 0x10000 : static_cast<DWORD>(bytes.size());
  DWORD n = 0;
  if (!WriteFile(h, bytes.data(), chunk, &n, nullptr))
    return WriteCall{WriteCall::kFailed, 0, static_cast<int>(GetLastError())};
  return WriteCall{WriteCall::kWrote, n, 0};
}

}  // namespace

void write_all(Stream s, std::string_view bytes) {
  HANDLE h = std_handle(s);
  if (!usable(h)) return;
  // A screen that is gone drops the text.
  write_fully(
      bytes, [h](std::string_view rest) { return write_call(h, rest); }, [](bool) { return true; });
}

long read_in(char* buf, std::size_t n) {
  HANDLE h = std_handle(Stream::kIn);
  if (!usable(h)) return -1;
  DWORD want = n > 0x10000 ? 0x10000 : static_cast<DWORD>(n);
  DWORD got = 0;
  if (ReadFile(h, buf, want, &got, nullptr)) return static_cast<long>(got);
  switch (GetLastError()) {
    case ERROR_BROKEN_PIPE:  // the writer of a pipe has finished
    case ERROR_HANDLE_EOF: return 0;
    default: return -1;
  }
}

Device device_for_word(std::string_view word) {
  if (word == "CON" || word == "USER") return Device::kConsole;
  if (word == "ERR") return Device::kError;
  if (word == "NUL") return Device::kNull;
  if (word == "PRN" || word == "LPT1") return Device::kPrinter;
  if (word == "COM1" || word == "LINE") return Device::kAux;
  return Device::kFile;
}

const char* device_path(Device d) {
  switch (d) {
    case Device::kNull: return "NUL";
    case Device::kPrinter: return "PRN";
    case Device::kAux: return "COM1";
    default: return nullptr;
  }
}

namespace {

ErrorCode open_reason(DWORD err) {
  switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_NETPATH: return ErrorCode::kFileNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return ErrorCode::kFileExists;
    case ERROR_TOO_MANY_OPEN_FILES: return ErrorCode::kTooManyFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:  // another program holds the file
    case ERROR_LOCK_VIOLATION:
    default:  // and every reason the table does not name
      return ErrorCode::kAccessDenied;
  }
}

// The code for a write, flush or close that the system failed: a file that
// refuses writing, or one that did not store the bytes, whatever the reason.
ErrorCode write_reason(DWORD err) {
  switch (err) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_LOCK_VIOLATION:
    case ERROR_SHARING_VIOLATION: return ErrorCode::kReadOnly;
    default:  // a full disk, and every other reason
      return ErrorCode::kNoSpace;
  }
}

// Cuts off the `stored` bytes of a write that failed part way.
void take_back(HANDLE h, std::size_t stored) {
  LARGE_INTEGER back;
  back.QuadPart = -static_cast<LONGLONG>(stored);
  if (SetFilePointerEx(h, back, nullptr, FILE_CURRENT)) SetEndOfFile(h);
}

}  // namespace

ErrorCode open_file(const std::string& name, File* out) {
  const DWORD attributes = GetFileAttributesA(name.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ErrorCode::kAccessDenied;
  // An existing file is opened untouched; a missing one is created.
  const DWORD disposition = exists ? OPEN_EXISTING : OPEN_ALWAYS;
  DWORD err = ERROR_ACCESS_DENIED;
  for (DWORD access : {GENERIC_READ | GENERIC_WRITE, DWORD{GENERIC_READ}, DWORD{GENERIC_WRITE}}) {
    HANDLE h = CreateFileA(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      out->handle = reinterpret_cast<std::intptr_t>(h);
      // A name the system resolves to a device (AUX, COM2, ...) is no ordinary file.
      out->ordinary = GetFileType(h) == FILE_TYPE_DISK;
      return ErrorCode::kNone;
    }
    err = GetLastError();
  }
  return open_reason(err);
}

ErrorCode truncate_file(File f, std::uint64_t length) {
  HANDLE h = handle_of(f);
  if (!f.ordinary) return ErrorCode::kNone;  // a device has no length to cut
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(length);
  if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN) || !SetEndOfFile(h)) return ErrorCode::kReadOnly;
  return ErrorCode::kNone;
}

FileWrite write_file(File f, std::string_view bytes) {
  HANDLE h = handle_of(f);
  const WriteEnd end = write_fully(
      bytes, [h](std::string_view rest) { return write_call(h, rest); }, [](bool) { return true; });
  if (end.done()) return FileWrite{};
  if (f.ordinary && end.written > 0) take_back(h, end.written);
  return FileWrite{write_reason(static_cast<DWORD>(end.error)), false};
}

ErrorCode sync_file(File f) {
  if (!f.ordinary || FlushFileBuffers(handle_of(f))) return ErrorCode::kNone;
  return write_reason(GetLastError());
}

ErrorCode close_file(File f) {
  if (CloseHandle(handle_of(f))) return ErrorCode::kNone;
  return write_reason(GetLastError());
}

}  // namespace pvt::platform
