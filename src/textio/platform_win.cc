#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "textio/platform.h"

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

void write_all(Stream s, std::string_view bytes) {
  HANDLE h = std_handle(s);
  if (!usable(h)) return;
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > 0x10000 ? 0x10000 : static_cast<DWORD>(bytes.size());
    DWORD n = 0;
    if (!WriteFile(h, bytes.data(), chunk, &n, nullptr) || n == 0) return;  // the screen is gone: drop the text
    bytes.remove_prefix(n);
  }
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

ErrorCode write_reason(DWORD err) {
  switch (err) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ErrorCode::kNoSpace;
    default: return ErrorCode::kReadOnly;
  }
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
      return ErrorCode::kNone;
    }
    err = GetLastError();
  }
  return open_reason(err);
}

ErrorCode truncate_file(File f, std::uint64_t length) {
  HANDLE h = handle_of(f);
  // A name the system resolves to a device (AUX, COM2, ...) has no length to cut.
  if (GetFileType(h) != FILE_TYPE_DISK) return ErrorCode::kNone;
  LARGE_INTEGER at;
  at.QuadPart = static_cast<LONGLONG>(length);
  if (!SetFilePointerEx(h, at, nullptr, FILE_BEGIN) || !SetEndOfFile(h)) return ErrorCode::kReadOnly;
  return ErrorCode::kNone;
}

ErrorCode write_file(File f, std::string_view bytes) {
  HANDLE h = handle_of(f);
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x10000 ? 0x10000 : static_cast<DWORD>(bytes.size());
    DWORD n = 0;
    if (!WriteFile(h, bytes.data(), chunk, &n, nullptr)) return write_reason(GetLastError());
    if (n < chunk) return ErrorCode::kNoSpace;  // a short write is a full device
    bytes.remove_prefix(n);
  }
  return ErrorCode::kNone;
}

void close_file(File f) { CloseHandle(handle_of(f)); }

}  // namespace pvt::platform
