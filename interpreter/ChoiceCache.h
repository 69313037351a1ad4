// What a state learnt about a declarative choice ahead of stepping it, kept so that no guard is
// evaluated twice on the same variables.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

#include "interpreter/ChoiceOutlook.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Utilities.h"

/// Two findings, each valid only until the state's next step of the statement they name:
///  - the passed statement: the alternative a choice has just pushed, whose guard it found
///    passable. The child that takes the alternative inherits it; the step of that guarded
///    statement forgets it.
///  - the prepared alternatives of a compound, found while deciding an activation on unchanged
///    variables. They belong to the state that found them and to the children of that
///    activation; any other copy starts without them, and the next choice of that compound
///    takes them. With them may come their outlook under one activation, which that choice
///    reads instead of looking again when it is made under that activation.
class ChoiceCache {
 public:
  using Alternatives = std::vector<const ozm::BehaviourStatement*>;

  ChoiceCache() = default;
  ChoiceCache(ChoiceCache&&) = default;
  ChoiceCache& operator=(ChoiceCache&&) = default;
  // Copying is spelt out by forCopy, so that no copy takes the prepared alternatives by accident.
  ChoiceCache(const ChoiceCache&) = delete;
  ChoiceCache& operator=(const ChoiceCache&) = delete;

  /// What a plain copy of the state takes: the passed statement alone.
  ChoiceCache forCopy() const {
    ChoiceCache copy;
    copy.m_passed = m_passed;
    return copy;
  }

  /// A choice pushed `alternative`, having found its guard passable.
  void pass(const ozm::BehaviourStatement& alternative) { m_passed = &alternative; }
  /// Whether the choice found `statement` passable just now; forgets it either way.
  bool takePassed(const ozm::BehaviourStatement& statement) {
    return std::exchange(m_passed, nullptr) == &statement;
  }

  /// The alternatives that the next choice of `compound` takes; the storage of the last ones
  /// taken holds them.
  void prepare(const ozm::CompoundStatement& compound, const Alternatives& alternatives) {
    m_prepared = &compound;
    m_alternatives.assign(alternatives.begin(), alternatives.end());
  }
  /// The outlook of the prepared alternatives when the choice is made under `activation`.
  void prepareOutlook(const ozm::PortEvent& activation, const ChoiceOutlook& outlook) {
    m_outlookActivation = activation;
    m_outlook = outlook;
    m_hasOutlook = true;
  }
  /// The alternatives prepared for `compound`, now forgotten; false when none were.
  bool takePrepared(const ozm::CompoundStatement& compound, Alternatives& alternatives) {
    m_takenOutlook = false;
    if (m_prepared != &compound) return false;
    m_prepared = nullptr;
    alternatives.swap(m_alternatives);
    m_takenOutlook = std::exchange(m_hasOutlook, false);
    return true;
  }
  /// The outlook prepared with the alternatives that takePrepared gave last, when it was found
  /// under `activation`; null otherwise.
  const ChoiceOutlook* takenOutlook(const ozm::PortEvent& activation) const {
    return m_takenOutlook && m_outlookActivation == activation ? &m_outlook : nullptr;
  }
  bool hasPrepared() const { return m_prepared != nullptr; }
  /// Empty storage for the alternatives of a choice: that of the last choice taken, when this
  /// state keeps it, so that a choice at every thread does not allocate.
  Alternatives spare() {
    Alternatives storage;
    if (m_prepared == nullptr) storage.swap(m_alternatives);
    storage.clear();
    return storage;
  }
  /// Keeps the storage of alternatives a choice has taken for the next one.
  void recycle(Alternatives&& taken) {
    if (m_prepared != nullptr || m_alternatives.capacity() != 0) return;
    taken.clear();
    m_alternatives.swap(taken);
  }

  /// Hands the prepared alternatives to a child of the activation that found them.
  void handPreparedTo(ChoiceCache& child) const {
    assert(child.m_prepared == nullptr && "a child starts without prepared alternatives");
    child.m_prepared = m_prepared;
    child.m_alternatives = m_alternatives;
    child.m_hasOutlook = m_hasOutlook;
    child.m_outlookActivation = m_outlookActivation;
    child.m_outlook = m_outlook;
  }
  /// Once handed to the children, they are theirs alone.
  void forgetPrepared() {
    m_prepared = nullptr;
    m_alternatives.clear();
    m_hasOutlook = false;
  }

 private:
  const ozm::BehaviourStatement* m_passed = nullptr;
  const ozm::CompoundStatement* m_prepared = nullptr;
  Alternatives m_alternatives;
  /// Whether the prepared alternatives come with their outlook, and whether those that
  /// takePrepared gave last did.
  bool m_hasOutlook = false;
  bool m_takenOutlook = false;
  ozm::PortEvent m_outlookActivation;
  ChoiceOutlook m_outlook;
};
