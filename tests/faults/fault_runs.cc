#include "fault_runs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "child.h"

extern char** environ;

namespace pvt::faults {

namespace {

using reliability::clear_dir;
using reliability::read_dir;
using reliability::read_file;
using reliability::write_file;

constexpr unsigned kAlarm = 30;  // seconds: a run that takes longer hangs, and ends by SIGALRM

[[noreturn]] void die(const char* what) {
  std::perror(what);
  std::exit(2);
}

std::string read_or_empty(const std::string& path) {
  return access(path.c_str(), F_OK) == 0 ? read_file(path) : std::string();
}

std::vector<std::string> environment(const std::string& inject, const std::string& deck, const Job& job,
                                     const std::string& dir) {
  std::vector<std::string> vars;
  std::string asan = "ASAN_OPTIONS=";
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0)
      asan = std::string(*e) + ":";
    else if (std::strncmp(*e, "PVTDECK_FAULT", 13) != 0 && std::strncmp(*e, "LD_PRELOAD=", 11) != 0 &&
             std::strncmp(*e, "TMPDIR=", 7) != 0)
      vars.emplace_back(*e);
  }
  // The sanitizers' runtime, linked into their build of pvtdeck, then comes
  // after the library, which it accepts when told to.
  vars.push_back(asan + "verify_asan_link_order=0");
  vars.push_back("TMPDIR=" + dir + "/tmp");
  if (job.preload) {
    vars.push_back("LD_PRELOAD=" + inject);
    vars.push_back("PVTDECK_FAULT=" + job.fault);
    vars.push_back("PVTDECK_FAULT_DECK=" + deck);
    vars.push_back("PVTDECK_FAULT_PIECE=" + std::to_string(kPiece));
    vars.push_back("PVTDECK_FAULT_LOG=" + dir + "/.log");
  }
  return vars;
}

// In the child: pvtdeck itself, its standard input `in`.
[[noreturn]] void exec_program(const std::string& program, std::vector<std::string>& vars, int in) {
  const int out = open(".out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(".err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) _exit(126);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  std::vector<char*> envp;
  for (std::string& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  alarm(kAlarm);  // kept across exec
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  execve(argv[0], argv, envp.data());
  _exit(127);
}

// In the child: pvtdeck on a pseudo-terminal, `typed` typed at it as fast as
// it takes it (its echo read and dropped); ends as pvtdeck ends.
[[noreturn]] void exec_on_terminal(const std::string& program, std::vector<std::string>& vars,
                                   const std::string& typed) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(126);
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0) _exit(126);
  const pid_t pid = fork();
  if (pid < 0) _exit(126);
  if (pid == 0) {
    close(master);
    exec_program(program, vars, slave);
  }
  close(slave);  // the master reads EIO once pvtdeck has gone
  std::size_t sent = 0;
  char buf[4096];
  for (;;) {
    pollfd p{master, static_cast<short>(POLLIN | (sent < typed.size() ? POLLOUT : 0)), 0};
    if (poll(&p, 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if ((p.revents & POLLOUT) != 0) {
      const ssize_t n = write(master, typed.data() + sent, std::min<std::size_t>(typed.size() - sent, 256));
      if (n > 0) sent += static_cast<std::size_t>(n);
    }
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0 && read(master, buf, sizeof buf) <= 0) break;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
}

pid_t start(const std::string& program, const std::string& inject, const std::string& deck, const Job& job,
            const std::string& dir, const std::optional<std::string>& deck_before) {
  clear_dir(dir);
  clear_dir(dir + "/tmp");
  write_file(dir + "/.in", job.input);
  if (deck_before) write_file(dir + "/" + deck, *deck_before);
  std::vector<std::string> vars = environment(inject, deck, job, dir);
  const pid_t pid = fork();
  if (pid < 0) die("fork");
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    if (job.terminal) exec_on_terminal(program, vars, job.input);
    exec_program(program, vars, open(".in", O_RDONLY));
  }
  return pid;
}

Outcome collect(const std::string& deck, const std::string& dir, int status) {
  Outcome o;
  o.status = status;
  o.out = read_or_empty(dir + "/.out");
  o.err = read_or_empty(dir + "/.err");
  o.log = read_or_empty(dir + "/.log");
  o.files = read_dir(dir);
  for (const char* own : {".in", ".out", ".err", ".log"}) o.files.erase(own);
  if (auto it = o.files.find(deck); it != o.files.end()) {
    o.deck = it->second;
    o.files.erase(it);
  }
  o.temp_files = read_dir(dir + "/tmp");
  o.folder = dir;  // a slot of the scratch folder, which is named as the system names it
  return o;
}

}  // namespace

Runner::Runner(std::string program, std::string inject, int parallel)
    : program_(std::move(program)),
      inject_(std::move(inject)),
      // As the system names it, as the library sees the files in it.
      scratch_(reliability::absolute(reliability::make_temp_dir("faults"))),
      parallel_(parallel) {
  for (int i = 0; i < parallel_; ++i) {
    const std::string slot = scratch_ + "/slot" + std::to_string(i);
    mkdir(slot.c_str(), 0755);
    mkdir((slot + "/tmp").c_str(), 0755);
  }
}

Runner::~Runner() {
  for (int i = 0; i < parallel_; ++i) {
    const std::string slot = scratch_ + "/slot" + std::to_string(i);
    reliability::remove_dir(slot + "/tmp");
    reliability::remove_dir(slot);
  }
  reliability::remove_dir(scratch_);
}

std::vector<Outcome> Runner::run(const std::string& deck, const std::vector<Job>& jobs,
                                 const std::optional<std::string>& deck_before) const {
  std::vector<Outcome> outcomes(jobs.size());
  std::map<pid_t, std::pair<std::size_t, int>> running;  // pid: job, slot
  std::vector<int> free_slots;
  for (int i = parallel_ - 1; i >= 0; --i) free_slots.push_back(i);
  std::size_t next = 0;
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && !free_slots.empty()) {
      const int slot = free_slots.back();
      free_slots.pop_back();
      const std::string dir = scratch_ + "/slot" + std::to_string(slot);
      running[start(program_, inject_, deck, jobs[next], dir, deck_before)] = {next, slot};
      ++next;
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      die("waitpid");
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    const auto [job, slot] = it->second;
    running.erase(it);
    outcomes[job] = collect(deck, scratch_ + "/slot" + std::to_string(slot), status);
    free_slots.push_back(slot);
  }
  return outcomes;
}

std::map<std::string, long> counts(const std::string& log) {
  std::map<std::string, long> c;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string cls, call;
    long n = 0;
    if (words >> cls >> call >> n && line.rfind("read ", 0) != 0 && line.rfind("synced ", 0) != 0)
      c[cls + ":" + call] = n;
  }
  return c;
}

std::vector<long> reads(const std::string& log) {
  std::vector<long> r;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("read ", 0) == 0) r.push_back(std::atol(line.c_str() + 5));
  return r;
}

std::vector<std::string> synced(const std::string& log) {
  std::vector<std::string> s;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("synced ", 0) == 0) s.push_back(line.substr(7));
  return s;
}

}  // namespace pvt::faults
