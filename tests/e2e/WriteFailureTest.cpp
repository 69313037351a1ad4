// The three programs when their standard output cannot take the answer: a full device, a closed
// descriptor, a pipe whose reader has left. Each run must end with status 1 and the one line
// naming the failure, never with success or a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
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

enum class Sink { FullDevice, Closed, ReaderLeft };

struct SinkCase {
  const char* name;
  Sink sink;
  int error;  // what the write must fail with
};

const SinkCase Sinks[] = {
    {"full_device", Sink::FullDevice, ENOSPC},
    {"closed", Sink::Closed, EBADF},
    {"reader_left", Sink::ReaderLeft, EPIPE},
};

struct Outcome {
  int status = -1;  // -1 after a signal
  int signal = 0;
  std::string err;
};

/// Makes descriptor 1 the sink, in the child.
void openSink(Sink sink) {
  switch (sink) {
    case Sink::FullDevice:
      dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
      break;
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

Outcome runInto(const Run& run, Sink sink) {
  int err[2];
  if (pipe(err) != 0) ADD_FAILURE() << "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    // As a shell starts a program: SIGPIPE ends it unless the program itself ignores it.
    std::signal(SIGPIPE, SIG_DFL);
    dup2(open("/dev/null", O_RDONLY), STDIN_FILENO);
    dup2(err[1], STDERR_FILENO);
    close(err[0]);
    openSink(sink);
    std::vector<std::string> words{run.name};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(run.program, argv.data());
    _exit(127);
  }
  close(err[1]);
  Outcome outcome;
  char buffer[4096];
  for (ssize_t got; (got = read(err[0], buffer, sizeof buffer)) > 0;) {
    outcome.err.append(buffer, static_cast<std::size_t>(got));
  }
  close(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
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

INSTANTIATE_TEST_SUITE_P(Programs, WriteFailure,
                         ::testing::Combine(::testing::ValuesIn(Runs), ::testing::ValuesIn(Sinks)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_to_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
