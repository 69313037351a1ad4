// Running the program cases.
#include "tests/e2e/ProgramCase.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/e2e/CaseFolders.h"

namespace e2e {

namespace fs = std::filesystem;

// Runs programs through bash and captures their output and exit status for comparison with a
// case's expected files. Constructing a PreparedCase makes a scratch folder and, where the case
// has a setup script, runs that on a copy of the case; run then starts the program there, and the
// destructor removes the scratch folder. A caller must look at skipped() before run. The scratch
// path depends on nothing but the process id, so two of these objects must not be alive at once in
// one process.
std::string programPath(const std::string& name) {
  if (name == "lanechart") return OZM_LANECHART;
  if (name == "stepahead") return OZM_STEPAHEAD;
  if (name == "stepundo") return OZM_STEPUNDO;
  return "";
}

// The lines "stepahead", "-x", "a b" give the program stepahead with two arguments. A missing file
// yields no lines and ends in the same recorded failure as an unknown name.
std::optional<Command> readCommand(const fs::path& folder) {
  const fs::path file = folder / "command";
  const std::vector<std::string> lines = readLines(file);
  if (lines.empty() || programPath(lines.front()).empty()) {
    ADD_FAILURE() << file << " does not start with the name of a program (lanechart, stepahead "
                  << "or stepundo) on its first line";
    return std::nullopt;
  }
  return Command{lines.front(), std::vector<std::string>(lines.begin() + 1, lines.end())};
}

namespace {

/// The text up to and including its first newline.
std::string firstLine(const std::string& text) {
  const std::size_t newline = text.find('\n');
  return newline == std::string::npos ? text : text.substr(0, newline + 1);
}

/// Expects the stream's whole text, or its first line where the case pins no more.
void expectStream(const fs::path& folder, const std::string& stream, const std::string& text) {
  const std::string firstLineFile = "expected_" + stream + "_first_line";
  // The file that exists decides, so an update run rewrites the first line and does not switch the
  // case to the whole text.
  if (fs::exists(folder / firstLineFile)) {
    expectCaseFile(folder, firstLineFile, firstLine(text));
  } else {
    expectCaseFile(folder, "expected_" + stream, text, true);
  }
}

}  // namespace

void expectOutcome(const fs::path& folder, const ProgramOutcome& outcome) {
  expectStream(folder, "stdout", outcome.out);
  expectStream(folder, "stderr", outcome.err);
  expectCaseFile(folder, "expected_status", std::to_string(outcome.status) + "\n", true);
}

namespace {

// Nothing is special to the shell inside single quotes except the quote itself, which closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

#ifdef OZM_E2E_SANITIZED
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

/// Copies the case to `work` and runs its setup script there; an empty text when it is ready,
/// else why the case cannot run. A failing script fails the test.
std::string runSetup(const fs::path& folder, const fs::path& work, const fs::path& log) {
  fs::copy(folder, work, fs::copy_options::recursive);
  const std::string line = "cd " + shellQuoted(work.string()) +
                           " && OZM_E2E_DIR=" + shellQuoted(OZM_E2E_DIR) +
                           " OZM_E2E_SANITIZED=" + (Sanitized ? "1" : "0") + " bash ./setup > " +
                           shellQuoted(log.string()) + " 2>&1";
  // std::system hands the text to sh, which strips one level of quoting, so the line is quoted
  // once more to reach bash whole.
  const int raw = std::system(("bash -c " + shellQuoted(line)).c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  // With status 77 the script asks for a skip, and its output becomes the reason.
  if (status == 77) return "setup: " + readText(log);
  EXPECT_EQ(status, 0) << "setup of " << folder << " failed:\n" << readText(log);
  return status == 0 ? std::string() : "setup failed";
}

/// The shell words that start the program: as `argv0`, under the case's address-space limit,
/// and as an unprivileged user where the case asks for one and the tests run as root.
std::string programStart(const fs::path& folder, const std::string& program,
                         const std::string& argv0, const std::vector<std::string>& args) {
  // exec replaces the shell, so the exit status is the program's own; its -a option, which sets
  // argv[0], is why bash is needed.
  std::string start = "exec -a " + shellQuoted(argv0) + " " + shellQuoted(program);
  for (const std::string& arg : args) start += " " + shellQuoted(arg);
  if (fs::exists(folder / "unprivileged") && ::geteuid() == 0) {
    // setpriv can start a program but not the shell's exec, so the command built so far goes to an
    // inner bash as one quoted word.
    start = "exec setpriv --reuid=65534 --regid=65534 --clear-groups bash -c " + shellQuoted(start);
  }
  if (fs::exists(folder / "address_space_limit")) {
    // Added last so that it runs first: the limit set in the outer shell is inherited by whatever
    // it starts. An empty limit file makes at(0) throw.
    start = "ulimit -v " + readLines(folder / "address_space_limit").at(0) + " && " + start;
  }
  return start;
}

}  // namespace

PreparedCase::PreparedCase(const fs::path& folder)
    : m_Folder(folder),
      m_Scratch(fs::temp_directory_path() / ("ozm_e2e_" + std::to_string(::getpid()))),
      m_Where(folder) {
  if (Sanitized && fs::exists(folder / "address_space_limit")) {
    m_Skipped = "an address-space limit leaves no room for the sanitizers' shadow memory";
    return;
  }
  // Clears what an earlier process with the same id may have left, since the copy in runSetup
  // fails on files that already exist.
  fs::remove_all(m_Scratch);
  fs::create_directories(m_Scratch);
  if (!fs::exists(folder / "setup")) return;
  m_Where = m_Scratch / "case";
  m_Skipped = runSetup(folder, m_Where, m_Scratch / "setup.log");
}

PreparedCase::~PreparedCase() {
  // The overload with an error code does not throw on a failed removal, which in a destructor
  // would end the process.
  std::error_code ignored;
  fs::remove_all(m_Scratch, ignored);
}

ProgramOutcome PreparedCase::run(const std::string& program, const std::string& argv0,
                                 const std::vector<std::string>& args) const {
  std::string line =
      "cd " + shellQuoted(m_Where.string()) + " && " + programStart(m_Folder, program, argv0, args);
  const fs::path input = m_Where / "stdin";
  // The redirections belong to the last command of the line and are opened after the cd, so their
  // paths must be absolute. Without a stdin file the program reads end of file at once.
  line += " < " + shellQuoted(fs::exists(input) ? input.string() : "/dev/null");
  line += " > " + shellQuoted((m_Scratch / "out").string());
  line += " 2> " + shellQuoted((m_Scratch / "err").string());
  const int raw = std::system(("bash -c " + shellQuoted(line)).c_str());
  ProgramOutcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = readText(m_Scratch / "out");
  outcome.err = readText(m_Scratch / "err");
  return outcome;
}

ProgramOutcome PreparedCase::run(const Command& command) const {
  return run(programPath(command.program), command.program, command.args);
}

}  // namespace e2e
