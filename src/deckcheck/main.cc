// deckcheck: reads a pvtdeck deck back, lists and checks it, or writes the
// answers that make pvtdeck write it again.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "deckcheck/answers.h"
#include "deckcheck/checks.h"
#include "deckcheck/lines.h"
#include "deckcheck/listing.h"
#include "deckcheck/reading.h"
#include "textio/platform.h"

#ifndef DECKCHECK_VERSION
#define DECKCHECK_VERSION "unknown"
#endif

namespace {

using namespace pvt::deckcheck;

constexpr std::string_view kUsage =
    "Usage: deckcheck [FILE]\n"
    "       deckcheck --answers [--name NAME] [FILE]\n"
    "Reads a pvtdeck input deck back (FILE, or standard input when FILE is - or\n"
    "absent and standard input is not a terminal).\n"
    "\n"
    "Without options it prints an annotated listing: one row per card with its\n"
    "line number, its kind and its named values, each followed by what was found\n"
    "on it. Errors also go to standard error as FILE:LINE:COLUMN: error: ...\n"
    "Exit status: 0 clean, 1 warnings only, 2 errors.\n"
    "\n"
    "  --answers    print the answers file that makes pvtdeck write the deck again\n"
    "               (exit status 0: byte for byte; 1: with the cards listed on\n"
    "               standard error written differently; 2: not possible, and why)\n"
    "  --name NAME  the file name reply in the answers (default: FILE's own name,\n"
    "               DECK.DAT for standard input)\n"
    "  -h, --help   show this help\n"
    "  --version    show the version\n"
    "\n"
    "An argument that starts with - is an option; after -- every argument is a\n"
    "file name (deckcheck -- -DECK.DAT).\n";

int usage_error(const std::string& message) {
  std::cerr << "deckcheck: " << message << "\nTry 'deckcheck --help'.\n";
  return 2;
}

// Standard input, read as raw bytes (on Windows too, where its C stream
// would drop the CR of every CR LF).
class StdinSource : public ByteSource {
 public:
  long read(char* buf, std::size_t size) override {
    const long n = pvt::platform::read_in(buf, size);
    return n < 0 ? -1 : n;
  }
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(std::FILE* f) : f_(f) {}
  ~FileSource() override { std::fclose(f_); }
  long read(char* buf, std::size_t size) override {
    const std::size_t n = std::fread(buf, 1, size, f_);
    if (n == 0 && std::ferror(f_) != 0) {
      error_ = errno;
      return -1;
    }
    return static_cast<long>(n);
  }
  int error() const { return error_; }

 private:
  std::FILE* f_;
  int error_ = 0;
};

// Text kept until the end of a reading: in memory up to a bound, then in a
// temporary file, so that answers of any length take bounded memory.
class Spool {
 public:
  ~Spool() {
    if (file_ != nullptr) std::fclose(file_);
  }
  void add(std::string_view text) {
    mem_ += text;
    if (mem_.size() < kBound) return;
    if (file_ == nullptr) file_ = std::tmpfile();
    if (file_ == nullptr) return;  // no temporary file: it stays in memory
    std::fwrite(mem_.data(), 1, mem_.size(), file_);
    mem_.clear();
  }
  void copy_to(std::ostream& out) {
    if (file_ != nullptr) {
      std::rewind(file_);
      char buf[65536];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) out.write(buf, static_cast<std::streamsize>(n));
    }
    out << mem_;
  }
  bool empty() const { return file_ == nullptr && mem_.empty(); }

 private:
  static constexpr std::size_t kBound = 1 << 20;
  std::string mem_;
  std::FILE* file_ = nullptr;
};

// The errors, located, on standard error as the reading finds them.
class LocatedErrors : public DeckOutput {
 public:
  explicit LocatedErrors(std::string_view file) : file_(file) {}
  void card(const Card&, std::span<const Diagnostic> found) override { print(found); }
  void end(std::span<const Diagnostic> found, const Summary&) override { print(found); }

 private:
  void print(std::span<const Diagnostic> found) {
    for (const Diagnostic& d : found)
      if (d.severity == Severity::kError) print_located(std::cerr, file_, d);
  }
  std::string file_;
};

class AnswersToStreams : public AnswersSink {
 public:
  explicit AnswersToStreams(std::string_view file) : file_(file) {}
  void reply(std::string_view line) override {
    text_.add(line);
    text_.add("\n");
  }
  void refused(const Diagnostic& why) override {
    if (why.line > 0)
      print_located(std::cerr, file_, why);
    else
      std::cerr << "deckcheck: " << why.message << '\n';
  }
  void differs(const Diagnostic& note) override {
    differences_.add(file_ + ':' + std::to_string(note.line) + ':' + std::to_string(note.column) + ": " +
                     std::string(severity_name(note.severity)) + ": " + note.message + '\n');
  }

  Spool& text() { return text_; }
  Spool& differences() { return differences_; }

 private:
  std::string file_;
  Spool text_;
  Spool differences_;
};

std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  bool want_answers = false;
  std::string name;
  bool have_name = false;
  std::string path("-");  // standard input
  bool have_path = false;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      std::cout << kUsage;
      return 0;
    } else if (options && arg == "--version") {
      std::cout << "deckcheck " DECKCHECK_VERSION "\n";
      return 0;
    } else if (options && arg == "--answers") {
      want_answers = true;
    } else if (options && (arg == "--name" || arg.rfind("--name=", 0) == 0)) {
      if (arg == "--name") {
        if (++i == argc) return usage_error("--name needs a file name");
        name = argv[i];
      } else {
        name = arg.substr(7);
      }
      have_name = true;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      return usage_error("unknown option '" + arg + "'");
    } else if (have_path) {
      return usage_error("one deck at a time ('" + path + "' and '" + arg + "')");
    } else {
      path = arg;
      have_path = true;
    }
  }
  if (have_name && !want_answers) return usage_error("--name goes with --answers");
  if (!have_path && pvt::platform::is_terminal(pvt::platform::Stream::kIn)) {
    // Nothing to read but the keyboard: say how to use it instead of waiting.
    std::cerr << kUsage;
    return 2;
  }
  const std::string shown = path == "-" ? "<stdin>" : path;
  if (!have_name) name = path == "-" ? "DECK.DAT" : base_name(path);

  std::unique_ptr<ByteSource> source;
  FileSource* file = nullptr;
  if (path == "-") {
    source = std::make_unique<StdinSource>();
  } else {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
      std::cerr << "deckcheck: cannot open '" << path << "': " << std::strerror(errno) << '\n';
      return 2;
    }
    source = std::make_unique<FileSource>(f);
    file = static_cast<FileSource*>(source.get());
  }
  LineSource lines(*source);
  auto read_failed = [&] {
    if (!lines.failed()) return false;
    if (file == nullptr)
      std::cerr << "deckcheck: cannot read standard input\n";
    else
      std::cerr << "deckcheck: cannot read '" << path << "': " << std::strerror(file->error()) << '\n';
    return true;
  };
  lines.line(0);  // a file that cannot be read at all gets no listing
  if (read_failed()) return 2;

  std::ios::sync_with_stdio(false);
  const std::vector<std::unique_ptr<CardCheck>> owned = standard_checks();
  std::vector<CardCheck*> checks;
  for (const auto& c : owned) checks.push_back(c.get());

  if (want_answers) {
    AnswersToStreams sink(shown);
    AnswersWriter writer(name, sink);
    DeckOutput* outputs[] = {&writer};
    read_deck(lines, checks, outputs);
    if (read_failed()) return 2;
    if (writer.refused()) {
      std::cerr << "deckcheck: " << shown << ": no answers can make pvtdeck write this deck again\n";
      return 2;
    }
    sink.text().copy_to(std::cout);
    std::cout.flush();
    if (!sink.differences().empty()) {
      sink.differences().copy_to(std::cerr);
      std::cerr << "deckcheck: " << shown << ": pvtdeck writes the same values from these answers, but not the same bytes\n";
      return 1;
    }
    return std::cout.good() ? 0 : 2;
  }

  Listing listing(std::cout, shown);
  LocatedErrors errors(shown);
  DeckOutput* outputs[] = {&listing, &errors};
  const Summary summary = read_deck(lines, checks, outputs);
  std::cout.flush();
  if (read_failed()) return 2;
  return summary.status();
}
