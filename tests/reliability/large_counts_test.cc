// Large counts: a session of 100 feeds of 1,000 components with 500
// fractions, one of them with 1,000 streams, others with 9,999 conditions,
// depletion levels and flashes, must write every card, and its peak
// resident memory must stay that of a small session.
//
//   large_counts_test PROGRAM [--no-memory-check]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "child.h"
#include "session_model.h"

using namespace pvt::reliability;

namespace {

// Extra peak memory the large session may take over the small one. The
// large one reads 1.4 million lines and writes some 14 MB of cards; a
// program that kept any of that would pass this bound many times over.
constexpr long kAllowanceKiB = 1024;

struct Measured {
  int status = 0;
  long peak_kib = 0;
  std::string deck;
};

// Measure mode: runs pvtdeck once and prints its wait status and peak
// resident memory. It runs as a fresh small process because a child's peak
// counts the memory of the process it was forked from, up to its exec, and
// the test itself holds the large answers.
int measure(const char* program, const char* input, const char* dir) {
  int in = open_or_die(input, O_RDONLY);
  int out = open_or_die("/dev/null", O_WRONLY);
  pid_t pid = spawn({program}, dir, ChildStreams{in, out, out});
  close(in);
  close(out);
  const int status = wait_for(pid);
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  std::printf("%d %ld\n", status, usage.ru_maxrss);
  return 0;
}

Measured run_measured(const std::string& self, const std::string& program, const std::string& scratch,
                      const Script& script) {
  const std::string dir = scratch + "/run";
  clear_dir(dir);
  write_file(scratch + "/input", script.answers());
  int out = open_or_die(scratch + "/measured", O_WRONLY | O_CREAT | O_TRUNC);
  pid_t pid = spawn({self, "--measure", program, scratch + "/input", dir}, scratch, ChildStreams{kClosed, out, 2});
  close(out);
  Measured m;
  const int status = wait_for(pid);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(read_file(scratch + "/measured").c_str(), "%d %ld", &m.status, &m.peak_kib) != 2) {
    std::fprintf(stderr, "the measuring process failed: %s\n", describe_status(status).c_str());
    std::exit(2);
  }
  m.deck = read_file(dir + "/" + script.deck_name());
  clear_dir(dir);
  return m;
}

std::string first_line(const std::string& deck) { return deck.substr(0, deck.find("\r\n")); }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--measure") return measure(argv[2], argv[3], argv[4]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: large_counts_test PROGRAM [--no-memory-check]\n");
    return 2;
  }
  const std::string self = absolute("/proc/self/exe");
  const std::string program = absolute(argv[1]);
  const bool memory_check = !(argc > 2 && std::string(argv[2]) == "--no-memory-check");
  const std::string scratch = make_temp_dir("large");
  mkdir((scratch + "/run").c_str(), 0755);

  Script small("");
  Script large("");
  named_session("small", &small);
  named_session("large", &large);

  const Measured s = run_measured(self, program, scratch, small);
  const Measured l = run_measured(self, program, scratch, large);
  for (const auto& [m, script, name] : {std::tuple{&s, &small, "small"}, std::tuple{&l, &large, "large"}}) {
    if (!WIFEXITED(m->status) || WEXITSTATUS(m->status) != 0)
      fail(std::string(name) + " session: " + describe_status(m->status) + ", expected exit status 0");
    if (count_card_lines(m->deck) != script->total_records())
      fail(std::string(name) + " session: the deck has " + std::to_string(count_card_lines(m->deck)) +
           " records, expected " + std::to_string(script->total_records()));
  }
  // MIX 1000, MHYP 500, NOUT 0, NFEED 100, ICORR 1, IPR 0, ISHORT 2 in I4 fields.
  if (first_line(l.deck) != "1000 500   0 100   1   0   2")
    fail("large session: the first feed header card is '" + first_line(l.deck) + "'");
  std::printf("large session: %lld reply lines, %zu deck bytes, %lld records\n",
              static_cast<long long>(large.lines()), l.deck.size(), static_cast<long long>(large.total_records()));
  std::printf("peak resident memory: small session %ld KiB, large session %ld KiB\n", s.peak_kib, l.peak_kib);
  if (!memory_check) {
    std::printf("peak memory not compared (sanitizer build)\n");
  } else if (l.peak_kib - s.peak_kib > kAllowanceKiB) {
    fail("the large session's peak memory exceeds the small one's by " + std::to_string(l.peak_kib - s.peak_kib) +
         " KiB, more than " + std::to_string(kAllowanceKiB));
  }
  remove_dir(scratch + "/run");
  remove_dir(scratch);
  return failures();
}
