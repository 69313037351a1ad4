// The well-formedness pass: its entry, the walk over namespaces and the checks of interfaces,
// components, ports and types.
#include "parser/WellformednessChecker.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "objectmodel/OMException.h"
#include "objectmodel/ParentOfClass.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Lists.h"
#include "ozm/NamespaceWalk.h"
#include "parser/Triggers.h"
#include "parser/TypeChecker.h"

namespace language {

// Walks the namespaces, inner ones first, and reports declarations that break structural rules,
// such as an interface without events or a port named like its component. Each interface or
// component is checked inside checkWithTriggers, which loads m_Model and the sorted keys of its
// triggers for just that time; isTrigger and the component rules read them. The checks go on after
// a problem and join their results, so one pass collects the messages of all declarations. This
// prefix starts the messages made here.
const std::string& errorPrefix() {
  static const std::string prefix = "Well-formedness error: ";
  return prefix;
}

namespace {

/// Reads into `keys` the keys of every event that can trigger the model, sorted, in the room
/// the last model left. Read off the declarations rather than made as instances in the model:
/// a key is all that a check asks of a trigger.
void readTriggerKeys(const ozm::ModelDeclaration& model, std::vector<ozm::EventInstanceKey>& keys) {
  keys.clear();
  forEachTrigger(model, [&](const ozm::EventDeclaration& event, const ozm::PortDeclaration* port) {
    // The flag and the port's oid are both part of the key, so the same event on two ports gives
    // two different keys. Without a port the oid is NULL_OID.
    keys.emplace_back(event.getOid(), port != nullptr, port != nullptr ? port->getOid() : NULL_OID);
  });
  // isTrigger uses a binary search, which gives wrong answers on unsorted keys.
  std::sort(keys.begin(), keys.end());
}

}  // namespace

WellformednessChecker::WellformednessChecker(om::ObjectModel& om, Files* files)
    : ParserBase(om, files) {}

WellformednessChecker::~WellformednessChecker() = default;

// Sets the state that the checks of one model share, runs them and takes it away again. Calls must
// not nest: an inner one would leave the outer check without its model and keys.
template <class Check>
bool WellformednessChecker::checkWithTriggers(const ozm::ModelDeclaration& model, Check check) {
  m_Model = &model;
  readTriggerKeys(model, m_TriggerKeys);
  // The result is kept in a variable because the shared state has to last until the check has
  // returned.
  const bool ok = check();
  // Clearing keeps the vector's memory for the next model, while no key of this model can answer
  // for another.
  m_TriggerKeys.clear();
  m_Model = nullptr;
  return ok;
}

bool WellformednessChecker::checkWellformedness() {
  return checkWellformednessOfRoot();
}

bool WellformednessChecker::checkWellformednessOfRoot() {
  const ozm::ConstNamespaceVec namespaces = ozm::GetRoot(m_OM).getNamespaces();
  // A model without namespaces has nothing to break a rule.
  if (namespaces.empty()) return true;
  // Only the first root namespace is walked, together with what is nested in it.
  return checkWellformednessNamespace(*namespaces.front());
}

// Each namespace after the namespaces nested in it.
bool WellformednessChecker::checkWellformednessNamespace(const ozm::Namespace& top) {
  bool ok = true;
  // Looked up once: finding it scans the global namespace's models.
  const ozm::InterfaceDeclaration* defaultInterface = ozm::GetDefaultInterface(std::as_const(m_OM));
  ozm::walkNamespacesBottomUp(top, [&](const ozm::Namespace& ns) {
    // The check stands before `&& ok`, so namespaces after a faulty one are still visited. The
    // same order is used in the loops below.
    ok = checkNamespaceDeclarations(ns, defaultInterface) && ok;
  });
  return ok;
}

// Types come first, then interfaces, then components, and messages appear in that order. Only int
// types have a rule at namespace level.
bool WellformednessChecker::checkNamespaceDeclarations(
    const ozm::Namespace& ns, const ozm::InterfaceDeclaration* defaultInterface) {
  bool ok = true;
  for (const ozm::TypeDeclaration* typ : ns.getTypes()) {
    if (const ozm::IntTypeDeclaration* sub = typ->asIntTypeDeclaration()) {
      ok = checkSubInt(*sub) && ok;
    }
  }
  for (const ozm::InterfaceDeclaration* intf : ns.getObjInterfaceDeclaration()) {
    // The default interface is exempt from the interface rules. It is recognised by its oid rather
    // than by name, and the null test covers a model in which it was not found.
    if (defaultInterface != nullptr && intf->getOid() == defaultInterface->getOid()) continue;
    ok = checkWithTriggers(*intf, [&] { return checkWellformednessInterface(*intf); }) && ok;
  }
  for (const ozm::ComponentDeclaration* comp : ns.getObjComponentDeclaration()) {
    for (const ozm::PortDeclaration* port : ozm::portsOf(*comp)) {
      // Port names and injected ports need no trigger keys, so they are checked outside
      // checkWithTriggers.
      ok = checkModelNameclash(*port) && ok;
    }
    ok = checkInjectedPorts(*comp) && ok;
    ok = checkWithTriggers(*comp,
                           [&] {
                             // A component with a system is judged by the system rules alone; the
                             // rules about behaviour, triggers and provided ports apply to the
                             // others.
                             return comp->hasSystem() ? checkWellformednessSystem(*comp)
                                                      : checkWellformednessComponent(*comp);
                           }) &&
         ok;
  }
  return ok;
}

// Meaningful only while checkWithTriggers runs, because the keys are empty at other times and
// every answer would be false. An instance for which no key can be made is no trigger either.
bool WellformednessChecker::isTrigger(const ozm::EventInstance& instance) const {
  const auto key = ozm::TryGetEventInstanceKey(instance);
  return key && std::binary_search(m_TriggerKeys.begin(), m_TriggerKeys.end(), *key);
}

bool WellformednessChecker::checkWellformednessInterface(const ozm::InterfaceDeclaration& intf) {
  bool ok = true;
  // Fetched once for two passes, so all name clashes are reported before the first problem with an
  // int range.
  const ozm::ConstTypeDeclarationVec types = intf.getTypes();
  for (const ozm::TypeDeclaration* typ : types) ok = checkModelNameclash(*typ) && ok;
  for (const ozm::TypeDeclaration* typ : types) {
    if (const ozm::IntTypeDeclaration* sub = typ->asIntTypeDeclaration()) {
      ok = checkSubInt(*sub) && ok;
    }
  }
  if (!intf.hasEvents()) {
    errorNaming(copyName(intf), errorPrefix() + "Interface must define at least one event: ");
    ok = FALSE();
  }
  // Both a missing behaviour and missing events can be reported for the same interface; neither
  // ends the check.
  if (const ozm::Behaviour* behaviour = intf.tryGetBehaviour()) {
    ok = checkWellformednessBehaviour(*behaviour) && ok;
  } else {
    errorNaming(copyName(intf), errorPrefix() + "Interface must define behaviour: ");
    ok = FALSE();
  }
  for (const ozm::EventDeclaration* event : ozm::eventsOf(intf)) {
    ok = checkEventDeclaration(*event) && ok;
  }
  return ok;
}

// The rules add up. An out event with a return type and one inout parameter of an int type gives
// three messages: for the parameter's type, for the return type and for the parameter's direction.
bool WellformednessChecker::checkEventDeclaration(const ozm::EventDeclaration& event) {
  bool ok = true;
  const auto parameters = ozm::parametersOf(event);
  for (const ozm::ParameterDeclaration* parameter : parameters) {
    const ozm::TypeReference& typeRef = parameter->getType();
    const ozm::TypeDeclaration* typ = typeRef.tryGetDeclaration();
    // Int and enum types are turned down here as well. An unresolved type is passed over.
    if (typ != nullptr && typ->asDataTypeDeclaration() == nullptr) {
      // Named after the reference and not the type's declaration, so the message points at the
      // place of use.
      errorNaming(copyName(typeRef), errorPrefix() + "Parameter type must be a data type.: ");
      ok = FALSE();
    }
  }
  // The remaining rules hold for out events only; other events may return a value and have out or
  // inout parameters.
  if (event.getDirection() != ozm::edirOut) return ok;
  if (event.hasReturnType()) {
    errorNaming(copyName(event),
                errorPrefix() + "Out Event with non void return type is not allowed: ");
    ok = FALSE();
  }
  for (const ozm::ParameterDeclaration* parameter : parameters) {
    if (parameter->getDirection() == ozm::pdirOut) {
      errorNaming(copyName(*parameter),
                  errorPrefix() + "Out Parameter is not allowed for out Event: ");
      ok = FALSE();
    }
    if (parameter->getDirection() == ozm::pdirInOut) {
      errorNaming(copyName(*parameter),
                  errorPrefix() + "Inout Parameter is not allowed for out Event: ");
      ok = FALSE();
    }
  }
  return ok;
}

bool WellformednessChecker::checkWellformednessComponent(const ozm::ComponentDeclaration& comp) {
  const ozm::Behaviour* behaviour = comp.tryGetBehaviour();
  // A component without behaviour is accepted as it is; the rules below concern only those that
  // have one.
  if (behaviour == nullptr) return true;
  bool ok = true;
  // Relies on the keys loaded by checkWithTriggers for this same component; called outside it,
  // this would report every component with behaviour.
  if (m_TriggerKeys.empty()) {
    errorNaming(copyName(comp),
                errorPrefix() + "Component with behaviour needs at least one trigger event: ");
    ok = FALSE();
  }
  if (!hasProvidedPort(comp)) {
    errorNaming(copyName(comp),
                errorPrefix() + "Component with behaviour must have at least one provides port: ");
    ok = FALSE();
  }
  // Called first, so the behaviour is checked even when triggers or provided ports are lacking.
  return checkWellformednessBehaviour(*behaviour) && ok;
}

bool WellformednessChecker::checkSubInt(const ozm::IntTypeDeclaration& typ) {
  // Equal bounds are allowed: a range from 3 to 3 passes, one from 5 to 2 is reported.
  if (typ.getMaxValue() >= typ.getMinValue()) return true;
  error(getLocation(typ), errorPrefix() + "Minimum version must not be smaller than maximum value");
  return FALSE();
}

// Compares the name with that of the model found by going up the parents, so a port P in a
// component P is reported. A declaration outside any model has nothing to clash with.
bool WellformednessChecker::checkModelNameclash(const ozm::Named& named) {
  const auto* model = om::tryGetParentOfClass<ozm::ModelDeclaration>(named);
  if (model == nullptr) return true;
  if (named.getName() != model->getName()) return true;
  errorNaming(copyName(named),
              errorPrefix() + showClassName(named) + " name must not be equal to model name: ");
  return FALSE();
}

bool WellformednessChecker::checkInjectedPorts(const ozm::ComponentDeclaration& comp) {
  bool ok = true;
  for (const ozm::PortDeclaration* port : ozm::portsOf(comp)) {
    if (!port->getInjected()) continue;
    const ozm::InterfaceDeclaration* intf = port->getInterface().tryGetDeclaration();
    // The events of an unresolved interface cannot be looked at, so the port is passed over.
    if (intf == nullptr) continue;
    bool hasOut = false;
    for (const ozm::EventDeclaration* event : ozm::eventsOf(*intf)) {
      // Collected into one flag, so a port gets a single message however many out events its
      // interface has.
      hasOut = hasOut || event->getDirection() == ozm::edirOut;
    }
    if (hasOut) {
      errorNaming(copyName(*port), errorPrefix() + "Injected Port has out event: ");
      ok = FALSE();
    }
  }
  return ok;
}

bool WellformednessChecker::checkWellformednessInternal(const ozm::InternalDeclaration& internal) {
  bool ok = true;
  for (const ozm::ParameterDeclaration* parameter : internal.getParameters()) {
    // Both out and inout parameters are reported, one message for each parameter.
    if (parameter->getDirection() == ozm::pdirIn) continue;
    errorNaming(copyName(*parameter), errorPrefix() + "Only 'in' parameters are allowed here: ");
    ok = FALSE();
  }
  return ok;
}

namespace {

/// Whether the component has more than `count` ports of direction "provides".
bool hasMoreProvidedPortsThan(const ozm::ComponentDeclaration& comp, std::size_t count) {
  std::size_t seen = 0;
  for (const ozm::PortDeclaration* port : ozm::portsOf(comp)) {
    // Ports of other directions are not counted, since && stops before the increment. With count
    // 1, the first provided port raises seen to 1, which is not enough; the second raises it to 2
    // and ends the search.
    if (port->getDirection() == ozm::idirProvided && ++seen > count) return true;
  }
  return false;
}

}  // namespace

bool hasProvidedPort(const ozm::ComponentDeclaration& comp) {
  // More than zero, so the first provided port found settles it.
  return hasMoreProvidedPortsThan(comp, 0);
}

bool hasMultipleProvidedPorts(const ozm::ComponentDeclaration& comp) {
  // More than one, so a component with exactly one provided port gives false.
  return hasMoreProvidedPortsThan(comp, 1);
}

// Gives the word that messages use for a kind of declaration. A declaration and a reference to it
// share one word, and parameters are shown as "Variable". Callers may pass only the kinds that
// return a word, as the rest throw.
std::string showClassName(const ozm::Named& n) {
  using K = ozm::NamedKind;
  // Every kind is listed without a default label, so a compiler that warns about unhandled
  // enumerators points out a new one.
  switch (ozm::kindOf(n)) {
    case K::Namespace:
      return "Namespace";
    case K::InterfaceDeclaration:
    case K::InterfaceReference:
      return "Interface";
    case K::ComponentDeclaration:
    case K::ComponentReference:
      return "Component";
    case K::PortDeclaration:
    case K::InternalDeclaration:
    case K::PortReference:
      return "Port";
    case K::EventDeclaration:
    case K::EventReference:
      return "Event";
    case K::EnumTypeDeclaration:
      return "Enum type";
    case K::DataTypeDeclaration:
      return "Data type";
    case K::IntTypeDeclaration:
      return "Subint type";
    case K::EnumValueDeclaration:
    case K::EnumValueReference:
      return "Enum value";
    case K::Behaviour:
      return "Behaviour";
    case K::FunctionDeclaration:
    case K::FunctionReference:
      return "Function";
    case K::VariableDeclaration:
    case K::ParameterDeclaration:
    case K::VariableReference:
      return "Variable";
    case K::EventInstance:
      return "Event instance";
    case K::ComponentInstanceDeclaration:
    case K::ComponentInstanceReference:
      return "Component instance";
    // Only the classes that a model text makes have a name to show.
    case K::Named:
    case K::ModelDeclaration:
    case K::TypeDeclaration:
    case K::TypeReference:
      break;
  }
  // Also reached by a kind value outside the list, so the function never ends without a result or
  // an exception.
  throw om::OMException("unexpected named type in showClassName: " + n.getClassName());
}

}  // namespace language
