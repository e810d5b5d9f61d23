// Input cut short at every line: runs pvtdeck on the first k lines of an
// answers file, for every k, and checks that each run ends with the end of
// file report and exit status 1 and that every deck it leaves is the
// beginning of the complete run's deck, cut at a card boundary, never
// shorter than for fewer lines. For a scripted session the model also says
// exactly how many records must be there.
//
//   cut_input_test PROGRAM --session NAME
//   cut_input_test PROGRAM --answers FILE [--args FILE] [--expect K:RECORDS]...
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "child.h"
#include "session_model.h"

using namespace pvt::reliability;

namespace {

// Byte offsets just past each line of `answers`; a last line without LF counts.
std::vector<std::size_t> line_ends(const std::string& answers) {
  std::vector<std::size_t> ends;
  for (std::size_t p = answers.find('\n'); p != std::string::npos; p = answers.find('\n', p + 1))
    ends.push_back(p + 1);
  if (!answers.empty() && answers.back() != '\n') ends.push_back(answers.size());
  return ends;
}

std::vector<std::string> read_args(const std::string& path) {
  std::vector<std::string> args;
  std::string text = read_file(path);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(
        stderr,
        "usage: cut_input_test PROGRAM (--session NAME | --answers FILE [--args FILE]) [--expect K:RECORDS]...\n");
    return 2;
  }
  std::vector<std::string> command = {absolute(argv[1])};
  std::string answers;
  std::string label;
  Script script("");
  bool modelled = false;
  std::map<long, long> expected;  // k -> records of the deck
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    const std::string val = argv[i + 1];
    if (opt == "--session") {
      if (!named_session(val, &script)) {
        std::fprintf(stderr, "unknown session %s\n", val.c_str());
        return 2;
      }
      answers = script.answers();
      modelled = true;
      label = val;
    } else if (opt == "--answers") {
      answers = read_file(val);
      label = val;
    } else if (opt == "--args") {
      for (std::string& a : read_args(val)) command.push_back(std::move(a));
    } else if (opt == "--expect") {
      expected[std::strtol(val.c_str(), nullptr, 10)] = std::strtol(val.c_str() + val.find(':') + 1, nullptr, 10);
    } else {
      std::fprintf(stderr, "unknown option %s\n", opt.c_str());
      return 2;
    }
  }

  const std::string scratch = make_temp_dir("cut");
  const std::vector<std::size_t> ends = line_ends(answers);
  const long n = static_cast<long>(ends.size());

  const RunResult full = run_session(command, scratch, answers);
  if (!WIFEXITED(full.status) || WEXITSTATUS(full.status) != 0)
    fail(label + ": the complete input gives " + describe_status(full.status) + ", expected exit status 0");
  if (full.files.empty()) fail(label + ": the complete input leaves no deck");
  if (modelled) {
    auto it = full.files.find(script.deck_name());
    const long lines = it == full.files.end() ? -1 : count_card_lines(it->second);
    if (lines != script.total_records())
      fail(label + ": the complete deck " + script.deck_name() + " has " + std::to_string(lines) +
           " records, the model " + std::to_string(script.total_records()));
  }

  std::map<std::string, std::size_t> previous;  // deck length at k - 1
  for (long k = 0; k < n; ++k) {
    const std::string at = label + ", first " + std::to_string(k) + " lines: ";
    const RunResult r =
        run_session(command, scratch, answers.substr(0, k == 0 ? 0 : ends[static_cast<std::size_t>(k - 1)]));
    if (!WIFEXITED(r.status) || WEXITSTATUS(r.status) != 1)
      fail(at + describe_status(r.status) + ", expected exit status 1");
    if (r.err != kEndOfFileReport) fail(at + "standard error is not the end of file report: " + r.err);
    for (const auto& [name, bytes] : r.files) {
      if (full.files.count(name) == 0) fail(at + "file " + name + " is not left by the complete run");
    }
    for (const auto& [name, whole] : full.files) {
      auto it = r.files.find(name);
      const std::string bytes = it == r.files.end() ? std::string() : it->second;
      if (whole.compare(0, bytes.size(), bytes) != 0 || bytes.size() > whole.size()) {
        fail(at + name + " is not the beginning of the complete deck");
        continue;
      }
      const long lines = count_card_lines(bytes);
      if (lines < 0) fail(at + name + " ends inside a card");
      if (bytes.size() < previous[name]) fail(at + name + " is shorter than with one line less");
      previous[name] = bytes.size();
      if (modelled && name == script.deck_name() && lines != script.records_after(k))
        fail(at + name + " has " + std::to_string(lines) + " records, expected " +
             std::to_string(script.records_after(k)));
      if (auto e = expected.find(k); e != expected.end() && lines != e->second)
        fail(at + name + " has " + std::to_string(lines) + " records, expected " + std::to_string(e->second));
    }
  }
  remove_dir(scratch + "/run");
  remove_dir(scratch);
  std::printf("%s: %ld cuts checked\n", label.c_str(), n);
  return failures();
}
