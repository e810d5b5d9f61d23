// Running pvtdeck many times over, each run with the inject library
// preloaded and one fault chosen, several at a time, each in a folder of
// its own: standard input from a file or typed at a pseudo-terminal,
// standard output and standard error to files.
#ifndef PVTDECK_TESTS_FAULTS_FAULT_RUNS_H_
#define PVTDECK_TESTS_FAULTS_FAULT_RUNS_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pvt::faults {

// Bytes a read of standard input takes at most, so that a session makes
// many reads.
constexpr int kPiece = 32;

struct Job {
  std::string fault;      // CLASS:CALL:K:KIND (inject.cc), empty for none
  std::string input;      // standard input, or what is typed
  bool preload = true;    // with the inject library
  bool terminal = false;  // typed at a pseudo-terminal
};

struct Outcome {
  int status = 0;  // the wait status
  std::string out, err;
  std::optional<std::string> deck;                // nullopt: no such file
  std::map<std::string, std::string> files;       // the run folder's other files
  std::map<std::string, std::string> temp_files;  // the files of its temporary folder ($TMPDIR)
  std::string folder;                             // the run folder, as the system names it
  std::string log;                                // the inject library's notes
  bool fired() const { return log.find("fired\n") != std::string::npos; }
};

class Runner {
 public:
  Runner(std::string program, std::string inject, int parallel);
  ~Runner();

  // Runs every job, the deck named `deck`; the outcomes in the jobs' order.
  // With `deck_before`, each run begins with the deck holding those bytes.
  std::vector<Outcome> run(const std::string& deck, const std::vector<Job>& jobs,
                           const std::optional<std::string>& deck_before = std::nullopt) const;

 private:
  std::string program_, inject_, scratch_;
  int parallel_;
};

// The calls the library counted: "CLASS:CALL" -> count.
std::map<std::string, long> counts(const std::string& log);
// The bytes each read of standard input took, in order.
std::vector<long> reads(const std::string& log);
// The paths that syncs of replies files and folders put on the disk, in order.
std::vector<std::string> synced(const std::string& log);

}  // namespace pvt::faults

#endif  // PVTDECK_TESTS_FAULTS_FAULT_RUNS_H_
