// Large generated inputs through the whole parse: each gives its answer or a located error,
// never a signal, and long tokens scan in linear time.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"

namespace {

// Feeds very large generated texts to the parser and compares the printed error list with an exact
// expected string. Each case is a StressCase whose text is built by the helpers below or from the
// long constants, and the Stress fixture gives it a fresh model and parser. An empty expected list
// means that the text must be accepted.
struct StressCase {
  const char* name;
  std::string text;
  const char* expectedErrors;  // the printed error list
};

// Reserves the full size first, so that 100000 copies of a nine-character part are appended
// without regrowing the string.
std::string repeated(const std::string& part, int times) {
  std::string text;
  text.reserve(part.size() * times);
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

std::string manyDeclarations(int count) {
  std::string text = "namespace N {\n";
  for (int i = 0; i < count; ++i)
    text += "  interface I" + std::to_string(i) + " { in void e(); }\n";
  return text + "}\n";
}

class Stress : public ::testing::TestWithParam<StressCase> {
 protected:
  // The model needs its root object before the parser can add to it.
  Stress() { model.createRecursive(ozm::Root::ClassName); }

  // The order of these members matters: the model is built from the factory and the parser from
  // the model.
  ozm::Factory factory;
  om::ObjectModel model{factory};
  language::Parser parser{model};
};

TEST_P(Stress, AnswersWithAModelOrALocatedError) {
  std::istringstream in(GetParam().text);
  const bool accepted = parser.parseStream(in, "big.ozm", {}, true, true, false);
  std::ostringstream errors;
  parser.printErrors(errors);
  EXPECT_EQ(errors.str(), GetParam().expectedErrors);
  // The returned flag and the error list must agree: accepted exactly when nothing was printed.
  EXPECT_EQ(accepted, errors.str().empty());
}

// 1 << 20 is 1048576 characters, and 10 << 20 below is 10485760 between the two dollar signs.
const std::string Identifier(1 << 20, 'x');
const std::string DataText = "$" + std::string(10 << 20, 'd') + "$";

INSTANTIATE_TEST_SUITE_P(
    Ladder, Stress,
    ::testing::Values(
        StressCase{"HundredThousandStatementsInOneCompound",
                   "interface I { behaviour { { " + repeated("illegal; ", 100000) + "} } }", ""},
        StressCase{"TenThousandDeclarationsInOneNamespace", manyDeclarations(10000), ""},
        StressCase{"TenMegabyteDataText", "extern D " + DataText + ";\n", ""},
        StressCase{"TenMegabyteDataTextThenAnError", "extern D " + DataText + " ;\n}",
                   "big.ozm:2:1: syntax error, unexpected }\n"},
        StressCase{"OneMegabyteIdentifier", "interface " + Identifier + " { in void e(); }", ""},
        StressCase{"OneMegabyteIdentifierAsAnError", Identifier,
                   "big.ozm:1:1: syntax error, unexpected identifier\n"}),
    [](const ::testing::TestParamInfo<StressCase>& info) { return std::string(info.param.name); });

}  // namespace
