// The program case format: a folder with the model files, the command ("command": the program's
// name on the first line, then one argument a line), an optional "stdin" and the expected
// standard output, standard error and exit status. Also running a program in such a folder
// with its standard streams captured.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

/// The built program of that name (lanechart, stepahead or stepundo); empty for any other.
std::string programPath(const std::string& name);

struct Command {
  std::string program;  // the name on the first line
  std::vector<std::string> args;
};

/// The command file in `folder`. A file that does not start with the name of one of the
/// programs fails the test, and answers nothing.
std::optional<Command> readCommand(const std::filesystem::path& folder);

struct ProgramOutcome {
  std::string out;
  std::string err;
  int status = -1;
};

/// Expects the outcome to equal the case's optional files expected_stdout, expected_stderr and
/// expected_status. An output too large to keep is pinned by its first line alone, in the file
/// expected_stdout_first_line or expected_stderr_first_line in place of the whole.
void expectOutcome(const std::filesystem::path& folder, const ProgramOutcome& outcome);

/// A case folder made ready to run its program.
///
/// Inputs too large or too special to keep as files are made at test time: a folder with a
/// "setup" script is copied to a scratch folder, where bash runs the script, which may also
/// write the command, and then the program. The script sees OZM_E2E_DIR (the folder of the case
/// runners, for their shared generate.sh) and OZM_E2E_SANITIZED (1 in the sanitizer build,
/// where it may shrink its inputs, else 0); its exit status 77 skips the case. Two more optional
/// files shape the run: a number in "address_space_limit" runs the program under that limit in
/// KiB (skipped under the sanitizers, whose shadow memory needs more), and a file
/// "unprivileged" runs it as the user nobody when the tests run as root, whom file permissions
/// do not stop.
class PreparedCase {
 public:
  explicit PreparedCase(const std::filesystem::path& folder);
  PreparedCase(const PreparedCase&) = delete;
  PreparedCase& operator=(const PreparedCase&) = delete;
  ~PreparedCase();

  /// Where the command and the inputs are: the folder itself, or its scratch copy.
  const std::filesystem::path& where() const { return m_Where; }
  /// Why the case cannot run in this build; empty when it can.
  const std::string& skipped() const { return m_Skipped; }

  /// Runs `program` with `args` there, as `argv0`, reading the case's "stdin" file when there
  /// is one and /dev/null otherwise.
  ProgramOutcome run(const std::string& program, const std::string& argv0,
                     const std::vector<std::string>& args) const;
  /// Runs the command's program, which sees its bare name as argv[0].
  ProgramOutcome run(const Command& command) const;

 private:
  std::filesystem::path m_Folder;
  std::filesystem::path m_Scratch;
  std::filesystem::path m_Where;
  std::string m_Skipped;
};

}  // namespace e2e
