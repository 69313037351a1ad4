// The thing whose behaviour the interpreter runs: an interface, a component, or one component
// port seen as an instance of its interface. Shared by all states of a run; only its lookup
// tables fill as they are asked.
#pragma once

#include <memory>
#include <string>

#include "interpreter/InstanceTables.h"
#include "interpreter/QueueIdentities.h"
#include "interpreter/StepEventTable.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Utilities.h"

/// What the states of an instance keep of the steps they take: every step, for the diagram that
/// shows them, or only those the livelock test still reads, where nothing prints the steps.
enum class StepKeeping { All, SinceSynchronisation };

class ModelInstance {
 public:
  explicit ModelInstance(const ozm::ModelDeclaration& model,
                         StepKeeping keeping = StepKeeping::All);
  /// The port's interface reference must be resolved.
  explicit ModelInstance(const ozm::PortDeclaration& port);

  std::string getName() const;
  std::string getRoleName() const;
  const ozm::ModelDeclaration& getModel() const { return model; }
  const ozm::PortDeclaration* getPortInstance() const { return port_instance; }
  bool isAnonymous() const { return port_instance == nullptr; }
  bool isComponent() const { return modelIsComponent; }
  bool isInterface() const { return modelIsInterface; }
  bool isRequiredPort() const;
  bool isProvidedPort() const;
  bool isExternalPort() const;
  bool keepsAllSteps() const { return keeping == StepKeeping::All; }
  ozm::ConstPortDeclarationVec getPorts() const;
  ozm::ConstPortDeclarationVec getProvidesPorts() const;
  /// The port event a trace name stands for; a known port with an unknown event gives that
  /// port without event, anything else the empty port event.
  ozm::PortEvent getPortEvent(const std::string& portEventName) const;
  /// The same, found once for each text.
  ozm::PortEvent getPortEvent(TextId portEventName) const {
    return tables->portEventNamed(portEventName);
  }
  bool isOutputEvent(const std::string& portEventName) const;
  bool isOutputEvent(TextId portEventName) const { return tables->isOutputEvent(portEventName); }
  bool isInputEvent(const std::string& portEventName) const;
  bool isDeclarative(const ozm::CompoundStatement& compound) const {
    return tables->isDeclarative(compound);
  }
  const DeclarativeChoice& choiceOf(const ozm::CompoundStatement& compound) const {
    return tables->choiceOf(compound);
  }
  /// Of an alternative of a choice that choiceOf has made.
  const DeclarativeChoice::Handler* handlerOf(const ozm::BehaviourStatement& alternative) const {
    return tables->handlerOf(alternative);
  }
  const EventTriggers& triggersOf(const ozm::OnEventStatement& statement) const {
    return tables->triggersOf(statement);
  }
  const ActionFacts& actionOf(const ozm::BehaviourStatement& statement) const {
    return tables->actionOf(statement);
  }
  const StepFacts& stepOf(const ozm::BehaviourStatement& statement) const {
    return tables->stepOf(statement);
  }
  const StatementFacts& factsOf(const ozm::BehaviourStatement& statement) const {
    return tables->factsOf(statement);
  }
  const EventFacts& factsOf(const ozm::PortEvent& pe) const { return tables->factsOf(pe); }
  TextId nameOf(const ozm::PortEvent& pe) const { return tables->nameOf(pe); }
  TextId voidReturnOf(const ozm::PortEvent& pe) const { return tables->voidReturnOf(pe); }
  const ozm::PortEvent& portEventOf(const ozm::EventInstance& event) const {
    return tables->portEventOf(event);
  }
  bool isValidReturn(const ozm::PortEvent& pe, TextId text) const {
    return tables->isValidReturn(pe, text);
  }
  template <class Make>
  TextId replyTextOf(const ozm::PortEvent& pe, const StateVariableValue& value, Make make) const {
    return tables->replyTextOf(pe, value, make);
  }
  template <class Make>
  std::unique_ptr<StateVariableValue> replyValueOf(const ozm::PortEvent& pe, TextId text,
                                                   Make make) const {
    return tables->replyValueOf(pe, text, make);
  }
  bool isPortInput(const ozm::PortDeclaration& port, TextId name) const {
    return tables->isPortInput(port, name);
  }
  /// Numbers the event queues of the instance's states; fills as their keys ask.
  QueueIdentities& queueIdentities() const { return *queues; }
  /// Numbers the port events of the instance's recorded steps; fills as they are recorded.
  StepEventTable& stepEvents() const { return stepEventTable; }

  /// For a port instance, the interface the port is typed by.
  const ozm::ModelDeclaration& model;
  /// The component port this instance stands for; null for a whole model.
  const ozm::PortDeclaration* const port_instance;

 private:
  StepKeeping keeping = StepKeeping::All;
  /// What the model is, asked at nearly every step.
  bool modelIsComponent;
  bool modelIsInterface;
  /// Filled as the states ask; shared by every state of the instance.
  std::shared_ptr<InstanceTables> tables;
  std::shared_ptr<QueueIdentities> queues = std::make_shared<QueueIdentities>();
  /// Read at nearly every step, so held in place.
  mutable StepEventTable stepEventTable;
};
