// The grammar's stacks of names and lists: what error recovery leaves on them never reaches a
// value, and what an action takes stays readable until its statement ends.
#include <gtest/gtest.h>

#include <vector>

#include "parser/GrammarStack.h"

namespace {

using language::GrammarStack;
using language::StackRange;

std::vector<OID> entries(const GrammarStack<OID>& stack, StackRange range) {
  const auto view = stack.view(range);
  return std::vector<OID>(view.begin(), view.end());
}

/// Two ranges of one stack, read in one call as an action reads its arguments.
std::vector<OID> joined(std::span<const OID> a, std::span<const OID> b) {
  std::vector<OID> all(a.begin(), a.end());
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

TEST(GrammarStack, AListGrowsOverWhatErrorRecoveryLeftAboveIt) {
  GrammarStack<OID> stack;
  StackRange list = stack.append(stack.start(), 1);
  // An inner list that recovery dropped without reading it.
  stack.append(stack.start(), 7);
  list = stack.append(list, 2);
  EXPECT_EQ(entries(stack, list), (std::vector<OID>{1, 2}));
  EXPECT_EQ(stack.size(), 2u);
}

TEST(GrammarStack, JoinAndPrependKeepReadingOrder) {
  GrammarStack<OID> stack;
  const StackRange first = stack.append(stack.push(1), 2);
  stack.push(7);  // dropped by recovery
  const StackRange second = stack.push(3);
  const StackRange both = stack.join(first, second);
  EXPECT_EQ(entries(stack, both), (std::vector<OID>{1, 2, 3}));
  EXPECT_EQ(entries(stack, stack.prepend(0, both)), (std::vector<OID>{0, 1, 2, 3}));
}

TEST(GrammarStack, TakenRangesStayUntilTheStatementEndsThenGo) {
  GrammarStack<OID> stack;
  const StackRange outer = stack.push(1);
  const StackRange a = stack.append(stack.start(), 2);
  const StackRange b = stack.append(stack.push(3), 4);
  EXPECT_EQ(joined(stack.take(a).entries(), stack.take(b).entries()), (std::vector<OID>{2, 3, 4}));
  EXPECT_EQ(stack.size(), 1u);
  EXPECT_EQ(stack.take(outer).copied(), (std::vector<OID>{1}));
  EXPECT_EQ(stack.size(), 0u);
}

TEST(GrammarStack, AnEmptyListTakesNothingBelowIt) {
  GrammarStack<OID> stack;
  const StackRange outer = stack.push(1);
  EXPECT_TRUE(stack.take(stack.start()).copied().empty());
  EXPECT_EQ(entries(stack, outer), (std::vector<OID>{1}));
}

}  // namespace
