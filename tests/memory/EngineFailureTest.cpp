// The parser engine when memory runs out as it is made: its stack reserves room in its
// constructor, which must throw std::bad_alloc rather than end the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <new>

#include "FailingNew.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "parser/BisonParser.hh"
#include "parser/Parser.h"

namespace {

/// Makes an engine with allocation `failAt` of its construction failing; exits 1 when that threw,
/// 0 when the construction made fewer allocations.
[[noreturn]] void constructFailingAt(long failAt) {
  ozm::Factory factory;
  om::ObjectModel model(factory);
  language::Parser driver(model);
  failingnew::Counters counters;
  counters.failAt = failAt;
  failingnew::arm(&counters);
  try {
    language::BisonParser engine(driver);
  } catch (const std::bad_alloc&) {
    _exit(1);
  }
  _exit(0);
}

TEST(EngineUnderFailure, ConstructionThrows) {
  long failAt = 1;
  for (; failAt < 10; ++failAt) {
    bool threw = false;
    EXPECT_EXIT({ constructFailingAt(failAt); },
                [&threw](int status) {
                  threw = WIFEXITED(status) && WEXITSTATUS(status) == 1;
                  return WIFEXITED(status);
                },
                "")
        << "allocation " << failAt;
    if (!threw) break;
  }
  EXPECT_GT(failAt, 1) << "the engine allocates as it is made";
}

}  // namespace
