// The stepping programs and their named questions against the same questions asked plainly of
// the search, on every prefix of the traces of the stepping cases: the programs and the named
// questions go on from one search as the trace grows or shrinks, the plain questions search
// every trace afresh from the initial state, and both must give the same answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/CommandLineUtil.h"
#include "interpreter/File.h"
#include "interpreter/ModelInstance.h"
#include "interpreter/Search.h"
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

Trace prefixOf(const Trace& trace, std::size_t length) {
  return Trace(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(length));
}

// The questions asked plainly, each from the initial state over the whole trace, every
// eligible event listed: what the programs' continued search must agree with.

using Instance = std::shared_ptr<const ModelInstance>;

unsigned plainValidLength(const Instance& instance, const Trace& trace) {
  return static_cast<unsigned>(MatchingStates(instance, trace).front()->namedEventTraceIndex);
}

bool plainIsForced(const Instance& instance, const Trace& trace) {
  return EligibleEvents(instance, trace).size() == 1 && IsModelOccupied(instance, trace);
}

Trace plainExtension(const Instance& instance, Trace trace) {
  Trace added;
  for (EventNameSet ee = EligibleEvents(instance, trace);
       ee.size() == 1 && IsModelOccupied(instance, trace) && added.size() <= 26;
       ee = EligibleEvents(instance, trace)) {
    added.push_back(*ee.begin());
    trace.push_back(*ee.begin());
  }
  return added;
}

/// stepundo's answer after the first `length` events, from whether each shorter prefix is a
/// decision point.
std::string plainStepundo(const ozm::ModelDeclaration& model, const Trace& trace,
                          const std::vector<bool>& decisionPoint, std::size_t length) {
  if (length < 2 || !model.hasBehaviour()) return "";
  std::size_t kept = length - 1;
  while (kept > 0 && !decisionPoint[kept]) --kept;
  return lines(prefixOf(trace, kept));
}

using Answer = void (*)(const OptionMap&, const ozm::ModelDeclaration&, Trace, std::ostream&);

std::string programAnswer(Answer answer, const OptionMap& options,
                          const ozm::ModelDeclaration& model, const Trace& trace) {
  std::ostringstream out;
  answer(options, model, trace, out);
  return out.str();
}

class SteppingQuestions : public ::testing::TestWithParam<std::string> {};

TEST_P(SteppingQuestions, AgreeWithThePlainSearchOnEveryPrefix) {
  const fs::path folder = CasesFolder / GetParam();
  const InFolder in(folder);
  const std::optional<e2e::Command> command = e2e::readCommand(folder);
  ASSERT_TRUE(command);
  const OptionMap options = commandOptions(*command);
  const File file(getOption(options, "modelpath"), getOptionList(options, "includepath"));
  const ozm::ModelDeclaration* model = file.TryGetModel(getOption(options, "modelname"));
  ASSERT_NE(model, nullptr);
  const Instance instance = std::make_shared<const ModelInstance>(*model);
  const Trace read = textsOf(readNamedEventTrace(options));
  const Trace trace = inInterpreterNaming(*model, read);
  std::vector<bool> decisionPoint;
  for (std::size_t length = 0; length <= trace.size(); ++length) {
    const Trace prefix = prefixOf(trace, length);
    decisionPoint.push_back(!plainIsForced(instance, prefix));
    EXPECT_EQ(stepundo::isUserDecisionPoint(*model, prefix), decisionPoint.back())
        << "decision point after " << length << " events";
    EXPECT_EQ(programAnswer(stepundo::answer, options, *model, prefixOf(read, length)),
              plainStepundo(*model, trace, decisionPoint, length))
        << "stepundo after " << length << " events";

    const unsigned accepted = plainValidLength(instance, prefix);
    EXPECT_EQ(stepahead::validLengthEventTrace(*model, prefix), accepted)
        << "accepted of " << length << " events";
    Trace ahead = prefix;
    if (accepted < length) {
      ahead.resize(accepted + 1);
    } else {
      const Trace extension = plainExtension(instance, prefix);
      EXPECT_EQ(stepahead::ExtendTrace(prefix, *model), extension)
          << "extension after " << length << " events";
      ahead.insert(ahead.end(), extension.begin(), extension.end());
    }
    EXPECT_EQ(programAnswer(stepahead::answer, options, *model, prefixOf(read, length)),
              lines(ahead))
        << "stepahead after " << length << " events";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SteppingQuestions, ::testing::ValuesIn(answeredCases()),
                         [](const auto& info) { return e2e::testName(info.param); });

}  // namespace
