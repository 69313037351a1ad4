// The lists that the passes read at every node, as ranges instead of fresh vectors: the same
// elements in the same order as the getters of the same name give.
#pragma once

#include "ozm/AllClasses.g.h"
#include "ozm/ListRange.h"

namespace ozm {

inline ListRange<BehaviourStatement> statementsOf(const CompoundStatement& compound) {
  return listOf<BehaviourStatement>(compound, CompoundStatement::StatementsComposition);
}

inline ListRange<EventInstance> triggersOf(const OnEventStatement& handler) {
  return listOf<EventInstance>(handler, OnEventStatement::EventsComposition);
}

inline ListRange<EventDeclaration> eventsOf(const InterfaceDeclaration& intf) {
  return listOf<EventDeclaration>(intf, InterfaceDeclaration::EventsComposition);
}

inline ListRange<PortDeclaration> portsOf(const ComponentDeclaration& comp) {
  return listOf<PortDeclaration>(comp, ComponentDeclaration::PortsComposition);
}

inline ListRange<Expression> argumentsOf(const EventInstance& instance) {
  return listOf<Expression>(instance, EventInstance::ArgumentsComposition);
}

inline ListRange<Expression> argumentsOf(const FunctionCallExpression& call) {
  return listOf<Expression>(call, FunctionCallExpression::ArgumentsComposition);
}

inline ListRange<ParameterDeclaration> parametersOf(const EventDeclaration& event) {
  return listOf<ParameterDeclaration>(event, EventDeclaration::ParametersComposition);
}

inline ListRange<ParameterDeclaration> parametersOf(const FunctionDeclaration& function) {
  return listOf<ParameterDeclaration>(function, FunctionDeclaration::ParametersComposition);
}

}  // namespace ozm
