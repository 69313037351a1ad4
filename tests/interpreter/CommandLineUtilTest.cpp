// The option scheme of the programs, the reading, splitting and channel selection of traces, and
// the run every program goes through.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/CommandLineUtil.h"
#include "ozm/AllClasses.g.h"

namespace {

using namespace std::string_literals;

const OptionTable kList{{'I', "includepath"}};
const OptionTable kValued{
    {'m', "modelname"}, {'t', "tracefile"}, {'T', "trace"}, {'f', "modelpath"}};
const OptionTable kBool{{'h', "help"}};

OptionMap parse(std::vector<const char*> args) {
  args.insert(args.begin(), "prog");
  return getOptions(static_cast<int>(args.size()), args.data(), kList, kValued, kBool, 'f');
}

struct OptionCase {
  const char* label;
  std::vector<const char*> args;
  OptionMap expected;
  const char* expectedStderr;
};

void PrintTo(const OptionCase& c, std::ostream* os) {
  *os << c.label;
}

class OptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionsTest, BuildsTheMapAndReportsUnknownLetters) {
  const OptionCase& c = GetParam();
  ::testing::internal::CaptureStderr();
  const OptionMap options = parse(c.args);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expectedStderr);
  EXPECT_EQ(options, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsTest,
    ::testing::Values(
        OptionCase{"LastValueWins", {"-m", "A", "-m", "B"}, {{"modelname", "B"}}, ""},
        OptionCase{"LastBareArgumentIsTheModel", {"one", "two"}, {{"modelpath", "two"}}, ""},
        OptionCase{"BareArgumentReplacesDashF", {"-f", "one", "two"}, {{"modelpath", "two"}}, ""},
        OptionCase{"ListJoinsTheValues",
                   {"-I", "a", "-I", "b", "-I", "c"},
                   {{"includepath", "a\0b\0c"s}},
                   ""},
        OptionCase{"ListWithoutValueAtEnd", {"-I"}, {}, ""},
        OptionCase{"DashLedValueIsNoValue", {"-I", "-m", "X"}, {{"modelname", "X"}}, ""},
        OptionCase{"EmptyListValueIsKept", {"-I", "", "-I", "x"}, {{"includepath", "\0x"s}}, ""},
        OptionCase{"OnlyTheLetterCounts", {"-help", "-hx"}, {{"help", "true"}}, ""},
        OptionCase{"LetterSuffixIsNotTheValue", {"-Ifoo", "bar"}, {{"includepath", "bar"}}, ""},
        OptionCase{"UnknownLetter", {"-q"}, {}, "unknown option: '-q' ignored\n"},
        OptionCase{
            "ValueThatIsAnUnknownOption", {"-m", "-Q"}, {}, "unknown option: '-Q' ignored\n"},
        OptionCase{"DoubleDashIsUnknown", {"--"}, {}, "unknown option: '--' ignored\n"},
        OptionCase{"LoneDashIsStandardInput", {"-f", "-"}, {{"modelpath", "-"}}, ""},
        OptionCase{"EmptyArgumentIsBare", {"x", ""}, {{"modelpath", ""}}, ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(OptionsTest, BareArgumentIsDroppedWithoutValuedDefault) {
  const char* argv[] = {"prog", "x", "-h"};
  const OptionMap options = getOptions(3, argv, kList, kValued, kBool, 'h');
  EXPECT_EQ(options, (OptionMap{{"help", "true"}}));
}

TEST(OptionQueriesTest, EmptyValueCountsAsAbsent) {
  const OptionMap options{{"help", "true"}, {"modelname", ""}, {"includepath", "\0x\0"s}};
  EXPECT_TRUE(hasOption(options, "help"));
  EXPECT_FALSE(hasOption(options, "modelname"));
  EXPECT_FALSE(hasOption(options, "absent"));
  EXPECT_EQ(getOption(options, "help"), "true");
  EXPECT_EQ(getOption(options, "modelname"), "");
  EXPECT_EQ(getOption(options, "absent"), "");
  EXPECT_TRUE(getOptionList(options, "modelname").empty());
  EXPECT_EQ(getOptionList(options, "includepath"), (std::vector<std::string>{"", "x"}));
}

// A folder's name may hold any byte but NUL, a newline too.
TEST(OptionQueriesTest, ListValuesComeBackWhole) {
  const std::vector<std::string> folders{"in\nc", "", " lib ", "a,b\r\n"};
  std::vector<const char*> args;
  for (const std::string& folder : folders) {
    args.push_back("-I");
    args.push_back(folder.c_str());
  }
  EXPECT_EQ(getOptionList(parse(args), "includepath"), folders);
}

TEST(TraceInputTest, ReadsOneEventPerLineKeepingBlanks) {
  std::istringstream in("a.b\n\nc.d\n  \nlast");
  EXPECT_EQ(textsOf(readInputTrace(in)), (std::vector<std::string>{"a.b", "c.d", "  ", "last"}));
  EXPECT_FALSE(in.bad());
  std::istringstream empty("");
  EXPECT_TRUE(readInputTrace(empty).empty());
}

// Only one carriage return at the very end of a line goes, before the empty-line test.
TEST(TraceInputTest, DropsOneCarriageReturnPerLine) {
  std::istringstream in("M.a\r\n\r\nM.return\r\n\rx\r\ny\r\r\nz \r\nlast\r");
  EXPECT_EQ(textsOf(readInputTrace(in)),
            (std::vector<std::string>{"M.a", "M.return", "\rx", "y\r", "z ", "last"}));
}

// Long traces are read in blocks: lines that straddle a block's end, or span several, come whole.
TEST(TraceInputTest, LinesAcrossReadBlocksComeWhole) {
  std::vector<std::string> expected;
  std::string text;
  for (std::size_t length : {1u, 70000u, 3u, 65535u, 65536u, 200000u, 2u}) {
    expected.push_back(std::string(length, static_cast<char>('a' + expected.size())));
    text += expected.back() + (length % 2 == 0 ? "\r\n" : "\n");
  }
  std::istringstream in(text + "tail");
  expected.push_back("tail");
  EXPECT_EQ(textsOf(readInputTrace(in)), expected);
  EXPECT_FALSE(in.bad());
}

// Stripping as the lines are read gives what stripping the read trace gives, also for a line
// that only stripping leaves empty and for lines that straddle a read block.
TEST(TraceInputTest, StrippingWhileReadingEqualsStrippingAfter) {
  const std::string straddling = std::string(65530, 'x') + "I.I.a";
  for (const std::string& text :
       {std::string("I.a\nJ.a\r\nx.I.a\n\nI.I.a\nI.\n\r\nI.b\r"), straddling + "\nI.c",
        std::string("I.a\n") + std::string(70000, 'I') + ".z\n"}) {
    std::istringstream written(text);
    std::istringstream stripped(text);
    EXPECT_EQ(textsOf(readInputTrace(stripped, "I.")),
              stripOffCspChannelName(textsOf(readInputTrace(written)), "I"));
  }
}

/// The trace of `text` read line by line, as the reader must read it however it goes about it.
std::vector<std::string> linesOf(const std::string& text, const std::string& prefix) {
  std::vector<std::string> trace;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::size_t at = prefix.empty() ? std::string::npos : line.find(prefix);
    trace.push_back(at == std::string::npos ? line : line.substr(at + prefix.size()));
  }
  return trace;
}

// A line that came before is read by its earlier reading; what follows it differs from time to
// time, may begin like it, and may stand across a block's end.
TEST(TraceInputTest, RepeatedLinesComeAsWritten) {
  const std::string wide(40000, 'w');
  const std::vector<std::string> texts{
      "a\nab\na\nab\nabc\na\nab\n",
      "x\r\nx\nx\r\n\r\nx\n\rx\nx\r",
      "p.a\np.b\np.a\np.c\np.a\np.b\np.a\np.c\np.a\np.d\np.a\np.b\n",
      "\n\n\np.a\n\n\np.a\n\n",
      "q.p.a\np.\np.\nq.p.a\np.\nx\n",
      wide + "\n" + wide + "\n" + wide + "x\n" + wide + "\n" + wide + "\n" + wide + "\n" + wide};
  for (const std::string& text : texts) {
    for (const std::string prefix : {"", "p."}) {
      std::istringstream in(text);
      EXPECT_EQ(textsOf(readInputTrace(in, prefix)), linesOf(text, prefix))
          << ::testing::PrintToString(text.substr(0, 60)) << " stripped of " << prefix;
    }
  }
}

/// Hands out `text`, then fails as a device or an exhausted allocator does: by throwing.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {
    setg(text_.data(), text_.data(), text_.data() + text_.size());
  }

 protected:
  int_type underflow() override { throw std::runtime_error("device failure"); }

 private:
  std::string text_;
};

TEST(TraceInputTest, AFailedReadIsNoEndOfInput) {
  FailingBuffer buffer("a.b\nc.");
  std::istream in(&buffer);
  EXPECT_EQ(textsOf(readInputTrace(in)), std::vector<std::string>{"a.b"});
  EXPECT_TRUE(in.bad());
}

/// Gives std::cin another buffer for the life of the object.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(std::streambuf* buffer) : saved_(std::cin.rdbuf(buffer)) {}
  ~StandardInputFrom() {
    std::cin.rdbuf(saved_);
    std::cin.clear();
  }

 private:
  std::streambuf* saved_;
};

TEST(NamedEventTraceTest, StandardInputThatFailsEndsTheRun) {
  FailingBuffer buffer("M.a\n");
  const StandardInputFrom input(&buffer);
  try {
    readNamedEventTrace({});
    FAIL() << "a failed read must not pass for the end of the trace";
  } catch (const std::runtime_error& failure) {
    EXPECT_STREQ(failure.what(), "cannot read the trace from standard input");
  }
}

TEST(NamedEventTraceTest, StandardInputReadToItsEnd) {
  std::istringstream text("M.a\r\nM.b");
  const StandardInputFrom input(text.rdbuf());
  EXPECT_EQ(textsOf(readNamedEventTrace({})), (std::vector<std::string>{"M.a", "M.b"}));
}

TEST(NamedEventTraceTest, EverySourceIsStrippedAlike) {
  std::istringstream text("M.a\nN.b\nx.M.c");
  const StandardInputFrom input(text.rdbuf());
  const std::vector<std::string> stripped{"a", "N.b", "c"};
  EXPECT_EQ(textsOf(readNamedEventTrace({}, "M.")), stripped);
  EXPECT_EQ(textsOf(readNamedEventTrace({{"trace", "M.a, N.b,x.M.c"}}, "M.")), stripped);
}

TEST(TraceSplitTest, DropsEmptyPiecesAndQueueFlushMarkers) {
  std::string text = ",p.a, p.b\n\nq.c,p.<<flush_queue>>,r.d";
  std::vector<std::string> out{"kept", "", "x<y"};
  string_split(text, ", \n", out);
  EXPECT_EQ(out, (std::vector<std::string>{"kept", "p.a", "p.b", "q.c", "r.d"}));
  EXPECT_EQ(text, "r.d");

  std::string trailing = "a,b,";
  std::vector<std::string> pieces;
  string_split(trailing, ", \n", pieces);
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(trailing, "");

  std::string empty;
  string_split(empty, ", \n", pieces);
  EXPECT_EQ(pieces.size(), 2u);
}

TEST(TraceChannelTest, StripRemovesUpToTheFirstChannelPrefix) {
  const std::vector<std::string> trace{"I.a", "J.a", "x.I.a", "I.I.a"};
  EXPECT_EQ(stripOffCspChannelName(trace, "I"), (std::vector<std::string>{"a", "J.a", "a", "I.a"}));
}

const char* const kModel = "interface M { in void a(); behaviour { on a: {} } }\n";

/// Runs the shared runner on the model above, read from standard input, with `args` after the
/// program name; `answer` is the program's part. Captures both standard streams.
struct RunOutcome {
  int status;
  std::string out;
  std::string err;
};

RunOutcome runOnModel(
    std::vector<const char*> args, const ModelAnswer& answer,
    const ManualPrinter& printManual = [](const std::string&) {},
    TraceNaming naming = TraceNaming::AsWritten) {
  args.insert(args.begin(), "prog");
  std::istringstream model(kModel);
  const StandardInputFrom input(model.rdbuf());
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int status = runModelProgram(static_cast<int>(args.size()), args.data(), noOwnOptions,
                                     noOwnOptions, printManual, answer, ModelAtEnd::Freed, naming);
  std::string out = ::testing::internal::GetCapturedStdout();
  return {status, out, ::testing::internal::GetCapturedStderr()};
}

TEST(RunModelProgramTest, AnswersAndReportsFailures) {
  const auto printEvents = [](const OptionMap&, const ozm::ModelDeclaration& model,
                              const EventTrace& trace) {
    std::cout << model.getName() << ":" << trace.size() << std::endl;
  };
  const RunOutcome answered = runOnModel({"-m", "M", "-", "-T", "M.a,M.a"}, printEvents);
  EXPECT_EQ(answered.status, 0);
  EXPECT_EQ(answered.out, "M:2\n");
  EXPECT_EQ(answered.err, "");

  const RunOutcome notFound = runOnModel({"-m", "X", "-", "-T", ""}, printEvents);
  EXPECT_EQ(notFound.status, 1);
  EXPECT_EQ(notFound.err, "Model 'X' not found.\n");

  const auto failing = [](const OptionMap&, const ozm::ModelDeclaration&, const EventTrace&) {
    throw std::logic_error("broken");
  };
  const RunOutcome failed = runOnModel({"-m", "M", "-", "-T", ""}, failing);
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.err, "broken\n");
}

// An interface's events lose its name and dot in the interpreter's naming, and only then.
TEST(RunModelProgramTest, TheTraceComesInTheNamingAskedFor) {
  const auto printTrace = [](const OptionMap&, const ozm::ModelDeclaration&,
                             const EventTrace& trace) {
    for (const TextId event : trace) std::cout << textOf(event) << ";";
  };
  const std::vector<const char*> args{"-m", "M", "-", "-T", "M.a,x.M.a,N.a,a"};
  const ManualPrinter none = [](const std::string&) {};
  EXPECT_EQ(runOnModel(args, printTrace).out, "M.a;x.M.a;N.a;a;");
  EXPECT_EQ(runOnModel(args, printTrace, none, TraceNaming::Interpreter).out, "a;a;N.a;a;");
}

TEST(RunModelProgramTest, WhatIsNoStandardExceptionIsCaughtToo) {
  const auto throwing = [](const OptionMap&, const ozm::ModelDeclaration&, const EventTrace&) {
    throw 42;
  };
  const RunOutcome outcome = runOnModel({"-m", "M", "-", "-T", ""}, throwing);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "unknown exception\n");
}

TEST(RunModelProgramTest, TheManualIsPrintedUnderTheHandler) {
  const auto unused = [](const OptionMap&, const ozm::ModelDeclaration&, const EventTrace&) {
    FAIL() << "no answer without -m";
  };
  const auto failingManual = [](const std::string& program) {
    throw std::runtime_error("no manual for " + program);
  };
  const RunOutcome outcome = runOnModel({"-"}, unused, failingManual);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "no manual for prog\n");
}

/// A buffer that accepts nothing, so that a stream set to throw on badbit throws at each write.
class RefusingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
};

// Reading the options warns of "-q" on standard error; when that write throws, and the report
// of the failure throws again, the run still ends with status 1 instead of terminating.
TEST(RunModelProgramTest, AThrowingStandardErrorEndsTheRunWithStatusOne) {
  RefusingBuffer refusing;
  std::streambuf* saved = std::cerr.rdbuf(&refusing);
  const std::ios::iostate savedMask = std::cerr.exceptions();
  std::cerr.exceptions(std::ios::badbit);
  const char* argv[] = {"prog", "-q", "-m", "M", "-"};
  const int status = runModelProgram(
      5, argv, noOwnOptions, noOwnOptions, [](const std::string&) {},
      [](const OptionMap&, const ozm::ModelDeclaration&, const EventTrace&) {});
  std::cerr.exceptions(savedMask);
  std::cerr.clear();
  std::cerr.rdbuf(saved);
  EXPECT_EQ(status, 1);
}

}  // namespace
