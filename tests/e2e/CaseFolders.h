// What every case format shares: the case folders under tests/e2e/ and their expected files,
// rewritten on request.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

std::string readText(const std::filesystem::path& path);
std::vector<std::string> readLines(const std::filesystem::path& path);

/// The folder of one runner's cases, tests/e2e/<runner>.
std::filesystem::path casesFolder(const std::string& runner);
/// The names of the case folders under `cases`, sorted.
std::vector<std::string> caseNames(const std::filesystem::path& cases);
/// A case name as a test name: every character but letters and digits becomes '_'.
std::string testName(const std::string& caseName);

/// Expects `actual` to equal the case's file `name`. With OZM_UPDATE_CASES set the file is
/// rewritten first, after a deliberate change of output. An optional file that is missing
/// stands for empty text, and is removed instead of written empty.
void expectCaseFile(const std::filesystem::path& folder, const std::string& name,
                    const std::string& actual, bool optional = false);

}  // namespace e2e
