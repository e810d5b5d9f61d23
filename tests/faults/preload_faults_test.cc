// Every system call of a session failed in turn. A clean run of each session
// counts the opens, reads, writes, closes and syncs of the deck, of standard
// input and of the screen (the preloaded inject library); then, for every
// call index k of every call and every fault kind, pvtdeck runs again with
// the k-th call failed, and its exit status, standard error, deck bytes and
// (where nothing is lost) screen bytes must be exactly what the fault calls
// for:
//
//   retried or continued (EINTR, EAGAIN, a short count): status 0, the whole
//     deck, the same screen;
//   a deck write: F6422 WRITE (CLOSE for the last block, written at the
//     close), the deck cut at the block before;
//   the deck's sync or close: F6422 CLOSE, the whole deck on disk;
//   the deck's open: the open falls back to reading only, and the first card
//     gives F6421 WRITE, with the file left empty;
//   a read of standard input: F6500 READ(CON), and the deck of the same
//     session whose input ended at the same line;
//   a screen write: status 0 and the whole deck (the text is lost).
//
// Every deck must also be the whole deck or a prefix of it that ends at a
// card or at a block, and no run may end by a signal (a hang ends by the
// alarm).
//
//   preload_faults_test PVTDECK INJECT.so [--answers FILE DECK]... [--blocks]
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child.h"
#include "session_model.h"

extern char** environ;

using namespace pvt::reliability;

namespace {

constexpr std::size_t kBlock = 1024;
constexpr int kPiece = 32;       // bytes a read of standard input takes, for many reads
constexpr unsigned kAlarm = 30;  // seconds: a run that takes longer hangs

struct Session {
  std::string label;
  std::string answers;
  std::string deck;  // the deck's name as typed
};

// One pvtdeck run with its fault.
struct Job {
  std::string fault;  // CLASS:CALL:K:KIND, or empty for none
  std::string input;  // standard input
  bool preload = true;
};

struct Outcome {
  int status = 0;
  std::string out, err;
  std::optional<std::string> deck;  // nullopt: no file
  std::string log;                  // the inject library's notes
};

struct Env {
  std::string program, inject, scratch;
  int parallel = 8;
};

std::string read_or_empty(const std::string& path) {
  return access(path.c_str(), F_OK) == 0 ? read_file(path) : std::string();
}

// Starts one job in `dir`: standard input, output and error are files there.
pid_t start(const Env& env, const Session& s, const Job& job, const std::string& dir) {
  clear_dir(dir);
  write_file(dir + "/.in", job.input);
  std::vector<std::string> vars;
  std::string asan = "ASAN_OPTIONS=";
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
      asan = std::string(*e) + ":";
    else if (std::strncmp(*e, "PVTDECK_FAULT", 13) != 0 && std::strncmp(*e, "LD_PRELOAD=", 11) != 0)
      vars.emplace_back(*e);
  }
  // The sanitizers' runtime, linked into their build of pvtdeck, then comes
  // after the library, which it accepts when told to.
  vars.push_back(asan + "verify_asan_link_order=0");
  if (job.preload) {
    vars.push_back("LD_PRELOAD=" + env.inject);
    vars.push_back("PVTDECK_FAULT=" + job.fault);
    vars.push_back("PVTDECK_FAULT_DECK=" + s.deck);
    vars.push_back("PVTDECK_FAULT_PIECE=" + std::to_string(kPiece));
    vars.push_back("PVTDECK_FAULT_LOG=" + dir + "/.log");
  }
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int in = open(".in", O_RDONLY);
    const int out = open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    alarm(kAlarm);  // kept across exec: a hang ends by SIGALRM
    char* argv[] = {const_cast<char*>(env.program.c_str()), nullptr};
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  return pid;
}

Outcome collect(const Session& s, const std::string& dir, int status) {
  Outcome o;
  o.status = status;
  o.out = read_or_empty(dir + "/.out");
  o.err = read_or_empty(dir + "/.err");
  o.log = read_or_empty(dir + "/.log");
  if (access((dir + "/" + s.deck).c_str(), F_OK) == 0) o.deck = read_file(dir + "/" + s.deck);
  return o;
}

// Runs every job, `parallel` at a time, each in a folder of its own slot.
std::vector<Outcome> run_all(const Env& env, const Session& s, const std::vector<Job>& jobs) {
  std::vector<Outcome> outcomes(jobs.size());
  std::vector<std::string> slots;
  for (int i = 0; i < env.parallel; ++i) {
    slots.push_back(env.scratch + "/slot" + std::to_string(i));
    mkdir(slots.back().c_str(), 0755);
  }
  std::map<pid_t, std::pair<std::size_t, int>> running;  // pid: job, slot
  std::vector<int> free_slots;
  for (int i = env.parallel - 1; i >= 0; --i) free_slots.push_back(i);
  std::size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && !free_slots.empty()) {
      const int slot = free_slots.back();
      free_slots.pop_back();
      running[start(env, s, jobs[next], slots[slot])] = {next, slot};
      ++next;
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      std::perror("waitpid");
      std::exit(2);
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    const auto [job, slot] = it->second;
    running.erase(it);
    outcomes[job] = collect(s, slots[slot], status);
    free_slots.push_back(slot);
  }
  return outcomes;
}

std::map<std::string, long> counts(const std::string& log) {
  std::map<std::string, long> c;
  std::istringstream in(log);
  std::string cls, call;
  long n = 0;
  while (in >> cls) {
    if (cls == "fired") continue;
    in >> call >> n;
    c[cls + ":" + call] = n;
  }
  return c;
}

std::string report(const char* code, const char* statement, const std::string& unit, const char* message) {
  return std::string("\r\nrun-time error F") + code + ": " + statement + "(" + unit + ")\r\n- " + message + "\r\n";
}

// The session's input up to the last line end within its first `bytes`.
std::string whole_lines(const std::string& answers, std::size_t bytes) {
  if (bytes >= answers.size()) return answers;
  const std::size_t lf = answers.rfind('\n', bytes == 0 ? 0 : bytes - 1);
  return lf == std::string::npos || bytes == 0 ? std::string() : answers.substr(0, lf + 1);
}

struct Expected {
  int status = 0;
  std::string err;
  std::optional<std::string> deck;
  bool same_screen = false;
};

bool is_error_kind(const std::string& kind) { return kind != "EINTR" && kind != "EAGAIN" && kind != "short"; }

const std::vector<std::string>& kinds_of(const std::string& cls, const std::string& call) {
  static const std::vector<std::string> deck_write = {"EIO",   "ENOSPC", "EDQUOT", "EFBIG",
                                                      "EINTR", "EAGAIN", "short",  "short+ENOSPC"};
  static const std::vector<std::string> write = {"EIO", "ENOSPC", "EDQUOT", "EFBIG", "EINTR", "EAGAIN", "short"};
  static const std::vector<std::string> read = {"EIO", "EINTR", "EAGAIN", "short"};
  static const std::vector<std::string> sync_or_open = {"EIO", "ENOSPC", "EDQUOT", "EINTR"};
  static const std::vector<std::string> close = {"EIO", "EINTR"};
  static const std::vector<std::string> none;
  if (call == "write") return cls == "deck" ? deck_write : write;
  if (call == "read") return read;
  if (call == "open" || call == "fsync") return sync_or_open;
  if (call == "close") return close;
  return none;
}

bool deck_is_sound(const std::string& whole, const std::string& deck) {
  if (deck.size() > whole.size() || whole.compare(0, deck.size(), deck) != 0) return false;
  return deck.size() == whole.size() || deck.size() % kBlock == 0 ||
         (deck.size() >= 2 && deck.compare(deck.size() - 2, 2, "\r\n") == 0);
}

int check_session(const Env& env, const Session& s) {
  const int failures_before = failures();
  Job clean_job{"", s.answers, true};
  const Outcome clean = run_all(env, s, {clean_job})[0];
  if (clean.status != 0 || !clean.err.empty() || !clean.deck) {
    fail(s.label + ": the clean run failed: " + describe_status(clean.status) + " " + clean.err);
    return 1;
  }
  const std::string& whole = *clean.deck;
  if (s.label == "blocks" && whole.size() < 10 * kBlock) fail("the blocks session has fewer than ten blocks");
  const std::map<std::string, long> n = counts(clean.log);
  const long deck_writes = n.at("deck:write");
  if (deck_writes != static_cast<long>((whole.size() + kBlock - 1) / kBlock))
    fail(s.label + ": the deck was not written in blocks of 1024 bytes");

  std::vector<Job> jobs;
  std::vector<std::string> what;
  for (const auto& [key, count] : n) {
    const std::string cls = key.substr(0, key.find(':')), call = key.substr(key.find(':') + 1);
    for (const std::string& kind : kinds_of(cls, call))
      for (long k = 1; k <= count; ++k) {
        jobs.push_back(Job{cls + ":" + call + ":" + std::to_string(k) + ":" + kind, s.answers, true});
        what.push_back(key + " " + std::to_string(k) + " of " + std::to_string(count) + " " + kind);
      }
  }
  // The decks of the session with its input ended where a failed read of
  // standard input ends it.
  std::map<std::string, std::size_t> cut_index;
  std::vector<Job> cuts;
  for (long k = 1; k <= n.at("stdin:read"); ++k) {
    const std::string input = whole_lines(s.answers, static_cast<std::size_t>((k - 1) * kPiece));
    if (cut_index.emplace(input, cuts.size()).second) cuts.push_back(Job{"", input, false});
  }
  const std::vector<Outcome> cut_outcomes = run_all(env, s, cuts);
  const std::vector<Outcome> outcomes = run_all(env, s, jobs);

  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const Outcome& o = outcomes[i];
    const std::string& f = jobs[i].fault;
    const std::string cls = f.substr(0, f.find(':'));
    const std::string call = f.substr(cls.size() + 1, f.find(':', cls.size() + 1) - cls.size() - 1);
    const long k = std::atol(f.c_str() + cls.size() + call.size() + 2);
    const std::string kind = f.substr(f.rfind(':') + 1);
    const bool fired = o.log.find("fired") != std::string::npos;

    Expected e;
    e.deck = whole;
    e.same_screen = true;
    if (fired && is_error_kind(kind)) {
      e.same_screen = false;
      if (cls == "deck" && call == "write") {
        const bool at_close = k == deck_writes && whole.size() % kBlock != 0;
        e.status = 1;
        e.err = report("6422", at_close ? "CLOSE" : "WRITE", s.deck, "no space left on device");
        e.deck = whole.substr(0, static_cast<std::size_t>(k - 1) * kBlock);
      } else if (cls == "deck" && (call == "fsync" || call == "close")) {
        e.status = 1;
        e.err = report("6422", "CLOSE", s.deck, "no space left on device");
      } else if (cls == "deck" && call == "open") {
        e.status = 1;
        e.err = report("6421", "WRITE", s.deck, "file read-only or locked against writing");
        e.deck = "";
      } else if (cls == "stdin" && call == "read") {
        e.status = 1;
        e.err = report("6500", "READ", "CON", "file not open for reading or file locked");
        const std::string input = whole_lines(s.answers, static_cast<std::size_t>((k - 1) * kPiece));
        e.deck = cut_outcomes.at(cut_index.at(input)).deck;
      }
    }

    const std::string at = s.label + ": " + what[i] + ": ";
    if (!WIFEXITED(o.status)) {
      fail(at + describe_status(o.status));
      continue;
    }
    if (WEXITSTATUS(o.status) != e.status)
      fail(at + describe_status(o.status) + ", expected " + std::to_string(e.status));
    if (o.err != e.err) fail(at + "standard error differs: \"" + o.err + "\"");
    if (o.deck != e.deck) fail(at + "deck differs: " + std::to_string(o.deck ? o.deck->size() : 0) + " bytes");
    if (o.deck && !deck_is_sound(whole, *o.deck))
      fail(at + "the deck is no prefix that ends at a card or a block");
    if (e.same_screen && o.out != clean.out) fail(at + "the screen differs");
  }
  std::printf("%s: %zu-byte deck; %zu runs (", s.label.c_str(), whole.size(), jobs.size() + cuts.size() + 1);
  const char* sep = "";
  for (const auto& [key, count] : n)
    if (count > 0) {
      std::printf("%s%s %ld", sep, key.c_str(), count);
      sep = ", ";
    }
  std::printf(")%s\n", failures() != failures_before ? ": FAILED" : "");
  return 0;
}

// The session of more than ten blocks.
Session blocks_session() {
  Script s("");
  named_session("blocks", &s);
  return Session{"blocks", s.answers(), s.deck_name()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: preload_faults_test PVTDECK INJECT.so [--answers FILE DECK]... [--blocks]\n");
    return 2;
  }
  Env env;
  env.program = absolute(argv[1]);
  env.inject = absolute(argv[2]);
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  env.parallel = cores > 1 ? static_cast<int>(cores < 8 ? cores : 8) : 1;
  std::vector<Session> sessions;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--answers" && i + 2 < argc) {
      const std::string file = argv[i + 1];
      sessions.push_back(Session{file.substr(file.rfind('/') + 1), read_file(file), argv[i + 2]});
      i += 2;
    } else if (a == "--blocks") {
      sessions.push_back(blocks_session());
      if (sessions.back().answers.empty()) return 2;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", a.c_str());
      return 2;
    }
  }
  env.scratch = make_temp_dir("faults");
  for (const Session& s : sessions) check_session(env, s);
  for (int i = 0; i < env.parallel; ++i) remove_dir(env.scratch + "/slot" + std::to_string(i));
  remove_dir(env.scratch);
  return failures();
}
