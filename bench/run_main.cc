// pvtdeck_bench PVTDECK [KIND...]: runs pvtdeck on generated answers files of
// 10^3 to 10^6 conditions, standard output to /dev/null, and prints a table
// of wall time, reply lines per second, deck bytes per second and peak
// resident memory (best of three runs).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "answers.h"
#include "timed_run.h"

namespace {

struct Run {
  double seconds = 0;
  long max_rss_kib = 0;
  long long deck_bytes = 0;
  bool ok = false;
};

// A session in the current folder (the scratch folder), its deck BENCH.DAT.
Run run_once(const std::string& program, const std::string& answers) {
  unlink("BENCH.DAT");
  const pvt::bench::TimedRun t = pvt::bench::timed_run({program}, answers, "/dev/null");
  Run r;
  r.seconds = t.seconds;
  r.max_rss_kib = t.max_rss_kib;
  struct stat st {};
  if (stat("BENCH.DAT", &st) == 0) r.deck_bytes = st.st_size;
  r.ok = t.status == 0;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: pvtdeck_bench PVTDECK [equilibrium|depletion|wide ...]\n";
    return 2;
  }
  const std::string program = pvt::bench::absolute_or_exit(argv[1], "pvtdeck_bench");
  std::vector<std::string> kinds;
  for (int i = 2; i < argc; ++i) kinds.push_back(argv[i]);
  if (kinds.empty()) kinds = {"equilibrium", "depletion", "wide"};

  char templ[] = "/tmp/pvtdeck-bench-XXXXXX";
  if (mkdtemp(templ) == nullptr) return 1;
  const std::string dir = templ;
  const std::string answers = dir + "/answers";
  if (chdir(dir.c_str()) != 0) return 1;

  // The cost of starting and ending a session, measured on one that exits at
  // the first menu, so that the cost per line can be compared across sizes.
  {
    std::ofstream out(answers, std::ios::binary);
    out << "\n\n4\n";
  }
  double start_up = 0;
  for (int rep = 0; rep < 5; ++rep) {
    Run r = run_once(program, answers);
    if (rep == 0 || r.seconds < start_up) start_up = r.seconds;
  }
  std::printf("start-up and exit of an empty session: %.2f ms\n\n", start_up * 1e3);

  std::printf(
      "| kind | size | reply lines | wall (s) | reply lines/s | ns per line, less start-up | deck bytes | deck bytes/s | peak RSS (KiB) |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  int failures = 0;
  for (const std::string& name : kinds) {
    pvt::bench::Kind kind;
    if (!pvt::bench::parse_kind(name, &kind)) {
      std::cerr << "unknown kind " << name << "\n";
      return 2;
    }
    for (long long size = 1000; size <= 1000000; size *= 10) {
      pvt::bench::Counts counts;
      {
        std::ofstream out(answers, std::ios::binary);
        counts = pvt::bench::write_answers(out, kind, size, "BENCH.DAT");
      }
      Run best;
      for (int rep = 0; rep < 3; ++rep) {
        Run r = run_once(program, answers);
        if (!r.ok) ++failures;
        if (rep == 0 || r.seconds < best.seconds) best = r;
      }
      const double lines = static_cast<double>(counts.lines);
      std::printf("| %s | %lld | %lld | %.4f | %.0f | %.0f | %lld | %.0f | %ld |\n", name.c_str(), size,
                  static_cast<long long>(counts.lines), best.seconds, lines / best.seconds,
                  (best.seconds - start_up) / lines * 1e9, best.deck_bytes, best.deck_bytes / best.seconds,
                  best.max_rss_kib);
      std::fflush(stdout);
    }
  }
  unlink(answers.c_str());
  unlink((dir + "/BENCH.DAT").c_str());
  rmdir(dir.c_str());
  if (failures) std::fprintf(stderr, "%d runs did not end with exit status 0\n", failures);
  return failures ? 1 : 0;
}
