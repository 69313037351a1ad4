// The three programs when their standard output cannot take the answer: a full device, a file
// at its size limit, a closed descriptor, a pipe whose reader has left. Each run must end with
// status 1 and the one line naming the failure, never with success or a signal. A non-blocking
// pipe that is full only for a while is no failure: the answer must arrive whole.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace {

const std::string Model = OZM_EXAMPLE_MODEL;

struct Run {
  const char* name;
  const char* program;
  std::vector<std::string> arguments;
};

// Every path by which a program writes to standard output: the answer, lanechart's dumps, and
// the usage text of the two programs that write it there.
const Run Runs[] = {
    {"lanechart", OZM_LANECHART, {"-m", "Wall", "-T", "s.switch_on,l.light,l.return", Model}},
    {"lanechart_dumps", OZM_LANECHART, {"-d", "-m", "Wall", "-T", "s.switch_on", Model}},
    {"lanechart_usage", OZM_LANECHART, {}},
    {"stepahead", OZM_STEPAHEAD, {"-m", "Switch", "-T", "Switch.switch_on", Model}},
    {"stepundo",
     OZM_STEPUNDO,
     {"-m", "Wall", "-T", "s.switch_on,l.light,l.return,s.return,s.switch_off", Model}},
    {"stepundo_usage", OZM_STEPUNDO, {}},
};

void PrintTo(const Run& run, std::ostream* os) {
  *os << run.name;
}

enum class Sink { FullDevice, SizeLimit, Closed, ReaderLeft };

struct SinkCase {
  const char* name;
  Sink sink;
  int error;  // what the write must fail with
};

const SinkCase Sinks[] = {
    {"full_device", Sink::FullDevice, ENOSPC},
    {"size_limit", Sink::SizeLimit, EFBIG},
    {"closed", Sink::Closed, EBADF},
    {"reader_left", Sink::ReaderLeft, EPIPE},
};

struct Outcome {
  int status = -1;  // -1 after a signal
  int signal = 0;
  std::string out;
  std::string err;
};

bool operator==(const Outcome& a, const Outcome& b) {
  return a.status == b.status && a.signal == b.signal && a.out == b.out && a.err == b.err;
}

void PrintTo(const Outcome& outcome, std::ostream* os) {
  *os << "status " << outcome.status << ", signal " << outcome.signal << ", " << outcome.out.size()
      << " bytes out, err: " << outcome.err;
}

/// Makes descriptor 1 the sink, in the child.
void openSink(Sink sink) {
  switch (sink) {
    case Sink::FullDevice:
      dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
      break;
    case Sink::SizeLimit: {
      // A file that may grow by a few bytes: every answer is longer.
      char name[] = "/tmp/ozm_size_limit_XXXXXX";
      const int file = mkstemp(name);
      unlink(name);
      const rlimit limit{4, 4};
      if (file < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      dup2(file, STDOUT_FILENO);
      break;
    }
    case Sink::Closed:
      close(STDOUT_FILENO);
      break;
    case Sink::ReaderLeft: {
      int ends[2];
      if (pipe(ends) != 0) _exit(126);
      close(ends[0]);
      dup2(ends[1], STDOUT_FILENO);
      break;
    }
  }
}

/// Everything that can still be read from `fd`, which is closed then; `pause` passes before
/// each block is read.
std::string readAll(int fd, std::chrono::milliseconds pause = {}) {
  std::string text;
  char buffer[4096];
  for (;;) {
    std::this_thread::sleep_for(pause);
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

/// Starts the run with an empty standard input and standard error into `err`; `makeOutput`
/// makes descriptor 1 in the child.
pid_t start(const Run& run, const int err[2], const std::function<void()>& makeOutput) {
  const pid_t child = fork();
  if (child == 0) {
    // As a shell starts a program: SIGPIPE and SIGXFSZ end it unless the program itself ignores
    // them.
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    makeOutput();
    std::vector<std::string> words{run.name};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(run.program, argv.data());
    _exit(127);
  }
  close(err[1]);
  return child;
}

/// Waits for the end of the run and completes `outcome` with its status and standard error.
Outcome finish(pid_t child, int err, Outcome outcome = {}) {
  outcome.err = readAll(err);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

Outcome runInto(const Run& run, Sink sink) {
  int err[2];
  if (pipe(err) != 0) ADD_FAILURE() << "no pipe";
  return finish(start(run, err, [sink] { openSink(sink); }), err[0]);
}

/// Writes to the non-blocking `fd` until it takes no more; how much it took.
std::size_t fill(int fd) {
  const std::string block(4096, '#');
  std::size_t filled = 0;
  for (ssize_t put; (put = write(fd, block.data(), block.size())) > 0;) {
    filled += static_cast<std::size_t>(put);
  }
  return filled;
}

/// Gives the run time to reach its first write: until it ends, which it must not do before the
/// pipe is read, or for a second.
void letItMeetTheFullPipe(pid_t child) {
  for (int waited = 0; waited < 100; ++waited) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child) {
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

/// The run with standard output into a pipe. When `nonBlocking`, the pipe is made non-blocking
/// and full before the run starts, and is read slowly: the run meets it full again and again.
Outcome runIntoPipe(const Run& run, bool nonBlocking) {
  int out[2];
  int err[2];
  if (pipe(out) != 0 || pipe(err) != 0) ADD_FAILURE() << "no pipe";
  std::size_t filled = 0;
  if (nonBlocking) {
    fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
    filled = fill(out[1]);
  }
  const pid_t child = start(run, err, [&out] {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
  });
  close(out[1]);
  Outcome outcome;
  if (nonBlocking) letItMeetTheFullPipe(child);
  outcome.out = readAll(out[0], std::chrono::milliseconds(nonBlocking ? 1 : 0));
  outcome.out.erase(0, filled);
  return finish(child, err[0], outcome);
}

class WriteFailure : public ::testing::TestWithParam<std::tuple<Run, SinkCase>> {};

TEST_P(WriteFailure, EndsWithStatusOneAndTheReason) {
  const auto& [run, sink] = GetParam();
  const Outcome outcome = runInto(run, sink.sink);
  EXPECT_EQ(outcome.signal, 0);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "cannot write the answer: " + std::string(std::strerror(sink.error)) + "\n");
}

class FullNonBlockingOutput : public ::testing::TestWithParam<Run> {};

TEST_P(FullNonBlockingOutput, IsWaitedForAndGetsTheWholeAnswer) {
  const Outcome expected = runIntoPipe(GetParam(), false);
  ASSERT_FALSE(expected.out.empty());
  EXPECT_EQ(runIntoPipe(GetParam(), true), expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, FullNonBlockingOutput, ::testing::ValuesIn(Runs),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Programs, WriteFailure,
                         ::testing::Combine(::testing::ValuesIn(Runs), ::testing::ValuesIn(Sinks)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_to_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
