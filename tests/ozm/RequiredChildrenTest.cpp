// The generated count of each class's required descendants is what creating the class with its
// required children takes: builders that set those children themselves skip exactly as many
// identities, so that every identity after them stays as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "ozm/AllClasses.g.h"
#include "ozm/RequiredChildren.g.h"
#include "tests/ozm/AllClassNames.h"
#include "tests/ozm/ModelFixture.h"

namespace {

class RequiredChildren : public ozmtest::ModelFixture {
 protected:
  /// The identities that creating T with its required children took, beyond its own.
  template <class T>
  std::size_t identitiesTakenBeyondItself() {
    const OID first = model.createRecursive(T::ClassName).getOid();
    const OID next = std::make_unique<ozm::File>()->getOid();
    return static_cast<std::size_t>(next - first - 1);
  }
};

TEST_F(RequiredChildren, CountWhatCreationTakesForEveryClass) {
#define OZM_EXPECT_COUNT(Class)                          \
  EXPECT_EQ(identitiesTakenBeyondItself<ozm::Class>(),   \
            ozm::RequiredDescendants<ozm::Class>::value) \
      << #Class;
  OZM_TEST_ALL_CLASSES(OZM_EXPECT_COUNT)
#undef OZM_EXPECT_COUNT
}

}  // namespace
