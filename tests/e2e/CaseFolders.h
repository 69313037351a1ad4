// What the end-to-end runners share: case folders, expected files (rewritten on request) and
// running a program in a case's folder with its standard streams captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

std::string readText(const std::filesystem::path& path);
std::vector<std::string> readLines(const std::filesystem::path& path);

/// The names of the case folders under `cases`, sorted.
std::vector<std::string> caseNames(const std::filesystem::path& cases);
/// A case name as a test name: every character but letters and digits becomes '_'.
std::string testName(const std::string& caseName);

/// Expects `actual` to equal the case's file `name`. With OZM_UPDATE_CASES set the file is
/// rewritten first, after a deliberate change of output. An optional file that is missing
/// stands for empty text, and is removed instead of written empty.
void expectCaseFile(const std::filesystem::path& folder, const std::string& name,
                    const std::string& actual, bool optional = false);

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

 private:
  std::filesystem::path m_Folder;
  std::filesystem::path m_Scratch;
  std::filesystem::path m_Where;
  std::string m_Skipped;
};

}  // namespace e2e
