// deckcheck: reads a pvtdeck deck back, lists and checks it, or writes the
// answers that make pvtdeck write it again.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "deckcheck/analysis.h"
#include "deckcheck/answers.h"
#include "deckcheck/html_report.h"
#include "deckcheck/json_listing.h"
#include "deckcheck/listing.h"
#include "textio/platform.h"

#ifndef DECKCHECK_VERSION
#define DECKCHECK_VERSION "unknown"
#endif

namespace {

using namespace pvt::deckcheck;

constexpr std::string_view kUsage =
    "Usage: deckcheck [FILE]\n"
    "       deckcheck --json [FILE]\n"
    "       deckcheck --html PAGE [FILE]\n"
    "       deckcheck --answers [--explain] [--name NAME] [FILE]\n"
    "Reads a pvtdeck input deck back (FILE, or standard input when FILE is - or\n"
    "absent).\n"
    "\n"
    "Without options it prints an annotated listing: one row per card with its\n"
    "line number, its kind and its named values, each followed by what was found\n"
    "on it. Errors also go to standard error as FILE:LINE:COLUMN: error: ...\n"
    "Exit status: 0 clean, 1 warnings only, 2 errors.\n"
    "\n"
    "  --json       print the listing as one JSON document (same exit status)\n"
    "  --html PAGE  write the listing, the diagnostics and charts of each feed as\n"
    "               one self-contained HTML page to PAGE (- for standard output)\n"
    "  --answers    print the answers file that makes pvtdeck write the deck again\n"
    "               (exit status 0: byte for byte; 1: with the cards listed on\n"
    "               standard error written differently; 2: not possible, and why)\n"
    "  --explain    with --answers: show beside each reply the question it answers\n"
    "               (the answers file itself is printed without it)\n"
    "  --name NAME  the file name reply in the answers (default: FILE's own name,\n"
    "               DECK.DAT for standard input)\n"
    "  --help       show this help\n"
    "  --version    show the version\n";

int usage_error(const std::string& message) {
  std::cerr << "deckcheck: " << message << "\nTry 'deckcheck --help'.\n";
  return 2;
}

// The whole file, or false with the reason in `why`. Standard input is
// read as raw bytes (on Windows too, where its C stream would drop the CR
// of every CR LF).
bool read_all(const std::string& path, std::string* bytes, std::string* why) {
  char buf[65536];
  if (path == "-") {
    for (;;) {
      const long n = pvt::platform::read_in(buf, sizeof buf);
      if (n == 0) return true;
      if (n < 0) {
        *why = "cannot read standard input";
        return false;
      }
      bytes->append(buf, static_cast<std::size_t>(n));
    }
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    *why = "cannot open '" + path + "': " + std::strerror(errno);
    return false;
  }
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  const bool failed = std::ferror(f) != 0;
  const int err = errno;
  std::fclose(f);
  if (failed) {
    *why = "cannot read '" + path + "': " + std::strerror(err);
    return false;
  }
  return true;
}

std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int answers(const Analysis& a, const std::string& shown, const std::string& name, bool explain) {
  const Answers out = write_answers(a, name);
  if (!out.refused.empty()) {
    for (const Diagnostic& d : out.refused) {
      if (d.line > 0)
        print_located(std::cerr, shown, d);
      else
        std::cerr << "deckcheck: " << d.message << '\n';
    }
    std::cerr << "deckcheck: " << shown << ": no answers can make pvtdeck write this deck again\n";
    return 2;
  }
  std::cout << (explain ? explained(out) : out.text);
  std::cout.flush();
  for (const Diagnostic& d : out.differences) print_located(std::cerr, shown, d);
  if (!out.differences.empty()) {
    std::cerr << "deckcheck: " << shown
              << ": pvtdeck writes the same values from these answers, but not the same bytes\n";
    return 1;
  }
  return std::cout.good() ? 0 : 2;
}

// Whether writing the page would replace the deck being read.
bool page_is_deck(const std::string& page, const std::string& deck) {
  if (page == "-" || deck == "-") return false;
  std::error_code ec;
  return std::filesystem::equivalent(page, deck, ec) && !ec;
}

// The page goes to a file (or standard output), standard output gets
// nothing else; errors are located on standard error as for the listing.
int html(const Analysis& a, const std::string& shown, const std::string& page) {
  std::ofstream file;
  if (page != "-") {
    file.open(page, std::ios::binary | std::ios::trunc);
    if (!file) {
      std::cerr << "deckcheck: cannot write '" << page << "': " << std::strerror(errno) << '\n';
      return 2;
    }
  }
  std::ostream& out = page == "-" ? std::cout : file;
  const bool spooled = write_html_report(out, shown, a);
  out.flush();
  for (const Diagnostic& d : a.diagnostics.sorted())
    if (d.severity == Severity::kError) print_located(std::cerr, shown, d);
  if (!spooled || !out.good()) {
    std::cerr << "deckcheck: the page " << (page == "-" ? std::string("on standard output") : "'" + page + "'")
              << " could not be written whole\n";
    return 2;
  }
  return check_status(a.diagnostics);
}

}  // namespace

int main(int argc, char** argv) {
  bool want_answers = false;
  bool want_json = false;
  bool explain = false;
  std::string html_page;
  bool want_html = false;
  std::string name;
  bool have_name = false;
  std::string path;
  bool have_path = false;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--help") {
      std::cout << kUsage;
      return 0;
    } else if (options && arg == "--version") {
      std::cout << "deckcheck " DECKCHECK_VERSION "\n";
      return 0;
    } else if (options && arg == "--answers") {
      want_answers = true;
    } else if (options && arg == "--explain") {
      explain = true;
    } else if (options && (arg == "--html" || arg.rfind("--html=", 0) == 0)) {
      if (arg == "--html") {
        if (++i == argc) return usage_error("--html needs the name of the page to write (- for standard output)");
        html_page = argv[i];
      } else {
        html_page = arg.substr(7);
      }
      if (html_page.empty())
        return usage_error("--html needs the name of the page to write (- for standard output)");
      want_html = true;
    } else if (options && arg == "--json") {
      want_json = true;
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
  if (explain && !want_answers) return usage_error("--explain goes with --answers");
  if (int(want_json) + int(want_answers) + int(want_html) > 1)
    return usage_error("--json, --html and --answers are three outputs: choose one");
  if (!have_path) path = "-";
  const std::string shown = path == "-" ? "<stdin>" : path;
  if (!have_name) name = path == "-" ? "DECK.DAT" : base_name(path);

  if (want_html && page_is_deck(html_page, path))
    return usage_error("--html " + html_page + " would write the page over the deck it reads");

  std::string bytes;
  std::string why;
  if (!read_all(path, &bytes, &why)) {
    std::cerr << "deckcheck: " << why << '\n';
    return 2;
  }
  Analysis a;
  analyse(std::move(bytes), a);
  if (want_answers) return answers(a, shown, name, explain);
  if (want_html) return html(a, shown, html_page);
  if (want_json) {
    const bool spooled = write_json_listing(std::cout, shown, a);
    std::cout.flush();
    for (const Diagnostic& d : a.diagnostics.sorted())
      if (d.severity == Severity::kError) print_located(std::cerr, shown, d);
    if (!spooled || !std::cout.good()) {
      std::cerr << "deckcheck: the JSON document could not be written whole\n";
      return 2;
    }
    return check_status(a.diagnostics);
  }

  print_listing(std::cout, shown, a);
  std::cout.flush();
  for (const Diagnostic& d : a.diagnostics.sorted())
    if (d.severity == Severity::kError) print_located(std::cerr, shown, d);
  return check_status(a.diagnostics);
}
