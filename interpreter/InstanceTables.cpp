// The lookups of one interpreted model, built once.
#include "interpreter/InstanceTables.h"

#include <algorithm>
#include <vector>

#include "interpreter/OzmSemantics.h"
#include "interpreter/TraceChannel.h"
#include "objectmodel/AsIs.h"
#include "ozm/Classification.h"
#include "ozm/EventSets.h"

// Answers the repeated questions of a stepping interpreter about one model out of tables. The
// constructor fills the name lookups and the port list; facts about statements, events and ports
// are made on first request and kept in an entry found by the object's identity. Adding an entry
// can move the others, while the facts behind their pointers stay put, so a method that looks up
// other objects finds its own entry again before storing. Facts build on one another: a step takes
// in its action and port event, a declarative choice its handlers' triggers.
InstanceTables::InstanceTables(const ozm::ModelDeclaration& model) {
  // Observable events come first and the first event of a name wins, as in a linear scan.
  for (const ozm::PortEvent& pe : ozm::ObservableEvents(model)) events.emplace(pe.str(), pe);
  for (const ozm::PortEvent& pe : ozm::InternalEvents(model)) events.emplace(pe.str(), pe);
  for (const ozm::PortEvent& pe : ozm::OutputEvents(model)) outputs.insert(pe.str());
  for (const ozm::PortEvent& pe : ozm::InputEvents(model)) inputs.insert(pe.str());
  // For a model that is no component the list stays empty, which portEventNamed takes as the sign
  // that no port can be matched.
  if (const ozm::ComponentDeclaration* component = model.asComponentDeclaration())
    componentPorts = component->getPorts();
  // Must be the first entry added, because knownPortEvent returns the front one for a port event
  // with neither port nor event. Its default facts already mark it as built-in, so only the texts
  // are filled in.
  PortEventEntry& silent = portEventEntries.emplace_back();
  silent.name = internText(ozm::PortEvent().str());
  silent.voidReturn = internText("return");
}

// The result points into a map that is filled only during construction, so it stays valid as long
// as the tables do.
const ozm::PortEvent* InstanceTables::findEvent(const std::string& name) const {
  auto it = events.find(name);
  return it != events.end() ? &it->second : nullptr;
}

ozm::PortEvent InstanceTables::portEventNamed(const std::string& name) const {
  // A full match is tried first, so the fallback to a bare port applies only to names that are no
  // observable or internal event.
  if (const ozm::PortEvent* known = findEvent(name)) return *known;
  if (componentPorts.empty()) return ozm::PortEvent();
  // Queue-flush markers and unknown events of a known port stand for that port alone.
  const std::string portName = channel::portOf(name);
  for (const ozm::PortDeclaration* port : componentPorts)
    if (port->getName() == portName) return ozm::PortEvent(port);
  return ozm::PortEvent();
}

namespace {

/// What a compound alone says about itself; its first nested compound decides otherwise.
enum class OwnVerdict { Declarative, Imperative, AsFirstCompound };

// Takes off one layer only: a blocking statement directly inside another is returned as a blocking
// statement.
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
    // The loop goes on after a compound is found, since a guarded or on-event statement further
    // down the list still makes the whole compound declarative.
    if (firstCompound == nullptr) firstCompound = own.asCompoundStatement();
  }
  return firstCompound != nullptr ? OwnVerdict::AsFirstCompound : OwnVerdict::Imperative;
}

}  // namespace

// The chain of first nested compounds is followed once; every compound on it shares the
// verdict, so that entering each level of a deep nesting costs the same.
bool InstanceTables::isDeclarative(const ozm::CompoundStatement& compound) {
  using Verdict = ObjectEntry::Verdict;
  std::vector<const ozm::CompoundStatement*> chain;
  const ozm::CompoundStatement* current = &compound;
  bool verdict = false;
  while (true) {
    // The verdict is copied rather than referred to, as looking up the next compound may move the
    // entries. One known from an earlier call ends the walk and holds for the whole chain so far.
    const Verdict known = entryOf(*current).declarative;
    if (known != Verdict::Unknown) {
      verdict = known == Verdict::Declarative;
      break;
    }
    chain.push_back(current);
    const ozm::CompoundStatement* next = nullptr;
    const OwnVerdict own = ownVerdict(*current, next);
    // With three compounds nested as first compounds and a guarded statement in the innermost, the
    // first two passes move inwards and the third ends here; all three are then marked
    // declarative.
    if (own != OwnVerdict::AsFirstCompound) {
      verdict = own == OwnVerdict::Declarative;
      break;
    }
    current = next;
  }
  for (const ozm::CompoundStatement* link : chain)
    entryOf(*link).declarative = verdict ? Verdict::Declarative : Verdict::Imperative;
  return verdict;
}

// Identities below the lowest one asked about so far move the table up; that happens only while
// the first steps meet the model's objects.
InstanceTables::ObjectEntry& InstanceTables::addEntry(OID oid) {
  if (entryNumbers.empty()) {
    // Until the first object arrives firstOid is a mere placeholder, so it is set here instead of
    // being compared.
    firstOid = oid;
  } else if (oid < firstOid) {
    // With a lowest identity of 100, asking about 97 puts three zeros in front, so 100 moves from
    // offset 0 to offset 3. The numbers themselves don't change, so the entries need no
    // reordering.
    entryNumbers.insert(entryNumbers.begin(), static_cast<std::size_t>(firstOid - oid), 0);
    firstOid = oid;
  }
  const auto offset = static_cast<std::size_t>(oid - firstOid);
  if (offset >= entryNumbers.size()) entryNumbers.resize(offset + 1, 0);
  if (entryNumbers[offset] == 0) {
    entries.emplace_back();
    // Taken after the append, the size is the new index plus one: the first entry gets number 1,
    // which leaves zero to mean that there is none.
    entryNumbers[offset] = static_cast<std::uint32_t>(entries.size());
  }
  return entries[entryNumbers[offset] - 1];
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
  // Names are interned here so that EventTriggers::find compares numbers instead of strings.
  for (const ozm::EventInstance* trigger : statement.getEvents())
    triggers.named.emplace_back(internText(trigger->getName()), trigger);
  return triggers;
}

ActionFacts makeActionFacts(const ozm::BehaviourStatement& statement) {
  ActionFacts facts;
  facts.event = ozm::tryGetActionEventInstance(statement);
  facts.illegal = ozm::IsIllegal(statement);
  facts.name = internText(facts.event != nullptr ? facts.event->getName() : std::string());
  // The illegal flag and the name are set before this return, so they are filled in for statements
  // that are no action too; the two call flags then stay false.
  if (facts.event == nullptr) return facts;
  facts.eventCall = OzmSemantics::IsEventCallAction(statement);
  facts.internal = OzmSemantics::IsInternalAction(statement);
  return facts;
}

/// Null for an expression that reads the state or computes.
std::shared_ptr<const StateVariableValue> literalValue(const ozm::Expression& value) {
  if (const auto* constant = om::TryCast<ozm::BooleanConstantExpression>(&value))
    return std::make_shared<const BoolStateVariableValue>(constant->getValue());
  if (const auto* constant = om::TryCast<ozm::IntConstantExpression>(&value))
    return std::make_shared<const IntStateVariableValue>(constant->getValue());
  if (const auto* constant = om::TryCast<ozm::EnumConstantExpression>(&value))
    return std::make_shared<const EnumStateVariableValue>(constant->getValue().getDeclaration());
  return nullptr;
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
    // For a variable that holds no state, stateType and literal stay null, even when the assigned
    // value is a constant.
    if (!ozm::IsStateVariable(*facts.variable)) return facts;
    facts.stateType = &facts.variable->getType().getDeclaration();
    facts.literal = literalValue(*facts.value);
  }
  return facts;
}

EventFacts makeEventFacts(const ozm::EventDeclaration& event) {
  EventFacts facts;
  facts.builtin = ozm::IsBuiltin(event);
  // A built-in event is neither valued nor a call, whatever its declaration says of return type or
  // direction.
  facts.valued = !facts.builtin && event.hasReturnType();
  facts.call = !facts.builtin && event.getDirection() == ozm::edirIn;
  return facts;
}

/// The fact that `slot` holds, made by `make` the first time it is asked for.
template <typename Fact, typename Make>
const Fact& rememberedIn(std::unique_ptr<const Fact>& slot, Make make) {
  // The slot must not move while `make` runs. Callers that pass a slot inside an entry therefore
  // use a `make` that only reads the model or interns text, and never one that looks up entries.
  if (slot == nullptr) slot = std::make_unique<const Fact>(make());
  return *slot;
}

std::vector<TextId> inputNamesOf(const ozm::PortDeclaration& port) {
  std::vector<TextId> names;
  for (const ozm::PortEvent& pe : ozm::InputEvents(port)) names.push_back(internText(pe.str()));
  return names;
}

/// None for an event with an integer reply.
std::optional<std::vector<TextId>> replyTextsOf(const ozm::PortEvent& pe) {
  // No list at all is different from an empty list: the first sends isValidReturn to the port
  // event itself, the second rejects every text.
  if (pe.getIntReturnType() != nullptr) return std::nullopt;
  std::vector<TextId> texts;
  for (const ozm::PortReturn& reply : pe.PortReturns()) texts.push_back(internText(reply.str()));
  return texts;
}

bool holds(const std::vector<TextId>& texts, TextId text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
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
    // Independent of the kind of guard: an on-event statement behind an otherwise guard is listed
    // as a handler as well.
    if (const ozm::OnEventStatement* handler = gs->getStatement().asOnEventStatement())
      choice.handlers.emplace_back(gs, DeclarativeChoice::Handler{handler});
  }
  appendOfKind(statements, &ozm::BehaviourStatement::asOnEventStatement, choice.unguarded);
  // Has to run while `unguarded` holds on-event statements only. After the compounds and blocking
  // statements are appended, the cast would give null handlers, which choiceOf dereferences.
  for (const ozm::BehaviourStatement* st : choice.unguarded)
    choice.handlers.emplace_back(st, DeclarativeChoice::Handler{st->asOnEventStatement()});
  appendOfKind(statements, &ozm::BehaviourStatement::asCompoundStatement, choice.unguarded);
  appendOfKind(statements, &ozm::BehaviourStatement::asBlockingStatement, choice.unguarded);
  return choice;
}

const ozm::EventInstance* EventTriggers::find(TextId name) const {
  // A linear search in listing order, so of two triggers with the same name the earlier one is
  // returned.
  for (const auto& [triggerName, trigger] : named)
    if (triggerName == name) return trigger;
  return nullptr;
}

// Making the choice adds entries for its handlers' triggers, so the compound's entry is looked
// up again once the choice is made.
const DeclarativeChoice& InstanceTables::choiceOf(const ozm::CompoundStatement& compound) {
  if (const DeclarativeChoice* known = entryOf(compound).choice.get()) return *known;
  auto choice =
      std::make_unique<DeclarativeChoice>(DeclarativeChoice::of(compound.getStatements()));
  for (auto& [alternative, handler] : choice->handlers) {
    handler.triggers = &triggersOf(*handler.statement);
    // The address stays good after the choice is moved into its entry: only the owning pointer
    // moves, and the handler list is not changed again.
    entryOf(*alternative).handler = &handler;
  }
  return *(entryOf(compound).choice = std::move(choice));
}

const EventTriggers& InstanceTables::triggersOf(const ozm::OnEventStatement& statement) {
  return rememberedIn(entryOf(statement).triggers, [&] { return makeTriggers(statement); });
}

const ActionFacts& InstanceTables::actionOf(const ozm::BehaviourStatement& statement) {
  return rememberedIn(entryOf(statement).action, [&] { return makeActionFacts(statement); });
}

// The step's facts look up other entries, which may move this one: its slot is found after.
const StepFacts& InstanceTables::stepOf(const ozm::BehaviourStatement& statement) {
  if (const StepFacts* known = entryOf(statement).step.get()) return *known;
  // Both this reference and the port event below lie behind entry pointers, so they survive the
  // entries added in between.
  const ActionFacts& action = actionOf(statement);
  const ozm::PortEvent* pe = action.event != nullptr ? &portEventOf(*action.event) : nullptr;
  auto facts = std::make_unique<const StepFacts>(StepFacts::Statement(statement, action, pe));
  return *(entryOf(statement).step = std::move(facts));
}

const StatementFacts& InstanceTables::factsOf(const ozm::BehaviourStatement& statement) {
  return rememberedIn(entryOf(statement).statement, [&] { return makeStatementFacts(statement); });
}

const ozm::PortEvent& InstanceTables::portEventOf(const ozm::EventInstance& instance) {
  return rememberedIn(entryOf(instance).portEvent, [&] { return ozm::PortEvent(instance); });
}

InstanceTables::PortEventEntry& InstanceTables::knownPortEvent(const ozm::PortEvent& pe) {
  if (pe.event == nullptr && pe.port == nullptr) return portEventEntries.front();
  // Filed under the event when there is one, else under the port. An event's list then holds one
  // record for each port it was asked about on, told apart by the port pointer, which may be null.
  auto& known = pe.event != nullptr ? entryOf(*pe.event).portEvents : entryOf(*pe.port).portEvents;
  for (PortEventEntry* entry : known)
    if (entry->port == pe.port) return *entry;
  PortEventEntry entry;
  entry.port = pe.port;
  entry.name = internText(pe.str());
  entry.voidReturn = internText(pe.port != nullptr ? pe.port->getName() + ".return" : "return");
  if (pe.event != nullptr) entry.facts = makeEventFacts(*pe.event);
  // Room is made before the record is created, so that adding its pointer can't fail and leave a
  // record in the deque that no list refers to.
  known.reserve(known.size() + 1);
  return *known.emplace_back(&portEventEntries.emplace_back(std::move(entry)));
}

bool InstanceTables::isValidReturn(const ozm::PortEvent& pe, TextId text) {
  const auto& texts = rememberedIn(portEventEntry(pe).replies, [&] { return replyTextsOf(pe); });
  // Only integer replies reach the port event's own check, which needs the text itself rather than
  // its number.
  return texts ? holds(*texts, text) : pe.IsValidReturn(textOf(text));
}

bool InstanceTables::isPortInput(const ozm::PortDeclaration& port, TextId name) {
  // The port's input names are listed on the first question and searched by number after that; a
  // port without input events keeps an empty list and answers false.
  return holds(rememberedIn(entryOf(port).inputNames, [&] { return inputNamesOf(port); }), name);
}
