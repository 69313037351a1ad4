// What the interpreter looks up about one model again and again while it steps: trace names of
// the instance's events, which compound statements choose declaratively and between what, and
// the triggers of on-event statements. Built once per
// instance, since the model does not change while it is interpreted.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "interpreter/ExpressionEvaluator.h"
#include "interpreter/InternedText.h"
#include "interpreter/StepFacts.h"
#include "interpreter/TextIdMap.h"
#include "objectmodel/OID.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Utilities.h"

struct EventTriggers;

/// The alternatives of a declarative compound, sorted as the choice takes them.
struct DeclarativeChoice {
  /// The on-event statement an alternative steps to first, with its triggers once the
  /// instance's tables have resolved them.
  struct Handler {
    const ozm::OnEventStatement* statement = nullptr;
    const EventTriggers* triggers = nullptr;
  };

  /// Guarded statements with an expression guard, with that guard compiled.
  std::vector<std::pair<const ozm::GuardedStatement*, CompiledGuard>> guarded;
  /// Taken only when no expression guard passes.
  std::vector<const ozm::GuardedStatement*> otherwise;
  /// On-event statements, then compounds, then blocking statements, each in listing order.
  std::vector<const ozm::BehaviourStatement*> unguarded;
  /// The on-event statement that an alternative steps to first: itself, or the statement that
  /// its guard guards. Alternatives that start otherwise are not listed.
  std::vector<std::pair<const ozm::BehaviourStatement*, Handler>> handlers;

  /// The alternatives of these statements, in the order the choice takes them.
  static DeclarativeChoice of(const ozm::ConstBehaviourStatementVec& statements);

  /// Appends the guarded statements that can be taken: those whose expression guard `holds`,
  /// in listing order (so the first guard that fails to evaluate is the one reported), or, when
  /// none holds, those with an otherwise guard.
  template <class Holds, class Out>
  void appendPassable(const Holds& holds, Out& out) const {
    const std::size_t before = out.size();
    for (const auto& [statement, guard] : guarded)
      if (holds(guard)) out.push_back(statement);
    if (out.size() == before) out.insert(out.end(), otherwise.begin(), otherwise.end());
  }
};

/// What an on-event statement is triggered by.
struct EventTriggers {
  /// The built-in trigger that makes the handler a silent one; null when there is none.
  const ozm::EventInstance* builtin = nullptr;
  /// Every trigger with its trace name, in listing order.
  std::vector<std::pair<TextId, const ozm::EventInstance*>> named;
  /// The first trigger of that name; null when none.
  const ozm::EventInstance* find(TextId name) const;
};

/// What a statement is as an action: an action statement, or an assignment of an action's value.
struct ActionFacts {
  /// The event the statement calls or sends; null for a statement that is no action.
  const ozm::EventInstance* event = nullptr;
  bool illegal = false;
  /// A call that waits for its return, as opposed to a sent out-event.
  bool eventCall = false;
  /// A call on an internal port.
  bool internal = false;
  /// The event's name as the trace shows it; the empty text for a statement that is no action.
  TextId name{};
};

/// What the stepping core reads of a statement, read off the model once: the object model's
/// members are looked up by name, too slowly for every step.
struct StatementFacts {
  /// For a guarded or on-event statement: the statement it runs.
  const ozm::BehaviourStatement* body = nullptr;
  /// For an assignment: its variable and value, and the variable's type when it holds state.
  const ozm::VariableDeclaration* variable = nullptr;
  const ozm::Expression* value = nullptr;
  const ozm::TypeDeclaration* stateType = nullptr;
  /// The value itself when it is a literal, made once and shared by every state it is put in.
  std::shared_ptr<const StateVariableValue> literal;
  /// For a compound: its statements in listing order.
  std::vector<const ozm::BehaviourStatement*> statements;
};

/// What the stepping core asks of an event again and again, read off the model once.
struct EventFacts {
  /// One of the built-in events: an activation by it is silent.
  bool builtin = false;
  /// A visible event with a return type.
  bool valued = false;
  /// A visible event coming into the interface that declares it.
  bool call = false;
};

class InstanceTables {
 public:
  InstanceTables(const InstanceTables&) = delete;
  InstanceTables& operator=(const InstanceTables&) = delete;
  explicit InstanceTables(const ozm::ModelDeclaration& model);

  /// The observable or internal event that a trace name stands for; null when none.
  const ozm::PortEvent* findEvent(const std::string& name) const;
  bool isOutputEvent(const std::string& name) const { return outputs.count(name) != 0; }
  bool isInputEvent(const std::string& name) const { return inputs.count(name) != 0; }
  /// The port event a trace name stands for; a component's known port with an unknown event
  /// gives that port without event, anything else the empty port event.
  ozm::PortEvent portEventNamed(const std::string& name) const;
  /// The same, found once for each text.
  ozm::PortEvent portEventNamed(TextId name) {
    return namedEvents.remembered(name, [&] { return portEventNamed(textOf(name)); });
  }
  bool isOutputEvent(TextId name) {
    return outputNames.remembered(name, [&] { return isOutputEvent(textOf(name)); });
  }
  /// The same answer as ozm::IsDeclarative, remembered for every compound of a nested chain.
  bool isDeclarative(const ozm::CompoundStatement& compound);
  const DeclarativeChoice& choiceOf(const ozm::CompoundStatement& compound);
  /// The handler an alternative of a declarative choice steps to first; null when it starts
  /// with another statement or its choice was not asked for yet.
  const DeclarativeChoice::Handler* handlerOf(const ozm::BehaviourStatement& alternative) {
    return entryOf(alternative).handler;
  }
  const EventTriggers& triggersOf(const ozm::OnEventStatement& statement);
  const ActionFacts& actionOf(const ozm::BehaviourStatement& statement);
  /// The facts of the recorded step of a statement, made once: a statement is recorded at every
  /// step of it.
  const StepFacts& stepOf(const ozm::BehaviourStatement& statement);
  const StatementFacts& factsOf(const ozm::BehaviourStatement& statement);
  /// The facts of a port event's event; those of a built-in one for a port event without.
  const EventFacts& factsOf(const ozm::PortEvent& pe) { return portEventEntry(pe).facts; }
  /// The same as pe.str(), remembered: an activation's name is matched at every handler.
  TextId nameOf(const ozm::PortEvent& pe) { return portEventEntry(pe).name; }
  /// The trace text of a void reply to pe: "return" behind its port's name and a dot, if any.
  TextId voidReturnOf(const ozm::PortEvent& pe) { return portEventEntry(pe).voidReturn; }
  /// The same as ozm::PortEvent(instance), remembered.
  const ozm::PortEvent& portEventOf(const ozm::EventInstance& instance);
  /// The same answer as pe.IsValidReturn(text); the reply texts of an event without an integer
  /// reply are listed once.
  bool isValidReturn(const ozm::PortEvent& pe, TextId text);
  /// The number of the trace text of pe's reply that carries `value`, as `make` writes it; made
  /// once for each of the first values asked about.
  template <class Make>
  TextId replyTextOf(const ozm::PortEvent& pe, const StateVariableValue& value, Make make) {
    std::vector<ReplyText>& known = portEventEntry(pe).replyTexts;
    const std::type_info& kind = typeid(value);
    const std::uint64_t word = value.word();
    for (const ReplyText& reply : known)
      if (*reply.kind == kind && reply.word == word) return reply.text;
    const TextId text = internText(make());
    if (known.size() < kMostRememberedReplies) known.push_back({&kind, word, text});
    return text;
  }
  /// The reply value that the trace text stands for as a reply of pe, as `make` finds it (null
  /// for none); found once for each of the first texts asked about.
  template <class Make>
  std::unique_ptr<StateVariableValue> replyValueOf(const ozm::PortEvent& pe, TextId text,
                                                   Make make) {
    auto& known = portEventEntry(pe).replyValues;
    for (const auto& [reply, value] : known)
      if (reply == text) return value ? value->clone() : nullptr;
    std::unique_ptr<StateVariableValue> made = make();
    if (known.size() < kMostRememberedReplies)
      known.emplace_back(text, made ? made->clone() : nullptr);
    return made;
  }
  /// The same answer as ozm::IsPortInputEvent, from the port's names listed once.
  bool isPortInput(const ozm::PortDeclaration& port, TextId name);

 private:
  /// A reply value by its kind and word, which tell it from every other, with its trace text.
  struct ReplyText {
    const std::type_info* kind;
    std::uint64_t word;
    TextId text;
  };
  /// Wide integer subranges give many replies: past these, each is found anew.
  static constexpr std::size_t kMostRememberedReplies = 64;

  /// What the tables know of an event on one port.
  struct PortEventEntry {
    const ozm::PortDeclaration* port = nullptr;
    TextId name{};
    TextId voidReturn{};
    /// Those of the event itself; those of a built-in event for a port event without event.
    EventFacts facts{true, false, false};
    /// The reply texts, once asked for; none for an integer reply, read off the text.
    std::unique_ptr<const std::optional<std::vector<TextId>>> replies;
    std::vector<ReplyText> replyTexts;
    /// Trace texts with the reply value each stands for, null for none.
    std::vector<std::pair<TextId, std::unique_ptr<const StateVariableValue>>> replyValues;
  };
  /// A port event asked about lately, by a hash of its pointers: the threads of a search ask
  /// about their activations again and again.
  struct RecentPortEvent {
    const void* port = nullptr;
    const void* event = nullptr;
    PortEventEntry* entry = nullptr;
  };
  static constexpr std::size_t kRecentPortEvents = 16;

  PortEventEntry& portEventEntry(const ozm::PortEvent& pe) {
    const auto bits =
        reinterpret_cast<std::uintptr_t>(pe.port) ^ reinterpret_cast<std::uintptr_t>(pe.event);
    RecentPortEvent& recent = recentPortEvents[(bits >> 4 ^ bits >> 9) % kRecentPortEvents];
    if (recent.entry != nullptr && recent.port == pe.port && recent.event == pe.event)
      return *recent.entry;
    recent = {pe.port, pe.event, &knownPortEvent(pe)};
    return *recent.entry;
  }
  PortEventEntry& knownPortEvent(const ozm::PortEvent& pe);

  /// What the tables know of one object of the model, made as it is asked for.
  struct ObjectEntry {
    enum class Verdict : std::uint8_t { Unknown, Declarative, Imperative };
    std::unique_ptr<const DeclarativeChoice> choice;
    std::unique_ptr<const EventTriggers> triggers;
    std::unique_ptr<const ActionFacts> action;
    std::unique_ptr<const StepFacts> step;
    std::unique_ptr<const StatementFacts> statement;
    std::unique_ptr<const ozm::PortEvent> portEvent;
    /// For an event, what is known of it on each port (null for none); for a port, of its port
    /// event without event.
    std::vector<PortEventEntry*> portEvents;
    /// For a port, the names of its input events, once asked for.
    std::unique_ptr<const std::vector<TextId>> inputNames;
    /// Set when the choice this object is an alternative of is made.
    const DeclarativeChoice::Handler* handler = nullptr;
    Verdict declarative = Verdict::Unknown;
  };

  /// The entry of an object, made empty the first time. Adding an entry moves the others:
  /// nothing holds on to an entry while another one is looked up.
  ObjectEntry& entryOf(const om::Object& object) {
    const OID offset = object.getOid() - firstOid;
    if (offset >= 0 && static_cast<std::size_t>(offset) < entryNumbers.size()) {
      const std::uint32_t number = entryNumbers[static_cast<std::size_t>(offset)];
      if (number != 0) return entries[number - 1];
    }
    return addEntry(object.getOid());
  }
  ObjectEntry& addEntry(OID oid);

  std::unordered_map<std::string, ozm::PortEvent> events;
  std::unordered_set<std::string> outputs;
  std::unordered_set<std::string> inputs;
  /// The objects of one model take identities close together: each object asked about gets a
  /// small number, found by its identity's offset from the lowest one asked about, and its
  /// entry is found by that number, without hashing at every step.
  OID firstOid = 0;
  /// One plus the entry's index; zero for an object not asked about.
  std::vector<std::uint32_t> entryNumbers;
  /// The facts themselves live behind the entries' pointers, so that references handed out stay
  /// valid as entries are added.
  std::vector<ObjectEntry> entries;

  /// The model's ports, when it is a component: their names stand for them alone.
  ozm::ConstPortDeclarationVec componentPorts;
  /// The entries of port events, where they stay as others are added; the first is the port
  /// event without port and event.
  std::deque<PortEventEntry> portEventEntries;
  std::array<RecentPortEvent, kRecentPortEvents> recentPortEvents{};
  TextIdMap<ozm::PortEvent> namedEvents;
  TextIdMap<bool> outputNames;
};
