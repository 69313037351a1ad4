// The type pass over namespaces: return types of events and functions, bindings of systems and
// the behaviours of interfaces and components.
#include "parser/TypeChecker.h"

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Lists.h"
#include "ozm/NamespaceWalk.h"

namespace language {

TypeChecker::TypeChecker(om::ObjectModel& om, Files* files) : ParserBase(om, files) {}

TypeChecker::TypeChecker(om::ObjectModel& om) : ParserBase(om) {}

TypeChecker::~TypeChecker() = default;

// The check stands to the left of && on purpose: with result first, one failure would
// short-circuit the remaining checks and their errors would go unreported. The same pattern is
// used throughout the pass.
bool TypeChecker::checkAllExpressionTypes() {
  bool result = true;
  for (const ozm::Namespace* ns : ozm::GetRoot(m_OM).getNamespaces())
    result = checkAllExpressionTypes(*ns) && result;
  return result;
}

// Every namespace after the namespaces inside it, as a recursive descent would check them.
bool TypeChecker::checkAllExpressionTypes(const ozm::Namespace& ns) {
  // The lambda gathers its verdict in this variable by reference, across the namespace and those
  // inside it. The four checks run in a fixed order for each namespace, which also sets the order
  // of their messages.
  bool result = true;
  ozm::walkNamespacesBottomUp(ns, [&](const ozm::Namespace& current) {
    result = checkAllEventDeclarationTypes(current) && result;
    result = checkAllFunctionDeclarationTypes(current) && result;
    result = checkAllConstructorExpressionTypes(current) && result;
    result = checkAllBehaviourExpressionTypes(current) && result;
  });
  return result;
}

namespace {

ozm::ListRange<ozm::ModelDeclaration> modelsOf(const ozm::Namespace& ns) {
  return ozm::ListRange<ozm::ModelDeclaration>(ns, ns.getModelsList());
}

/// Data cannot be returned: the reference is reported when it names an extern data type.
bool checkReturnType(TypeChecker& checker, const ozm::TypeReference& ref) {
  // Only a data type declaration is refused; a reference to any other declared type passes here.
  if (om::TryCast<ozm::DataTypeDeclaration>(ref.tryGetDeclaration()) == nullptr) return true;
  checker.errorNaming(ParserBase::copyName(ref), "Datatype is not allowed as return type: ");
  return ParserBase::FALSE();
}

/// The interface of the port an end of a binding names; null when a reference is unresolved.
const ozm::InterfaceDeclaration* boundInterface(const ozm::InterfaceInstance& end) {
  // A missing port, an unresolved port and an unresolved interface all give null, so the caller
  // cannot tell which of them it was.
  if (!end.hasPort()) return nullptr;
  const ozm::PortDeclaration* port = end.getPort().tryGetDeclaration();
  return port == nullptr ? nullptr : port->getInterface().tryGetDeclaration();
}

}  // namespace

// Models other than interfaces are passed over, and an event without a return type counts as
// correct.
bool TypeChecker::checkAllEventDeclarationTypes(const ozm::Namespace& ns) {
  bool result = true;
  for (const ozm::ModelDeclaration* model : modelsOf(ns)) {
    const ozm::InterfaceDeclaration* intf = model->asInterfaceDeclaration();
    if (intf == nullptr) continue;
    for (const ozm::EventDeclaration* event : ozm::eventsOf(*intf))
      if (event->hasReturnType()) result = checkReturnType(*this, event->getReturnType()) && result;
  }
  return result;
}

// Functions are reached through the behaviour, whatever kind of model owns it; a model without one
// has nothing to check.
bool TypeChecker::checkAllFunctionDeclarationTypes(const ozm::Namespace& ns) {
  bool result = true;
  for (const ozm::ModelDeclaration* model : modelsOf(ns)) {
    const ozm::Behaviour* behaviour = model->tryGetBehaviour();
    if (behaviour == nullptr) continue;
    for (const ozm::FunctionDeclaration* function : behaviour->getFunctions()) {
      if (function->hasReturnType())
        result = checkReturnType(*this, function->getReturnType()) && result;
    }
  }
  return result;
}

// An unresolved port or interface ends the namespace's binding check: the resolver has said why.
bool TypeChecker::checkAllConstructorExpressionTypes(const ozm::Namespace& ns) {
  bool result = true;
  for (const ozm::ModelDeclaration* model : modelsOf(ns)) {
    const ozm::ComponentDeclaration* component = model->asComponentDeclaration();
    if (component == nullptr || !component->hasSystem()) continue;
    for (const ozm::BindingStatement* binding :
         component->getSystem().getStatements().asBindingStatement()) {
      const ozm::InterfaceInstance& left = binding->getLeft();
      const ozm::InterfaceInstance& right = binding->getRight();
      // This must come before the interfaces are looked up: a wildcard end that names no port
      // would give null below and end the whole check with false.
      if (left.getWildcard() || right.getWildcard()) continue;
      const ozm::InterfaceDeclaration* leftInterface = boundInterface(left);
      const ozm::InterfaceDeclaration* rightInterface = boundInterface(right);
      // No error is reported at this point, but the bindings that follow, including those of later
      // components in the namespace, are left unchecked.
      if (leftInterface == nullptr || rightInterface == nullptr) return false;
      // Interfaces are compared by identity, not by content: two separate interfaces with the same
      // events still do not match. The directions of the ports play no part here.
      if (leftInterface->getOid() != rightInterface->getOid()) {
        error(getLocation(*binding), "'<=>' requires two arguments of equal type");
        result = FALSE();
      }
    }
  }
  return result;
}

// The models are walked twice so that messages about interfaces precede those about components,
// even where the two are mixed in the list.
bool TypeChecker::checkAllBehaviourExpressionTypes(const ozm::Namespace& ns) {
  bool result = true;
  // The interfaces' behaviours before the components'.
  for (const ozm::ModelDeclaration* model : modelsOf(ns)) {
    const ozm::InterfaceDeclaration* intf = model->asInterfaceDeclaration();
    if (intf != nullptr && intf->hasBehaviour())
      result = checkBehaviourExpressionTypes(intf->getBehaviour()) && result;
  }
  for (const ozm::ModelDeclaration* model : modelsOf(ns)) {
    const ozm::ComponentDeclaration* comp = model->asComponentDeclaration();
    if (comp != nullptr && comp->hasBehaviour())
      result = checkBehaviourExpressionTypes(comp->getBehaviour()) && result;
  }
  return result;
}

// State variables come first, then the functions' statements, then the behaviour's own statement.
// A failure in one part does not keep the later ones from being checked.
bool TypeChecker::checkBehaviourExpressionTypes(const ozm::Behaviour& behaviour) {
  bool result = checkStateVariables(behaviour);
  for (const ozm::FunctionDeclaration* function : behaviour.getFunctions())
    result = checkExpressionTypes(function->getStatement()) && result;
  return checkExpressionTypes(behaviour.getStatement()) && result;
}

// Compares the type of each initial value with the declared type. A variable without an initial
// value is left out.
bool TypeChecker::checkStateVariables(const ozm::Behaviour& behaviour) {
  bool result = true;
  for (const ozm::VariableDeclaration* variable : behaviour.getVariables()) {
    if (!variable->hasInitialValue()) continue;
    // Starts afresh for each variable, so that a bad initial value in one does not affect how the
    // next is judged.
    bool correct = true;
    const ozm::TypeDeclaration* declared = variable->getType().tryGetDeclaration();
    const ozm::TypeDeclaration* value = tryGetAndCheckType(variable->getInitialValue(), correct);
    // Counted before the declared type is tested, so a faulty initial value fails the check even
    // when the variable's own type is unresolved.
    result = correct && result;
    if (declared == nullptr) continue;
    // Three outcomes remain once the declared type is known. A value of another type, such as an
    // enum value for a bool variable, is a mismatch that names both types. No type although the
    // expression passed is reported as unknown. No type after a failed expression adds no second
    // message, as correct is already false.
    if (value != nullptr && !isEqualType(*declared, *value)) {
      error(getLocation(*variable), "type mismatch: " + q(declared->getName()) +
                                        " expected, found: " + q(value->getName()));
      result = FALSE();
    } else if (value == nullptr && correct) {
      error(getLocation(*variable),
            "type mismatch: " + q(declared->getName()) + " expected, found: <unknown>");
      result = FALSE();
    }
  }
  return result;
}

}  // namespace language
