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
/// expected_status.
void expectOutcome(const std::filesystem::path& folder, const ProgramOutcome& outcome);

/// Runs `program` with `args` in `folder`, as `argv0`, reading the folder's "stdin" file when
/// there is one and /dev/null otherwise.
ProgramOutcome runInFolder(const std::filesystem::path& folder, const std::string& program,
                           const std::string& argv0, const std::vector<std::string>& args);

}  // namespace e2e
