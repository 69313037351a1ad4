// Stress ladder for the pre-parser: deep, long and huge generated texts each get their answer
// or a located error, never a signal or a wrong position.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "preparser/PreParser.h"
#include "preparser/PreScanner.h"

namespace {

std::string repeated(const std::string& piece, int times) {
  std::string text;
  text.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A data text that holds what a data text may hold: line breaks, braces, comment marks and,
// unless the text is to stay unclosed, escaped dollars (each of which could also close it).
std::string dataBody(int size, bool escapedDollars = true) {
  const std::string pattern = escapedDollars ? "x{}\\$;\n \t/*//" : "x{}\\;\n \t/*//";
  std::string body;
  body.reserve(static_cast<std::size_t>(size));
  while (body.size() < static_cast<std::size_t>(size)) body += pattern;
  body.resize(static_cast<std::size_t>(size));
  return body;
}

std::string identifier(int size) {
  std::string name(static_cast<std::size_t>(size), 'a');
  for (std::size_t i = 1; i < name.size(); i += 7) name[i] = "_Z09"[i % 4];
  return name;
}

std::string at(int line, int column) {
  return "a.ozm:" + std::to_string(line) + "." + std::to_string(column) + ": ";
}

struct Rung {
  const char* label;
  int n;
  std::string (*text)(int n);
  bool usable;
  std::string (*error)(int n);  // null: accepted
};

void PrintTo(const Rung& rung, std::ostream* os) {
  *os << rung.label;
}

class StressLadder : public testing::TestWithParam<Rung> {};

TEST_P(StressLadder, AnswersOrReportsLocatedError) {
  const Rung& rung = GetParam();
  pre::PreParser parser;
  std::istringstream in(rung.text(rung.n));
  const bool accepted = parser.parseStream(in, "a.ozm");
  if (rung.error == nullptr) {
    ASSERT_TRUE(accepted) << parser.getErrors().front().second;
    EXPECT_EQ(parser.hasUsable(), rung.usable);
    return;
  }
  ASSERT_FALSE(accepted);
  ASSERT_EQ(parser.getErrors().size(), 1u);
  const auto& [loc, message] = parser.getErrors().front();
  EXPECT_EQ(pre::toString(loc).substr(0, pre::toString(loc).find('-')) + ": " + message,
            rung.error(rung.n));
}

std::string bracesInBody(int n) {
  return "interface I {" + repeated("{", n) + repeated("}", n) + "}";
}
std::string bracesOneShort(int n) {
  return "interface I {" + repeated("{", n) + repeated("}", n - 1) + "}";
}
std::string endOfFileAfterBraces(int n) {
  return at(1, 14 + 2 * n) + "syntax error, unexpected end of file";
}
std::string namespacesAroundComponent(int n) {
  return repeated("namespace N {\n", n) + "component K { }" + repeated("}", n);
}
std::string namespacesAroundEnum(int n) {
  return repeated("namespace N {\n", n) + "enum E { a };" + repeated("}", n);
}
std::string componentsInNamespace(int n) {
  return "namespace N {\n" + repeated("  component K { provides I p; }\n", n) + "}\n";
}
std::string componentsThenInterface(int n) {
  return "namespace N {\n" + repeated("  component K { }\n", n) + "  interface I { }\n}\n";
}
std::string componentsThenNamelessOne(int n) {
  return "namespace N {\n" + repeated("  component K { }\n", n) + "  component { }\n}\n";
}
std::string missingNameAfterComponents(int n) {
  return at(n + 2, 13) + "syntax error, unexpected {, expecting identifier";
}
std::string externWithHugeData(int n) {
  return "extern t $" + dataBody(n) + "$;";
}
std::string unclosedHugeData(int n) {
  return "component K { $" + dataBody(n, false) + " }";
}
std::string unclosedDollarError(int) {
  return at(1, 15) + "syntax error, unexpected $undefined";
}
// Line breaks inside a data text do not count: the brace after it is on line 1.
std::string braceAfterHugeData(int n) {
  return "extern t $" + dataBody(n) + "$ }";
}
std::string braceAfterHugeDataError(int n) {
  return at(1, 10 + (n + 2) + 1) + "syntax error, unexpected }";
}
std::string interfaceWithHugeName(int n) {
  return "interface " + identifier(n) + " { }";
}
std::string braceAfterHugeName(int n) {
  return identifier(n) + " }";
}
std::string braceAfterHugeNameError(int n) {
  return at(1, n + 2) + "syntax error, unexpected }";
}
std::string hugeBlockComment(int n) {
  return "/*" + std::string(static_cast<std::size_t>(n), '*') + " */ component K { }";
}
std::string braceAfterManyLines(int n) {
  return repeated("// line\n", n) + "}";
}
std::string braceAfterManyLinesError(int n) {
  return at(n + 1, 1) + "syntax error, unexpected }";
}

constexpr int kDeep = 10000;
constexpr int kDeeper = 100000;
constexpr int kMegabyte = 1 << 20;

const Rung kRungs[] = {
    {"BracesInBody10k", kDeep, bracesInBody, true, nullptr},
    {"BracesInBody100k", kDeeper, bracesInBody, true, nullptr},
    {"BracesOneShort10k", kDeep, bracesOneShort, false, endOfFileAfterBraces},
    {"NamespacesAroundComponent10k", kDeep, namespacesAroundComponent, false, nullptr},
    {"NamespacesAroundEnum100k", kDeeper, namespacesAroundEnum, true, nullptr},
    {"ComponentsInNamespace10k", kDeep, componentsInNamespace, false, nullptr},
    {"ComponentsInNamespace100k", kDeeper, componentsInNamespace, false, nullptr},
    {"ComponentsThenInterface10k", kDeep, componentsThenInterface, true, nullptr},
    {"ComponentsThenNamelessOne10k", kDeep, componentsThenNamelessOne, false,
     missingNameAfterComponents},
    {"ExternWithData1M", kMegabyte, externWithHugeData, true, nullptr},
    {"ExternWithData10M", 10 * kMegabyte, externWithHugeData, true, nullptr},
    {"UnclosedData10M", 10 * kMegabyte, unclosedHugeData, false, unclosedDollarError},
    {"BraceAfterData10M", 10 * kMegabyte, braceAfterHugeData, false, braceAfterHugeDataError},
    {"InterfaceWithName1M", kMegabyte, interfaceWithHugeName, true, nullptr},
    {"BraceAfterName1M", kMegabyte, braceAfterHugeName, false, braceAfterHugeNameError},
    {"BlockComment10M", 10 * kMegabyte, hugeBlockComment, false, nullptr},
    {"BraceAfterLines1M", 1000000, braceAfterManyLines, false, braceAfterManyLinesError},
};
INSTANTIATE_TEST_SUITE_P(PreParser, StressLadder, testing::ValuesIn(kRungs),
                         [](const auto& info) { return std::string(info.param.label); });

// Counts the reads that the scanner asks of its stream.
class CountingBuffer : public std::stringbuf {
 public:
  using std::stringbuf::stringbuf;
  int reads = 0;

 protected:
  std::streamsize xsgetn(char* s, std::streamsize n) override {
    ++reads;
    return std::stringbuf::xsgetn(s, n);
  }
};

// Every read moves and rescans the unfinished token, so a long token read in chunks of a fixed
// size costs time quadratic in its length; reads that grow with the buffer keep it linear.
TEST(LongToken, IsReadInGrowingChunks) {
  CountingBuffer buffer(externWithHugeData(kMegabyte));
  std::istream in(&buffer);
  pre::PreParser parser;
  EXPECT_TRUE(parser.parseStream(in, "a.ozm"));
  EXPECT_LT(buffer.reads, 20);
}

/// A pre-scanner whose buffer may take no more than `ceiling` bytes, so that its limit is cheap
/// to reach: from 16384 bytes it doubles once, to 32768.
class CeilingScanner : public pre::PreScanner {
 public:
  CeilingScanner(std::istream* in, int ceiling) : pre::PreScanner(in, nullptr) {
    m_BufferCeiling = ceiling;
  }
};

TEST(LongToken, AloneMayOutgrowABufferThatCannotGrowAndIsReportedWhereItBegins) {
  constexpr int kCeiling = 1 << 16;
  const std::string run(4 * kCeiling, 'x');
  std::istringstream in("{" + std::string(4 * kCeiling, ' ') + "//" + run + "\n/*" + run +
                        "\n*/}\n  " + std::string(40000, '+'));
  CeilingScanner scanner(&in, kCeiling);
  const std::string file = "a.ozm";
  pre::location loc(&file);
  pre::PreBisonParser::semantic_type value;
  using token = pre::PreBisonParser::token;
  EXPECT_EQ(scanner.lex(&value, &loc), token::CURLYBRACKETOPEN);
  EXPECT_EQ(scanner.lex(&value, &loc), token::CURLYBRACKETCLOSE);
  EXPECT_EQ(pre::toString(loc), "a.ozm:3.1-3");
  try {
    scanner.lex(&value, &loc);
    ADD_FAILURE() << "a token of 40000 bytes fits";
  } catch (const pre::PreScanner::TokenTooLong& tooLong) {
    EXPECT_EQ(pre::toString(tooLong.where), "a.ozm:4.3");
  }
}

}  // namespace
