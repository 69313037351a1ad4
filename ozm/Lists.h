// The lists that the passes read at every node, as ranges instead of fresh vectors: the same
// elements in the same order as the getters of the same name give.
#pragma once

#include "ozm/AllClasses.g.h"
#include "ozm/ListRange.h"

namespace ozm {

inline ListRange<BehaviourStatement> statementsOf(const CompoundStatement& compound) {
  return ListRange<BehaviourStatement>(compound, compound.getStatementsList());
}

inline ListRange<EventInstance> triggersOf(const OnEventStatement& handler) {
  return ListRange<EventInstance>(handler, handler.getEventsList());
}

inline ListRange<EventDeclaration> eventsOf(const InterfaceDeclaration& intf) {
  return ListRange<EventDeclaration>(intf, intf.getEventsList());
}

inline ListRange<PortDeclaration> portsOf(const ComponentDeclaration& comp) {
  return ListRange<PortDeclaration>(comp, comp.getPortsList());
}

inline ListRange<Expression> argumentsOf(const EventInstance& instance) {
  return ListRange<Expression>(instance, instance.getArgumentsList());
}

inline ListRange<Expression> argumentsOf(const FunctionCallExpression& call) {
  return ListRange<Expression>(call, call.getArgumentsList());
}

inline ListRange<ParameterDeclaration> parametersOf(const EventDeclaration& event) {
  return ListRange<ParameterDeclaration>(event, event.getParametersList());
}

inline ListRange<ParameterDeclaration> parametersOf(const FunctionDeclaration& function) {
  return ListRange<ParameterDeclaration>(function, function.getParametersList());
}

}  // namespace ozm
