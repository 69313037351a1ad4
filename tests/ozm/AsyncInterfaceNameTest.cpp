// The name suffix of generated interfaces is process state: this suite runs alone in its
// process, so the names are exact.
#include <gtest/gtest.h>

#include "ozm/AsyncInterface.h"
#include "ozm/Builders.h"
#include "tests/ozm/BuildersTestModel.h"

namespace ozm_test {
namespace {

using namespace ozm;

std::string generateIn(ModelTest& t, bool located) {
  const OID port = constructInternalDeclaration(t.OM, "ozm.async", "p", {});
  if (located) t.place(port, t.addFile("m.ozm"), SomePlace);
  InternalDeclaration copy(t.get<InternalDeclaration>(port));
  return getAsyncInterfaceDeclaration(t.OM, copy, copy.getParameters()).getName();
}

class AsyncNameModel : public ModelTest {
  void TestBody() override {}
};

TEST(AsyncInterfaceNameTest, SuffixGrowsPerSuccessfulCallAcrossModels) {
  AsyncNameModel first;
  // A port without a file cannot lend its location: the call fails and the suffix stays.
  EXPECT_EQ(ThrownMessage([&] { generateIn(first, false); }), "find: Object with id 0 not found");
  EXPECT_EQ(generateIn(first, true), "async__i");
  EXPECT_EQ(generateIn(first, true), "async__ii");
  AsyncNameModel second;
  EXPECT_EQ(generateIn(second, true), "async__iii");
}

}  // namespace
}  // namespace ozm_test
