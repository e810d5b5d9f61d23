// A session of 10 feeds with 9,999 independent equilibrium conditions each:
// the deck must hold every card, and the peak resident memory of pvtdeck must
// be about that of a session of 1 feed with 1 condition, since no card waits
// for later values.
//
//   big_session <pvtdeck> <scratch folder>
//
// A child's peak resident memory starts from what it shared with this process
// when it was forked, so this process holds no deck or answers in memory
// (both are streamed), and a run of /bin/true first shows that floor.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

namespace {

int failures = 0;

void fail(const std::string& what) {
  std::cerr << "FAIL: " << what << "\n";
  ++failures;
}

std::string right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Each feed: one standard component, one stream, and `conditions`
// conditions; condition i of feed f is IPROCS (i-1)%6+1 at i psig and
// 10f + 0.25 F, values whose cards are plain to write down.
struct Shape {
  int feeds;
  int conditions;
};

void write_answers(const std::string& path, const std::string& deck_name, Shape shape) {
  std::ofstream in(path, std::ios::binary);
  in << "\n\n1\n" << deck_name << "\n" << shape.feeds << "\n";
  for (int f = 1; f <= shape.feeds; ++f) {
    in << "1\n0\n0\n0\n1\nFEED " << f << "\n1\nS\n1.0\n1.0\n" << shape.conditions << "\n";
    for (int i = 1; i <= shape.conditions; ++i) in << (i - 1) % 6 + 1 << "\n" << i << ".0\n" << 10 * f << ".25\n";
  }
  in << "4\n";
}

// The cards the session must write, one at a time, without line ends.
void for_each_card(Shape shape, const std::function<void(const std::string&)>& card) {
  for (int f = 1; f <= shape.feeds; ++f) {
    card("   1   0   0" + right(std::to_string(shape.feeds), 4) + "   0   0   2");
    card("   1");
    card(left("FEED " + std::to_string(f), 64));
    card("   1");
    card(left("S", 64));
    card("   1.00000");
    card("   1.00000");
    card(right(std::to_string(shape.conditions), 4));
    for (int i = 1; i <= shape.conditions; ++i) {
      card(right(std::to_string(i) + ".00000", 10) + right(std::to_string(10 * f) + ".25000", 10) +
           right(std::to_string((i - 1) % 6 + 1), 5));
    }
  }
}

// Compares the deck with the expected cards; reports the first difference.
void check_deck(const std::string& path, Shape shape) {
  std::ifstream deck(path, std::ios::binary);
  long expected = 0;
  bool differs = false;
  std::string line;
  for_each_card(shape, [&](const std::string& card) {
    ++expected;
    if (differs) return;
    if (!std::getline(deck, line)) line = "(end of file)";
    if (line != card + "\r") {
      fail(path + " line " + std::to_string(expected) + ": \"" + line + "\", expected \"" + card + "\"");
      differs = true;
    }
  });
  if (!differs && std::getline(deck, line)) fail(path + " has more than " + std::to_string(expected) + " lines");
}

// Runs pvtdeck in `folder` with `answers` on standard input and the screen
// thrown away; returns its exit status, or -1 when it did not exit.
int run(const std::string& program, const std::string& folder, const std::string& answers = "/dev/null") {
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int in = open(answers.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || chdir(folder.c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Peak resident memory in kilobytes, of this process or of the largest of
// the children waited for so far.
long peak_kb(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: big_session <pvtdeck> <scratch folder>\n";
    return 2;
  }
  const std::string program = argv[1];
  const std::string folder = argv[2];
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    std::perror(folder.c_str());
    return 2;
  }
  const Shape small{1, 1};
  const Shape big{10, 9999};
  write_answers(folder + "/small.answers", "SMALL.DAT", small);
  write_answers(folder + "/big.answers", "BIG.DAT", big);

  // RUSAGE_CHILDREN keeps the largest peak of all children, so each figure
  // grows only when its run needed more than the runs before it.
  const long floor_kb = run("/bin/true", folder) == 0 ? peak_kb(RUSAGE_CHILDREN) : 0;
  int status = run(program, folder, folder + "/small.answers");
  if (status != 0) fail("the small session ended with status " + std::to_string(status));
  const long small_kb = peak_kb(RUSAGE_CHILDREN);
  status = run(program, folder, folder + "/big.answers");
  if (status != 0) fail("the big session ended with status " + std::to_string(status));
  const long big_kb = peak_kb(RUSAGE_CHILDREN);

  check_deck(folder + "/SMALL.DAT", small);
  check_deck(folder + "/BIG.DAT", big);

  std::cout << "peak resident memory of pvtdeck: " << small_kb << " kB for 1 condition, " << big_kb
            << " kB for 10 x 9,999 conditions (a forked /bin/true: " << floor_kb << " kB)\n";
  if (big_kb - small_kb > 2048) fail("memory grew by " + std::to_string(big_kb - small_kb) + " kB");
  // Were the floor not below the small session's peak, the figures would not be pvtdeck's.
  if (floor_kb >= small_kb) fail("the memory of a forked child hides pvtdeck's");
  return failures == 0 ? 0 : 1;
}
