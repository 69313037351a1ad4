// What a step is, apart from the variables it was taken on: the plain record a state hands to
// its recording, from which a recorded step with its snapshot is made only where the steps are
// kept, and from which the livelock test reads what it compares.
#pragma once

#include <string>

#include "interpreter/StateVariableValue.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Utilities.h"

class ModelInstance;
struct ActionFacts;

enum ProgramStepKind {
  PSK_Statement = 0,
  PSK_FunctionCall = 1,
  PSK_OnEvent = 2,
  PSK_OnEventReturn = 3,
  PSK_ActionReturn = 4,
  PSK_ReturnAssignment = 5,
  PSK_Receive = 6,
  PSK_Enqueue = 7,
  PSK_Dequeue = 8,
  PSK_ThreadEnter = 9,
  PSK_ThreadExit = 10,
  PSK_Block = 11,
  PSK_Release = 12,
  PSK_Initialize = 13,
  PSK_Error = 14
};

/// Whether a step synchronises its instance with another: `outsideCall` for an action statement
/// that calls out of the instance; `shownPort()` gives the port an enqueue shows.
template <class ShownPort>
bool synchronisingStep(ProgramStepKind kind, bool outsideCall, const ozm::PortEvent& portEvent,
                       ShownPort&& shownPort) {
  if (outsideCall || kind == PSK_Receive) return true;
  if (kind == PSK_Enqueue) return shownPort().asInternalDeclaration() == nullptr;
  if (kind == PSK_ThreadEnter && portEvent.event != nullptr) return true;
  return kind == PSK_OnEventReturn || kind == PSK_ActionReturn;
}

struct StepFacts {
  using PE = ozm::PortEvent;
  // By kind, as the recorded steps of the same names are made.
  /// `action` are the statement's facts as an action, `pe` its event's port event, null for a
  /// statement that is no action; an instance's tables make these once (ModelInstance::stepOf).
  static StepFacts Statement(const ozm::BehaviourStatement& st, const ActionFacts& action,
                             const ozm::PortEvent* pe);
  static StepFacts FunctionCall(const ozm::FunctionCallExpression& e);
  static StepFacts OnEvent(const ModelInstance& instance, const ozm::EventInstance& ei);
  /// `v` is the value a reply carries, null for a void reply; one of another kind than the
  /// event's type is refused (std::bad_cast) here already, where it is recorded.
  static StepFacts OnEventReturn(const ozm::EventInstance& ei, const StateVariableValue* v);
  static StepFacts ActionReturn(const ozm::EventInstance& ei, const StateVariableValue* v);
  static StepFacts ValuedReturnAssignment(const ozm::BehaviourStatement& st,
                                          const StateVariableValue& v);
  static StepFacts Receive(const PE& pe);
  static StepFacts Receive(const ozm::EventInstance& ei);
  static StepFacts Enqueue(const ModelInstance& instance, const PE& pe);
  static StepFacts OfPortEvent(ProgramStepKind kind, const PE& pe);
  static StepFacts OfModel(ProgramStepKind kind, const ozm::ModelDeclaration& m);
  static StepFacts Initialize(const ModelInstance& instance);
  /// `place` is the statement that raised the error, when one did.
  static StepFacts Error(const std::string& text, const ozm::Location* place = nullptr);

  bool isAction() const { return kind == PSK_Statement && eventInstance != nullptr; }
  bool isReturn() const { return kind == PSK_OnEventReturn || kind == PSK_ActionReturn; }
  bool hasValue() const { return value != nullptr; }
  bool hasPortEvent() const {
    return isAction() || kind == PSK_OnEvent || (kind >= PSK_Receive && kind <= PSK_Release);
  }
  /// The port event as the instance's steps show it: a port instance's own port in place of the
  /// interface's.
  ozm::PortEvent shownPortEvent(const ModelInstance& instance) const;
  /// Whether the step synchronises the instance with another one.
  bool synchronises(const ModelInstance& instance) const {
    return synchronisingStep(
        kind, isAction() && eventCallAction && !internalAction, portEvent,
        [&]() -> const ozm::PortDeclaration& { return shownPortEvent(instance).GetPort(); });
  }
  /// Whether the step ends a silent stretch: one that synchronises, or a dequeue of outside
  /// input. Asked of every step.
  bool endsSilence(const ModelInstance& instance) const {
    if (synchronises(instance)) return true;
    if (kind != PSK_Dequeue) return false;
    // A dequeue from a component's own internal port does not come from outside.
    return portEvent.port == nullptr || portEvent.port->asInternalDeclaration() == nullptr;
  }

  ProgramStepKind kind = PSK_Statement;
  /// An action statement's classes.
  bool eventCallAction = false;
  bool internalAction = false;
  const ozm::BehaviourStatement* statement = nullptr;
  const ozm::EventInstance* eventInstance = nullptr;
  const ozm::FunctionCallExpression* expression = nullptr;
  ozm::PortEvent portEvent;
  const ozm::ModelDeclaration* model = nullptr;
  const ozm::Location* location = nullptr;
  /// Borrowed while the step is recorded: a kept step clones the value and copies the text.
  const StateVariableValue* value = nullptr;
  const std::string* errorText = nullptr;
};
