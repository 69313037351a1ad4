// The option scheme of the programs and the reading, splitting and channel selection of traces.
#include "interpreter/CommandLineUtil.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

namespace {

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

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.label; }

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
        OptionCase{"ListJoinsWithNewlines",
                   {"-I", "a", "-I", "b", "-I", "c"},
                   {{"includepath", "a\nb\nc"}},
                   ""},
        OptionCase{"ListWithoutValueAtEnd", {"-I"}, {}, ""},
        OptionCase{"DashLedValueIsNoValue", {"-I", "-m", "X"}, {{"modelname", "X"}}, ""},
        OptionCase{"EmptyListValueIsKept", {"-I", "", "-I", "x"}, {{"includepath", "\nx"}}, ""},
        OptionCase{"OnlyTheLetterCounts", {"-help", "-hx"}, {{"help", "true"}}, ""},
        OptionCase{"LetterSuffixIsNotTheValue", {"-Ifoo", "bar"}, {{"includepath", "bar"}}, ""},
        OptionCase{"UnknownLetter", {"-q"}, {}, "unknown option: '-q' ignored\n"},
        OptionCase{"ValueThatIsAnUnknownOption",
                   {"-m", "-Q"},
                   {},
                   "unknown option: '-Q' ignored\n"},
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
  const OptionMap options{{"help", "true"}, {"modelname", ""}, {"includepath", "\nx\n"}};
  EXPECT_TRUE(hasOption(options, "help"));
  EXPECT_FALSE(hasOption(options, "modelname"));
  EXPECT_FALSE(hasOption(options, "absent"));
  EXPECT_EQ(getOption(options, "help"), "true");
  EXPECT_EQ(getOption(options, "modelname"), "");
  EXPECT_EQ(getOption(options, "absent"), "");
  EXPECT_TRUE(getOptionList(options, "modelname").empty());
  EXPECT_EQ(getOptionList(options, "includepath"), (std::vector<std::string>{"", "x"}));
}

TEST(TraceInputTest, ReadsOneEventPerLineKeepingBlanks) {
  std::istringstream in("a.b\n\nc.d\n  \nlast");
  EXPECT_EQ(readInputTrace(in), (std::vector<std::string>{"a.b", "c.d", "  ", "last"}));
  EXPECT_FALSE(in.bad());
  std::istringstream empty("");
  EXPECT_TRUE(readInputTrace(empty).empty());
}

// Only one carriage return at the very end of a line goes, before the empty-line test.
TEST(TraceInputTest, DropsOneCarriageReturnPerLine) {
  std::istringstream in("M.a\r\n\r\nM.return\r\n\rx\r\ny\r\r\nz \r\nlast\r");
  EXPECT_EQ(readInputTrace(in),
            (std::vector<std::string>{"M.a", "M.return", "\rx", "y\r", "z ", "last"}));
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
  EXPECT_EQ(readInputTrace(in), std::vector<std::string>{"a.b"});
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
  EXPECT_EQ(readNamedEventTrace({}), (std::vector<std::string>{"M.a", "M.b"}));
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

TEST(TraceChannelTest, FilterKeepsOnlyEventsOfTheChannel) {
  const std::vector<std::string> trace{"p.a", "pp.a", "q.p.a", "p", "p.b.c"};
  EXPECT_EQ(filterCspChannelEvents(trace, "p"), (std::vector<std::string>{"p.a", "p.b.c"}));
}

TEST(TraceChannelTest, StripRemovesUpToTheFirstChannelPrefix) {
  const std::vector<std::string> trace{"I.a", "J.a", "x.I.a", "I.I.a"};
  EXPECT_EQ(stripOffCspChannelName(trace, "I"),
            (std::vector<std::string>{"a", "J.a", "a", "I.a"}));
}

}  // namespace
