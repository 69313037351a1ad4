// The stepping programs' named questions against the programs' own answers, on every prefix of
// the traces of the stepping cases: the programs answer through one search that each further
// question continues, the questions search every trace afresh, and both must print the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/CommandLineUtil.h"
#include "interpreter/File.h"
#include "interpreter/SteppingPrograms.h"
#include "tests/e2e/CaseFolders.h"
#include "tests/e2e/ProgramCase.h"

namespace {

namespace fs = std::filesystem;
using Trace = std::vector<std::string>;

const fs::path CasesFolder = e2e::casesFolder("stepping");

/// The options of a case's command, read as both programs read theirs.
OptionMap commandOptions(const e2e::Command& command) {
  std::vector<const char*> argv{command.program.c_str()};
  for (const std::string& word : command.args) argv.push_back(word.c_str());
  return getOptions(static_cast<int>(argv.size()), argv.data(), {{'I', "includepath"}},
                    {{'m', "modelname"}, {'t', "tracefile"}, {'T', "trace"}, {'f', "modelpath"}},
                    {{'h', "help"}}, 'f');
}

/// The cases that answer a model file and a trace named on the command line.
std::vector<std::string> answeredCases() {
  std::vector<std::string> names;
  for (const std::string& name : e2e::caseNames(CasesFolder)) {
    const fs::path folder = CasesFolder / name;
    if (fs::exists(folder / "setup") || e2e::readText(folder / "expected_status") != "0\n") {
      continue;
    }
    const std::vector<std::string> words = e2e::readLines(folder / "command");
    const auto has = [&words](const char* word) {
      return std::find(words.begin(), words.end(), word) != words.end();
    };
    if ((has("-T") || has("-t")) && !has("-")) names.push_back(name);
  }
  return names;
}

/// The case's command names its files relative to its folder.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : m_saved(fs::current_path()) {
    fs::current_path(folder);
  }
  ~InFolder() { fs::current_path(m_saved); }

 private:
  fs::path m_saved;
};

std::string lines(const Trace& events) {
  std::string text;
  for (const std::string& event : events) text += event + '\n';
  return text;
}

Trace inInterpreterNaming(const ozm::ModelDeclaration& model, const Trace& trace) {
  if (model.asInterfaceDeclaration() == nullptr) return trace;
  return stripOffCspChannelName(trace, model.getName());
}

std::string stepaheadByQuestions(const ozm::ModelDeclaration& model, const Trace& read) {
  Trace trace = inInterpreterNaming(model, read);
  const unsigned accepted = stepahead::validLengthEventTrace(model, trace);
  if (accepted < trace.size()) {
    trace.resize(accepted + 1);
  } else {
    const Trace extension = stepahead::ExtendTrace(trace, model);
    trace.insert(trace.end(), extension.begin(), extension.end());
  }
  return lines(trace);
}

std::string stepundoByQuestions(const ozm::ModelDeclaration& model, const Trace& read) {
  if (read.size() < 2 || !model.hasBehaviour()) return "";
  Trace trace = inInterpreterNaming(model, read);
  trace.pop_back();
  while (!trace.empty() && !stepundo::isUserDecisionPoint(model, trace)) trace.pop_back();
  return lines(trace);
}

using Answer = void (*)(const OptionMap&, const ozm::ModelDeclaration&, Trace, std::ostream&);

std::string programAnswer(Answer answer, const OptionMap& options,
                          const ozm::ModelDeclaration& model, const Trace& trace) {
  std::ostringstream out;
  answer(options, model, trace, out);
  return out.str();
}

class SteppingQuestions : public ::testing::TestWithParam<std::string> {};

TEST_P(SteppingQuestions, AgreeWithTheProgramsOnEveryPrefix) {
  const fs::path folder = CasesFolder / GetParam();
  const InFolder in(folder);
  const std::optional<e2e::Command> command = e2e::readCommand(folder);
  ASSERT_TRUE(command);
  const OptionMap options = commandOptions(*command);
  const File file(getOption(options, "modelpath"), getOptionList(options, "includepath"));
  const ozm::ModelDeclaration* model = file.TryGetModel(getOption(options, "modelname"));
  ASSERT_NE(model, nullptr);
  const Trace trace = readNamedEventTrace(options);
  for (std::size_t length = 0; length <= trace.size(); ++length) {
    const Trace prefix(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(programAnswer(stepahead::answer, options, *model, prefix),
              stepaheadByQuestions(*model, prefix))
        << "stepahead after " << length << " events";
    EXPECT_EQ(programAnswer(stepundo::answer, options, *model, prefix),
              stepundoByQuestions(*model, prefix))
        << "stepundo after " << length << " events";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SteppingQuestions, ::testing::ValuesIn(answeredCases()),
                         [](const auto& info) { return e2e::testName(info.param); });

}  // namespace
