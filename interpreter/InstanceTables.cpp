// The lookups of one interpreted model, built once.
#include "interpreter/InstanceTables.h"

#include <vector>

#include "ozm/EventSets.h"

InstanceTables::InstanceTables(const ozm::ModelDeclaration& model) {
  // Observable events come first and the first event of a name wins, as in a linear scan.
  for (const ozm::PortEvent& pe : ozm::ObservableEvents(model)) events.emplace(pe.str(), pe);
  for (const ozm::PortEvent& pe : ozm::InternalEvents(model)) events.emplace(pe.str(), pe);
  for (const ozm::PortEvent& pe : ozm::OutputEvents(model)) outputs.insert(pe.str());
  for (const ozm::PortEvent& pe : ozm::InputEvents(model)) inputs.insert(pe.str());
}

const ozm::PortEvent* InstanceTables::findEvent(const std::string& name) const {
  auto it = events.find(name);
  return it != events.end() ? &it->second : nullptr;
}

namespace {

/// What a compound alone says about itself; its first nested compound decides otherwise.
enum class OwnVerdict { Declarative, Imperative, AsFirstCompound };

const ozm::BehaviourStatement& unwrapBlocking(const ozm::BehaviourStatement& st) {
  const ozm::BlockingStatement* blocking = st.asBlockingStatement();
  return blocking != nullptr ? blocking->getStatement() : st;
}

// A blocking statement counts as the statement it blocks on.
OwnVerdict ownVerdict(const ozm::CompoundStatement& compound,
                      const ozm::CompoundStatement*& firstCompound) {
  const ozm::ConstBehaviourStatementVec statements = compound.getStatements();
  if (statements.empty()) return OwnVerdict::Imperative;
  firstCompound = nullptr;
  for (const ozm::BehaviourStatement* st : statements) {
    const ozm::BehaviourStatement& own = unwrapBlocking(*st);
    if (own.asGuardedStatement() != nullptr || own.asOnEventStatement() != nullptr)
      return OwnVerdict::Declarative;
    if (firstCompound == nullptr) firstCompound = own.asCompoundStatement();
  }
  return firstCompound != nullptr ? OwnVerdict::AsFirstCompound : OwnVerdict::Imperative;
}

}  // namespace

// The chain of first nested compounds is followed once; every compound on it shares the
// verdict, so that entering each level of a deep nesting costs the same.
bool InstanceTables::isDeclarative(const ozm::CompoundStatement& compound) {
  std::vector<const ozm::CompoundStatement*> chain;
  const ozm::CompoundStatement* current = &compound;
  bool verdict = false;
  while (true) {
    auto known = declarative.find(current);
    if (known != declarative.end()) {
      verdict = known->second;
      break;
    }
    chain.push_back(current);
    const ozm::CompoundStatement* next = nullptr;
    const OwnVerdict own = ownVerdict(*current, next);
    if (own != OwnVerdict::AsFirstCompound) {
      verdict = own == OwnVerdict::Declarative;
      break;
    }
    current = next;
  }
  for (const ozm::CompoundStatement* link : chain) declarative.emplace(link, verdict);
  return verdict;
}
