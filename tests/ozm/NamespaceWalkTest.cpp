// The walk of namespaces: the order it meets them in, what Skip and Stop leave out, the context
// each namespace hands to those inside it, lists, and nesting deeper than recursion could take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixture.h"
#include "ozm/NamespaceWalk.h"

namespace {

using ozm::Walk;

// Builds namespace trees in the model and records what a walk reports as one flat list of strings,
// so a single comparison checks both order and omissions. A test stores its tree with space(),
// passes pre() and post() to the walk and reads trace, which it must clear before a second walk.
class NamespaceWalk : public ozmtest::ModelFixture {
 protected:
  // The inner namespaces must already be in the model, since only their ids are added to the copy.
  // Nested calls satisfy this because arguments are evaluated first, and the order of `inside`
  // becomes the stored order.
  const ozm::Namespace& space(const std::string& name,
                              const std::vector<const ozm::Namespace*>& inside = {}) {
    return edit(create<ozm::Namespace>(), [&](ozm::Namespace& copy) {
      copy.setName(name);
      for (const ozm::Namespace* each : inside) copy.addToNamespaces(each->getOid());
    });
  }

  /// T { A { A1 A2 } B }
  const ozm::Namespace& sample() {
    return space("T", {&space("A", {&space("A1"), &space("A2")}), &space("B")});
  }

  // The name and the answer are captured by value because the returned callable outlives the
  // parameters.
  auto pre(Walk answer = Walk::Into, const std::string& at = "") {
    return [this, answer, at](const ozm::Namespace& ns) {
      trace.push_back(ns.getName());
      return ns.getName() == at ? answer : Walk::Into;
    };
  }
  // The slash tells leaving a namespace from entering it in the shared trace.
  auto post() {
    return [this](const ozm::Namespace& ns) { trace.push_back("/" + ns.getName()); };
  }

  std::vector<std::string> trace;
};

TEST_F(NamespaceWalk, NamespacesComeInStoredOrderEachSubtreeFinishedBeforeTheNext) {
  // False means the walk ran to its end without a Stop.
  EXPECT_FALSE(ozm::walkNamespaces(sample(), pre(), post()));
  EXPECT_EQ(trace,
            (std::vector<std::string>{"T", "A", "A1", "/A1", "A2", "/A2", "/A", "B", "/B", "/T"}));
  trace.clear();
  ozm::walkNamespacesBottomUp(sample(), post());
  EXPECT_EQ(trace, (std::vector<std::string>{"/A1", "/A2", "/A", "/B", "/T"}));
}

TEST_F(NamespaceWalk, SkipPassesOverTheInnerNamespacesAndStopEndsTheWalk) {
  const ozm::Namespace& top = sample();
  EXPECT_FALSE(ozm::walkNamespaces(top, pre(Walk::Skip, "A"), post()));
  // A skipped namespace is entered but never left: "/A" is missing along with A1 and A2.
  EXPECT_EQ(trace, (std::vector<std::string>{"T", "A", "B", "/B", "/T"}));
  trace.clear();
  EXPECT_TRUE(ozm::walkNamespaces(top, pre(Walk::Stop, "A1"), post()));
  // Stop also drops the leave calls of the namespaces still open, here T and A.
  EXPECT_EQ(trace, (std::vector<std::string>{"T", "A", "A1"}));
}

TEST_F(NamespaceWalk, EachNamespaceHandsItsContextToTheNamespacesInsideIt) {
  // The path of names: a sibling must not see what its elder sibling added.
  auto enter = [this](const ozm::Namespace& ns, std::string& path) {
    path += "/" + ns.getName();
    trace.push_back(path);
  };
  // Leaving sees the path as enter left it for this same namespace, not as the inner ones extended
  // it.
  auto leave = [this](const ozm::Namespace& ns, const std::string& path) {
    trace.push_back("end " + ns.getName() + " at " + path);
  };
  ozm::walkNamespacesWith(sample(), std::string("root"), enter, leave);
  EXPECT_EQ(trace,
            (std::vector<std::string>{"root/T", "root/T/A", "root/T/A/A1", "end A1 at root/T/A/A1",
                                      "root/T/A/A2", "end A2 at root/T/A/A2", "end A at root/T/A",
                                      "root/T/B", "end B at root/T/B", "end T at root/T"}));
  // Every namespace of a list starts from the given context.
  trace.clear();
  // L itself is not walked, only its list, so no path contains its name.
  const ozm::Namespace& list = space("L", {&space("X", {&space("Y")}), &space("Z")});
  ozm::walkNamespacesWith(list.getNamespaces(), std::string(), enter);
  EXPECT_EQ(trace, (std::vector<std::string>{"/X", "/X/Y", "/Z"}));
}

TEST_F(NamespaceWalk, NestingTwentyThousandDeepTakesNoNativeStack) {
  const int depth = 20000;
  const ozm::Namespace* inner = &space("n");
  for (int i = 0; i < depth; ++i) inner = &space("n", {inner});
  int entered = 0;
  int deepest = 0;
  ozm::walkNamespacesWith(*inner, 0, [&](const ozm::Namespace&, int& level) {
    ++entered;
    // Plain assignment is enough for the maximum, because in a single chain each namespace entered
    // is one level deeper than the last.
    deepest = ++level;
  });
  EXPECT_EQ(entered, depth + 1);
  EXPECT_EQ(deepest, depth + 1);
}

}  // namespace
