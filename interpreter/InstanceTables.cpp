// The lookups of one interpreted model, built once.
#include "interpreter/InstanceTables.h"

#include <algorithm>
#include <vector>

#include "interpreter/OzmSemantics.h"
#include "objectmodel/AsIs.h"
#include "ozm/Classification.h"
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

namespace {

template <class Statement>
void appendOfKind(const ozm::ConstBehaviourStatementVec& statements,
                  const Statement* (ozm::BehaviourStatement::*asKind)() const,
                  std::vector<const ozm::BehaviourStatement*>& out) {
  for (const ozm::BehaviourStatement* st : statements)
    if ((st->*asKind)() != nullptr) out.push_back(st);
}

EventTriggers makeTriggers(const ozm::OnEventStatement& statement) {
  EventTriggers triggers;
  triggers.builtin = ozm::TryGetBuiltinEventInstance(statement);
  for (const ozm::EventInstance* trigger : statement.getEvents())
    triggers.named.emplace_back(trigger->getName(), trigger);
  return triggers;
}

ActionFacts makeActionFacts(const ozm::BehaviourStatement& statement) {
  ActionFacts facts;
  facts.event = ozm::tryGetActionEventInstance(statement);
  facts.illegal = ozm::IsIllegal(statement);
  if (facts.event == nullptr) return facts;
  facts.name = facts.event->getName();
  facts.eventCall = OzmSemantics::IsEventCallAction(statement);
  facts.internal = OzmSemantics::IsInternalAction(statement);
  return facts;
}

StatementFacts makeStatementFacts(const ozm::BehaviourStatement& statement) {
  StatementFacts facts;
  if (const auto* guarded = statement.asGuardedStatement()) {
    facts.body = &guarded->getStatement();
  } else if (const auto* handler = statement.asOnEventStatement()) {
    facts.body = &handler->getStatement();
  } else if (const auto* compound = statement.asCompoundStatement()) {
    const ozm::ConstBehaviourStatementVec statements = compound->getStatements();
    facts.statements.assign(statements.begin(), statements.end());
  } else if (const auto* assignment = statement.asAssignmentStatement()) {
    facts.value = &assignment->getValue();
    facts.variable = &assignment->getVariable().getDeclaration();
    facts.stateVariable = ozm::IsStateVariable(*facts.variable);
  }
  return facts;
}

EventFacts makeEventFacts(const ozm::EventDeclaration& event) {
  EventFacts facts;
  facts.builtin = ozm::IsBuiltin(event);
  facts.valued = !facts.builtin && event.hasReturnType();
  facts.call = !facts.builtin && event.getDirection() == ozm::edirIn;
  return facts;
}

/// The entry of `key`, made by `make` the first time it is asked for.
template <typename Map, typename Make>
const typename Map::mapped_type& remembered(Map& map, const typename Map::key_type& key,
                                            Make make) {
  auto known = map.find(key);
  if (known == map.end()) known = map.emplace(key, make()).first;
  return known->second;
}

std::unordered_set<std::string> inputNamesOf(const ozm::PortDeclaration& port) {
  std::unordered_set<std::string> names;
  for (const ozm::PortEvent& pe : ozm::InputEvents(port)) names.insert(pe.str());
  return names;
}

}  // namespace

DeclarativeChoice DeclarativeChoice::of(const ozm::ConstBehaviourStatementVec& statements) {
  DeclarativeChoice choice;
  for (const ozm::GuardedStatement* gs : statements.asGuardedStatement()) {
    const ozm::Guard* guard = gs->tryGetGuard();
    if (const auto* expression = om::TryCast<ozm::ExpressionGuard>(guard))
      choice.guarded.emplace_back(gs, CompiledGuard::of(expression->getExpression()));
    else if (om::TryCast<ozm::OtherwiseGuard>(guard) != nullptr)
      choice.otherwise.push_back(gs);
    if (const ozm::OnEventStatement* handler = gs->getStatement().asOnEventStatement())
      choice.handlers.emplace(gs, handler);
  }
  appendOfKind(statements, &ozm::BehaviourStatement::asOnEventStatement, choice.unguarded);
  for (const ozm::BehaviourStatement* st : choice.unguarded)
    choice.handlers.emplace(st, st->asOnEventStatement());
  appendOfKind(statements, &ozm::BehaviourStatement::asCompoundStatement, choice.unguarded);
  appendOfKind(statements, &ozm::BehaviourStatement::asBlockingStatement, choice.unguarded);
  return choice;
}

const ozm::OnEventStatement* DeclarativeChoice::handlerOf(
    const ozm::BehaviourStatement& alternative) const {
  auto known = handlers.find(&alternative);
  return known != handlers.end() ? known->second : nullptr;
}

const ozm::EventInstance* EventTriggers::find(const std::string& name) const {
  for (const auto& [triggerName, trigger] : named)
    if (triggerName == name) return trigger;
  return nullptr;
}

const DeclarativeChoice& InstanceTables::choiceOf(const ozm::CompoundStatement& compound) {
  return remembered(choices, &compound,
                    [&] { return DeclarativeChoice::of(compound.getStatements()); });
}

const EventTriggers& InstanceTables::triggersOf(const ozm::OnEventStatement& statement) {
  return remembered(triggers, &statement, [&] { return makeTriggers(statement); });
}

const ActionFacts& InstanceTables::actionOf(const ozm::BehaviourStatement& statement) {
  return remembered(actions, &statement, [&] { return makeActionFacts(statement); });
}

const StatementFacts& InstanceTables::factsOf(const ozm::BehaviourStatement& statement) {
  return remembered(statements, &statement, [&] { return makeStatementFacts(statement); });
}

const EventFacts& InstanceTables::factsOf(const ozm::PortEvent& pe) {
  static const EventFacts none{true, false, false};
  if (pe.event == nullptr) return none;
  return remembered(eventFacts, pe.event, [&] { return makeEventFacts(*pe.event); });
}

const ozm::PortEvent& InstanceTables::portEventOf(const ozm::EventInstance& instance) {
  return remembered(portEvents, &instance, [&] { return ozm::PortEvent(instance); });
}

bool InstanceTables::isValidReturn(const ozm::PortEvent& pe, const std::string& text) {
  const std::optional<std::vector<std::string>>& texts =
      remembered(replyTexts, std::pair<const void*, const void*>(pe.port, pe.event),
                 [&]() -> std::optional<std::vector<std::string>> {
                   if (pe.getIntReturnType() != nullptr) return std::nullopt;
                   std::vector<std::string> all;
                   for (const ozm::PortReturn& reply : pe.PortReturns()) all.push_back(reply.str());
                   return all;
                 });
  if (!texts) return pe.IsValidReturn(text);
  return std::find(texts->begin(), texts->end(), text) != texts->end();
}

bool InstanceTables::isPortInput(const ozm::PortDeclaration& port, const std::string& name) {
  return remembered(portInputs, &port, [&] { return inputNamesOf(port); }).count(name) != 0;
}
