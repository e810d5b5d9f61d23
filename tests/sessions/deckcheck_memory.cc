// deckcheck on a deck of 100 feeds with 9,999 independent equilibrium
// conditions each (27 MB): the listing and the answers must both succeed,
// and deckcheck's peak resident memory must stay within 8 MiB of its peak
// on a deck of one condition, since it reads a deck card by card.
//
//   deckcheck_memory <deckcheck> <scratch folder>
//
// A child's peak resident memory starts from what it shared with this
// process when it was forked, so this process writes the decks card by
// card and holds none of them; a run of /bin/true first shows that floor.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "child.h"

using namespace pvt::reliability;

namespace {

std::string right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Feeds of one standard component and one stream; condition i of feed f is
// IPROCS (i-1)%6+1 at i psig and 10f + 0.25 F, as pvtdeck writes them.
void write_deck(const std::string& path, int feeds, int conditions) {
  std::ofstream deck(path, std::ios::binary);
  auto card = [&](const std::string& c) { deck << c << "\r\n"; };
  for (int f = 1; f <= feeds; ++f) {
    card("   1   0   0" + right(std::to_string(feeds), 4) + "   0   0   2");
    card("   1");
    card(left("FEED " + std::to_string(f), 64));
    card("   1");
    card(left("S", 64));
    card("   1.00000");
    card("   1.00000");
    card(right(std::to_string(conditions), 4));
    for (int i = 1; i <= conditions; ++i)
      card(right(std::to_string(i) + ".00000", 10) + right(std::to_string(10 * f) + ".25000", 10) +
           right(std::to_string((i - 1) % 6 + 1), 5));
  }
}

// Runs deckcheck on `deck` (or with --answers and the deck on standard
// input), its output thrown away; returns its wait status.
int run(const std::string& program, const std::string& option, const std::string& deck) {
  const int in = open_or_die(option.empty() ? "/dev/null" : deck, O_RDONLY);
  const int out = open_or_die("/dev/null", O_WRONLY);
  const std::vector<std::string> argv{program, option.empty() ? deck : option};
  const pid_t pid = spawn(argv, ".", ChildStreams{in, out, kClosed});
  close(in);
  close(out);
  return wait_for(pid);
}

// The largest peak resident memory, in kilobytes, of the children waited
// for so far.
long peak_kb() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: deckcheck_memory <deckcheck> <scratch folder>\n";
    return 2;
  }
  const std::string program = argv[1];
  const std::string folder = argv[2];
  if (mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    std::perror(folder.c_str());
    return 2;
  }
  const std::string small = folder + "/SMALL.DAT";
  const std::string big = folder + "/BIG.DAT";
  write_deck(small, 1, 1);
  write_deck(big, 100, 9999);

  wait_for(spawn({"/bin/true"}, ".", ChildStreams{}));
  const long floor_kb = peak_kb();

  // RUSAGE_CHILDREN keeps the largest peak of all children, so each figure
  // grows only when its run needed more than the runs before it.
  for (const char* option : {"", "--answers"}) {
    const int status = run(program, option, small);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      fail(std::string("deckcheck ") + option + " on the small deck: " + describe_status(status));
  }
  const long small_kb = peak_kb();
  for (const char* option : {"", "--answers"}) {
    const int status = run(program, option, big);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      fail(std::string("deckcheck ") + option + " on the big deck: " + describe_status(status));
  }
  const long big_kb = peak_kb();
  std::remove(big.c_str());

  std::cout << "peak resident memory of deckcheck: " << small_kb << " kB for 1 condition, " << big_kb
            << " kB for 100 x 9,999 conditions (a forked /bin/true: " << floor_kb << " kB)\n";
  if (big_kb - small_kb > 8192) fail("memory grew by " + std::to_string(big_kb - small_kb) + " kB");
  if (floor_kb >= small_kb) fail("the memory of a forked child hides deckcheck's");
  return failures();
}
