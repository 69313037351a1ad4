// The stacks on which the grammar keeps its dotted names and lists while it builds them: a
// semantic value is then a pair of indices, which the engine moves with a copy, never a container.
#pragma once

#include <cassert>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "objectmodel/OID.h"
#include "parser/Types.h"

namespace language {

/// The entries [begin, end) of a GrammarStack.
struct StackRange {
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
};

/// Ranges live as the values of the engine's stack do: a value deeper in that stack was made
/// before those above it, and its range lies below theirs. So when a list grows or a value is
/// read for the last time, whatever lies above it is left over (from values that error recovery
/// dropped) or read already, and goes.
template <typename T>
class GrammarStack {
 public:
  /// The entries of a range for the length of one action: given back when the statement that
  /// took them ends, so that all arguments of one call can be read first.
  class Taken {
   public:
    Taken(GrammarStack& stack, StackRange range) : m_Stack(stack), m_Range(range) {}
    Taken(const Taken&) = delete;
    Taken& operator=(const Taken&) = delete;
    ~Taken() { m_Stack.release(m_Range); }

    std::span<const T> entries() const { return m_Stack.view(m_Range); }
    std::vector<T> copied() const {
      const std::span<const T> all = entries();
      return std::vector<T>(all.begin(), all.end());
    }
    /// The sole entry of a one-entry range.
    const T& only() const {
      assert(m_Range.end == m_Range.begin + 1 && "a single value takes one entry");
      return m_Stack.m_Entries[m_Range.begin];
    }

   private:
    GrammarStack& m_Stack;
    StackRange m_Range;
  };

  /// An empty range at the top.
  StackRange start() const { return {top(), top()}; }
  /// A range of one entry at the top.
  StackRange push(T entry) {
    m_Entries.push_back(std::move(entry));
    return {top() - 1, top()};
  }
  /// The range with the entry appended at its end.
  StackRange append(StackRange range, T entry) {
    dropAbove(range);
    m_Entries.push_back(std::move(entry));
    return {range.begin, top()};
  }
  /// The range with the entry put before its first.
  StackRange prepend(T entry, StackRange range) {
    dropAbove(range);
    m_Entries.insert(m_Entries.begin() + range.begin, std::move(entry));
    return {range.begin, top()};
  }
  /// The entries of first followed by those of second, which was made after it.
  StackRange join(StackRange first, StackRange second) {
    dropAbove(second);
    if (first.end != second.begin) {
      std::move(m_Entries.begin() + second.begin, m_Entries.end(), m_Entries.begin() + first.end);
      m_Entries.resize(first.end + (second.end - second.begin));
    }
    return {first.begin, top()};
  }
  Taken take(StackRange range) { return Taken(*this, range); }
  std::span<const T> view(StackRange range) const {
    assert(range.begin <= range.end && range.end <= top() && "a range lies in its stack");
    return std::span<const T>(m_Entries.data() + range.begin, range.end - range.begin);
  }
  std::size_t size() const { return m_Entries.size(); }

 private:
  std::uint32_t top() const { return static_cast<std::uint32_t>(m_Entries.size()); }
  void dropAbove(StackRange range) {
    assert(range.end <= top() && "a range in use is never dropped");
    m_Entries.erase(m_Entries.begin() + range.end, m_Entries.end());
  }
  void release(StackRange range) {
    if (range.begin < top()) m_Entries.erase(m_Entries.begin() + range.begin, m_Entries.end());
  }

  std::vector<T> m_Entries;
};

/// A call form as the grammar carries it: the dotted name and the argument list on their stacks.
struct CallForm {
  StackRange names;
  StackRange args;
  bool hasargs = false;
};

/// Both stacks of one engine's parse.
struct GrammarStacks {
  GrammarStack<Name> names;
  GrammarStack<OID> lists;

  /// The call form's parts for the length of one action.
  class TakenCall {
   public:
    TakenCall(GrammarStacks& stacks, const CallForm& form)
        : m_Names(stacks.names.take(form.names)),
          m_Args(stacks.lists.take(form.args)),
          m_HasArgs(form.hasargs) {}
    operator Compound() const {
      return m_HasArgs ? Compound(m_Names.entries(), m_Args.entries())
                       : Compound(m_Names.entries());
    }

   private:
    GrammarStack<Name>::Taken m_Names;
    GrammarStack<OID>::Taken m_Args;
    bool m_HasArgs;
  };

  TakenCall takeCall(const CallForm& form) { return TakenCall(*this, form); }
};

}  // namespace language
