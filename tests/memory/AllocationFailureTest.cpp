// Every allocation of a small run of each program, each run a process of its own, from the first
// of the process on, made to fail in turn, either alone or with every allocation after it (memory
// exhausted): the run must end with exit status 1 and "out of memory", having written at most the
// beginning of its complete answer, never with a signal; where no refusal threw (the non-throwing
// forms get null), the run must answer as if nothing had failed.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "FailingNew.h"

namespace {

using failingnew::Counters;

/// One run: the program's name first, then its arguments, and the exit status of its complete run.
struct Program {
  const char* name;
  std::vector<std::string> arguments;
  int status;
};

const std::string Model = OZM_EXAMPLE_MODEL;
const std::string Fixtures = OZM_MEMORY_FIXTURES;

// Beside the answers, the runs write a dump of states and a parser's error listing, which are
// composed in string streams before they are written.
const Program Programs[] = {
    {"lanechart",
     {"lanechart", "-m", "Wall", "-T", "s.switch_on,l.light,l.return,s.return", Model},
     0},
    {"lanechart_dump",
     {"lanechart", "-m", "Counter", "-d", "-T", "t.tick,t.return,t.tick,t.return",
      Fixtures + "/counter.ozm"},
     0},
    {"lanechart_listing", {"lanechart", "-m", "Broken", "-T", "x", Fixtures + "/broken.ozm"}, 1},
    {"stepahead", {"stepahead", "-m", "Switch", "-T", "Switch.switch_on,Switch.return", Model}, 0},
    {"stepundo",
     {"stepundo", "-m", "Wall", "-T", "s.switch_on,l.light,l.return,s.return,s.switch_off", Model},
     0},
};
constexpr int ProgramCount = sizeof Programs / sizeof Programs[0];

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

/// The file of the counters, shared with the started programs, which find it by its descriptor.
int countersDescriptor() {
  static const int descriptor = [] {
    const int made = memfd_create("counters", 0);
    if (made < 0 || ftruncate(made, sizeof(Counters)) != 0) ADD_FAILURE() << "no counters file";
    return made;
  }();
  return descriptor;
}

Counters& sharedCounters() {
  static void* page =
      mmap(nullptr, sizeof(Counters), PROT_READ | PROT_WRITE, MAP_SHARED, countersDescriptor(), 0);
  return *static_cast<Counters*>(page);
}

/// The child's whole life: the program started afresh with the failure armed from its first
/// allocation. Everything it needs is made before the fork.
[[noreturn]] void runChild(char* const argv[], char* const environment[], int out, int err) {
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  execve(argv[0], argv, environment);
  _exit(127);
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
  std::vector<std::string> arguments{OZM_PROGRAMS_FROM_START};
  arguments.insert(arguments.end(), program.arguments.begin(), program.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::string variable = std::string(failingnew::CountersDescriptorVariable) + "=" +
                         std::to_string(countersDescriptor());
  char* const environment[] = {variable.data(), nullptr};
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) ADD_FAILURE() << "no pipe";
  std::cout.flush();
  std::fflush(nullptr);  // else the child would inherit and write the test's pending output
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    close(err[0]);
    runChild(argv.data(), environment, out[1], err[1]);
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

/// What is wrong with a run whose allocations were refused; empty when nothing is. Text that lost
/// a piece to a refusal nobody reported differs from the complete answer.
std::string faultOf(const Outcome& outcome, const Outcome& clean) {
  if (outcome.signal != 0) {
    return "signal " + std::to_string(outcome.signal) + ", stderr: " + outcome.err;
  }
  if (outcome.counters.thrown > 0) {
    if (outcome.status != 1) return "exit status " + std::to_string(outcome.status);
    if (outcome.err != "out of memory\n") return "stderr: " + outcome.err;
    if (clean.out.compare(0, outcome.out.size(), outcome.out) != 0) {
      return "the output is no beginning of the complete one: " + outcome.out;
    }
    return std::string();
  }
  if (outcome.status != clean.status || outcome.out != clean.out || outcome.err != clean.err) {
    return "a refused non-throwing allocation changed the answer; stderr: " + outcome.err;
  }
  return std::string();
}

// A refusal before main could only terminate, outside the programs' report of it; so start-up
// allocates nothing, and the sweep below, from the first allocation on, reaches every point.
TEST(AllocationFailure, NothingIsAllocatedBeforeMain) {
  for (const Program& program : Programs) {
    EXPECT_EQ(runFailingAt(program, 0, false).counters.beforeMain, 0) << program.name;
  }
}

using Point = std::tuple<int, bool, long>;  // program, exhausted, shard

class AllocationFailure : public ::testing::TestWithParam<Point> {};

TEST_P(AllocationFailure, EndsWithStatusOneAndOneLineOrAnswersInFull) {
  const auto [programIndex, exhausted, shard] = GetParam();
  const Program& program = Programs[programIndex];
  const Outcome clean = runFailingAt(program, 0, false);
  ASSERT_EQ(clean.status, program.status) << clean.err;
  ASSERT_EQ(clean.err.empty(), program.status == 0) << clean.err;
  ASSERT_NE(clean.out + clean.err, "");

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
                         ::testing::Combine(::testing::Range(0, ProgramCount), ::testing::Bool(),
                                            ::testing::Range(0L, Shards)),
                         shardName);

}  // namespace
