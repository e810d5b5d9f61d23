#include "fake_platform.h"

#include <cstdio>
#include <cstdlib>

#include "textio/platform.h"

namespace pvt {

namespace {

std::vector<fake::FileState> g_files;
std::string g_err;

constexpr std::size_t kFullAfter = 2048;

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

namespace fake {

void reset() {
  g_files.clear();
  g_err.clear();
}
const std::vector<FileState>& files() { return g_files; }
const std::string& standard_error() { return g_err; }

}  // namespace fake

namespace platform {

void init() {}
void end_if_stopped() {}
bool is_terminal(Stream) { return false; }
void write_all(Stream s, std::string_view bytes) {
  if (s == Stream::kErr) g_err.append(bytes);
}
long read_in(char*, std::size_t) { return 0; }

Device device_for_word(std::string_view word) {
  if (word == "CON" || word == "USER") return Device::kConsole;
  if (word == "ERR") return Device::kError;
  if (word == "NUL") return Device::kNull;
  return Device::kFile;
}

const char* device_path(Device d) { return d == Device::kNull ? "(null device)" : nullptr; }

ErrorCode open_file(const std::string& name, File* out) {
  if (name.find('*') != std::string::npos) return ErrorCode::kFileNotFound;
  std::size_t i = 0;
  while (i < g_files.size() && g_files[i].name != name) ++i;
  if (i == g_files.size()) g_files.push_back(fake::FileState{name, 0, "", false, false});
  g_files[i].open = true;
  out->handle = static_cast<std::intptr_t>(i);
  return ErrorCode::kNone;
}

ErrorCode truncate_file(File f, std::uint64_t length) {
  fake::FileState& s = g_files.at(static_cast<std::size_t>(f.handle));
  if (starts_with(s.name, "RO")) {
    s.failed = true;
    return ErrorCode::kReadOnly;
  }
  if (length < s.size) {
    s.size = static_cast<std::size_t>(length);
    if (s.size == 0) s.tail.clear();
  }
  return ErrorCode::kNone;
}

ErrorCode write_file(File f, std::string_view bytes) {
  fake::FileState& s = g_files.at(static_cast<std::size_t>(f.handle));
  if (!s.open) {
    std::fprintf(stderr, "fuzz check failed: a file was written after its close\n");
    std::abort();
  }
  if (starts_with(s.name, "FULL") && s.size + bytes.size() > kFullAfter) {
    s.failed = true;
    return ErrorCode::kNoSpace;
  }
  s.size += bytes.size();
  s.tail = (s.tail + std::string(bytes.substr(bytes.size() > 2 ? bytes.size() - 2 : 0)));
  if (s.tail.size() > 2) s.tail.erase(0, s.tail.size() - 2);
  return ErrorCode::kNone;
}

void close_file(File f) { g_files.at(static_cast<std::size_t>(f.handle)).open = false; }

}  // namespace platform

}  // namespace pvt
