// pvtdeck_bench PVTDECK [KIND...]: runs pvtdeck on generated answers files of
// 10^3 to 10^6 conditions, standard output to /dev/null, and prints a table
// of wall time, reply lines per second, deck bytes per second and peak
// resident memory (best of three runs).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "answers.h"

namespace {

struct Run {
  double seconds = 0;
  long max_rss_kib = 0;
  long long deck_bytes = 0;
  bool ok = false;
};

Run run_once(const std::string& program, const std::string& dir, const std::string& answers) {
  Run r;
  const std::string deck = dir + "/BENCH.DAT";
  unlink(deck.c_str());
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(answers.c_str(), O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.max_rss_kib = usage.ru_maxrss;
  struct stat st {};
  if (stat(deck.c_str(), &st) == 0) r.deck_bytes = st.st_size;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: pvtdeck_bench PVTDECK [equilibrium|depletion|wide ...]\n";
    return 2;
  }
  char* resolved = realpath(argv[1], nullptr);  // the runs start in a scratch folder
  if (resolved == nullptr) {
    std::cerr << "pvtdeck_bench: cannot find " << argv[1] << "\n";
    return 2;
  }
  const std::string program = resolved;
  std::free(resolved);
  std::vector<std::string> kinds;
  for (int i = 2; i < argc; ++i) kinds.push_back(argv[i]);
  if (kinds.empty()) kinds = {"equilibrium", "depletion", "wide"};

  char templ[] = "/tmp/pvtdeck-bench-XXXXXX";
  if (mkdtemp(templ) == nullptr) return 1;
  const std::string dir = templ;
  const std::string answers = dir + "/answers";

  // The cost of starting and ending a session, measured on one that exits at
  // the first menu, so that the cost per line can be compared across sizes.
  {
    std::ofstream out(answers, std::ios::binary);
    out << "\n\n4\n";
  }
  double start_up = 0;
  for (int rep = 0; rep < 5; ++rep) {
    Run r = run_once(program, dir, answers);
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
        Run r = run_once(program, dir, answers);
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
