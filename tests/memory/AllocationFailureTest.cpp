// Every allocation of a small run of each program, made to fail in turn, each in a forked child,
// either alone or with every allocation after it (memory exhausted): the run must end with exit
// status 1 and one line on standard error, never with a signal; where no refusal threw (the
// non-throwing forms get null), the run must answer as if nothing had failed.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "FailingNew.h"
#include "ProgramEntries.h"

namespace {

using failingnew::Counters;

struct Program {
  const char* name;
  int (*entry)(int, char**);
  std::vector<std::string> arguments;
};

const std::string Model = OZM_EXAMPLE_MODEL;

const Program Programs[] = {
    {"lanechart",
     lanechart_main,
     {"lanechart", "-m", "Wall", "-T", "s.switch_on,l.light,l.return,s.return", Model}},
    {"stepahead",
     stepahead_main,
     {"stepahead", "-m", "Switch", "-T", "Switch.switch_on,Switch.return", Model}},
    {"stepundo",
     stepundo_main,
     {"stepundo", "-m", "Wall", "-T", "s.switch_on,l.light,l.return,s.return,s.switch_off", Model}},
};

/// The points of each program are split over this many tests, which CTest runs side by side.
constexpr long Shards = 8;

/// Every DefaultStride-th point is run, a prime, so that no period of the programs' allocations is
/// skipped whole: a fork costs some milliseconds here, and all of the three programs' 44,000
/// points take several minutes of each of four cores (under AddressSanitizer far longer).
/// OZM_ALLOCATION_STRIDE=1 runs every point.
#if defined(__SANITIZE_ADDRESS__)
constexpr long DefaultStride = 101;
#else
constexpr long DefaultStride = 7;
#endif

long stride() {
  const char* chosen = std::getenv("OZM_ALLOCATION_STRIDE");
  return chosen != nullptr && std::atol(chosen) > 0 ? std::atol(chosen) : DefaultStride;
}

struct Outcome {
  int status = -1;  // the exit status; -1 after a signal
  int signal = 0;
  std::string out;
  std::string err;
  Counters counters;
};

/// A page shared with the forked children, where each leaves its counters.
Counters& sharedCounters() {
  static void* page =
      mmap(nullptr, sizeof(Counters), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  return *static_cast<Counters*>(page);
}

/// The child's whole life: the program's work with the failure armed, then out, never back into
/// the test framework. An exception that escapes the work aborts, as it would escape main.
[[noreturn]] void runChild(const Program& program, int out, int err) {
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  std::vector<std::string> arguments = program.arguments;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int status = -1;
  failingnew::arm(&sharedCounters());
  try {
    status = program.entry(static_cast<int>(arguments.size()), argv.data());
  } catch (...) {
    std::terminate();
  }
  failingnew::arm(nullptr);
  std::cout.flush();
  std::fflush(nullptr);
  _exit(status);
}

/// Reads both pipes to their end, whichever has data first, so that a child that writes much to
/// one of them never blocks on it.
void drain(int out, int err, Outcome& outcome) {
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* texts[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
        continue;
      }
      close(fds[i].fd);
      fds[i].fd = -1;
      --open;
    }
  }
}

/// One run of the program in a child whose allocation `failAt` fails (0: none fails), and with
/// `exhausted` every one after it.
Outcome runFailingAt(const Program& program, long failAt, bool exhausted) {
  sharedCounters() = Counters{};
  sharedCounters().failAt = failAt;
  sharedCounters().exhausted = exhausted;
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) ADD_FAILURE() << "no pipe";
  std::cout.flush();
  std::fflush(nullptr);  // else the child would inherit and write the test's pending output
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    close(err[0]);
    runChild(program, out[1], err[1]);
  }
  close(out[1]);
  close(err[1]);
  Outcome outcome;
  drain(out[0], err[0], outcome);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  outcome.counters = sharedCounters();
  return outcome;
}

/// What is wrong with a run whose one allocation failed; empty when nothing is.
std::string faultOf(const Outcome& outcome, const Outcome& clean) {
  if (outcome.signal != 0) {
    return "signal " + std::to_string(outcome.signal) + ", stderr: " + outcome.err;
  }
  if (outcome.counters.thrown > 0) {
    if (outcome.status != 1) return "exit status " + std::to_string(outcome.status);
    const auto lines = std::count(outcome.err.begin(), outcome.err.end(), '\n');
    if (lines != 1 || outcome.err.back() != '\n') return "stderr: " + outcome.err;
    return std::string();
  }
  if (outcome.status != clean.status || outcome.out != clean.out || outcome.err != clean.err) {
    return "a refused non-throwing allocation changed the answer; stderr: " + outcome.err;
  }
  return std::string();
}

using Point = std::tuple<int, bool, long>;  // program, exhausted, shard

class AllocationFailure : public ::testing::TestWithParam<Point> {};

TEST_P(AllocationFailure, EndsWithStatusOneAndOneLineOrAnswersInFull) {
  const auto [programIndex, exhausted, shard] = GetParam();
  const Program& program = Programs[programIndex];
  const Outcome clean = runFailingAt(program, 0, false);
  ASSERT_EQ(clean.status, 0) << clean.err;
  ASSERT_EQ(clean.err, "");
  ASSERT_NE(clean.out, "");

  std::vector<std::string> faults;
  long points = 0;
  long threw = 0;
  const long step = stride();
  for (long k = 1 + shard * step; k <= clean.counters.allocations; k += Shards * step) {
    const Outcome outcome = runFailingAt(program, k, exhausted);
    ++points;
    if (outcome.counters.thrown > 0) ++threw;
    const std::string fault = faultOf(outcome, clean);
    if (fault.empty()) continue;
    faults.push_back("allocation " + std::to_string(k) + ": " + fault);
  }
  std::cout << program.name << (exhausted ? ", exhausted" : ", one refused") << ", shard " << shard
            << ": " << points << " of " << clean.counters.allocations << " allocation points, "
            << threw << " threw, " << faults.size() << " faults" << std::endl;
  std::string listed;
  for (std::size_t i = 0; i < faults.size() && i < 10; ++i) listed += faults[i] + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n" << listed;
}

std::string shardName(const ::testing::TestParamInfo<Point>& info) {
  const auto [programIndex, exhausted, shard] = info.param;
  return std::string(Programs[programIndex].name) + (exhausted ? "_exhausted" : "_one") + "_shard" +
         std::to_string(shard);
}

INSTANTIATE_TEST_SUITE_P(Programs, AllocationFailure,
                         ::testing::Combine(::testing::Values(0, 1, 2), ::testing::Bool(),
                                            ::testing::Range(0L, Shards)),
                         shardName);

}  // namespace
