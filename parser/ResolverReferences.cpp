// The Resolver's references: each reference that carries only a name gets its declaration,
// and event instances are checked for their port, parentheses and argument count.
#include "objectmodel/OMException.h"
#include "ozm/BuiltinContent.h"
#include "parser/Resolver.h"

namespace language {

namespace {

/// Walks shorter than this are not remembered: most answers are a step or two away, and
/// remembering every node on the way costs more than walking again.
constexpr std::size_t kRememberedWalk = 8;

}  // namespace

const om::Object* Resolver::enclosingIn(const om::Object& object, om::ClassRange ids) {
  std::unordered_map<OID, const om::Object*>& memo = m_Enclosing[ids.first];
  m_Visited.clear();
  const om::Object* found = nullptr;
  for (const om::Object* node = object.tryGetParent(); node != nullptr;
       node = node->tryGetParent()) {
    const auto known = memo.find(node->getOid());
    if (known != memo.end()) {
      found = known->second;
      break;
    }
    m_Visited.push_back(node->getOid());
    if (ids.contains(node->getClassId())) {
      found = node;
      break;
    }
  }
  // Each visited node has the answer as its nearest ancestor-or-self of the class. A long walk
  // is remembered whole, so a walk never passes the same long stretch twice.
  if (m_Visited.size() >= kRememberedWalk) {
    for (OID oid : m_Visited) memo[oid] = found;
  }
  return found;
}

const ozm::ModelDeclaration* Resolver::enclosingModel(const om::Object& object) {
  if (m_Model != nullptr) return m_Model;
  return enclosing<ozm::ModelDeclaration>(object);
}

namespace {

std::string lastPart(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace

/// A reference that is resolved already is never looked up again.
template <typename T, typename Ref>
bool Resolver::resolveByLookup(const Ref& ref, const Scope& scope, const char* message) {
  if (ref.hasDeclaration()) return true;
  const OID found = lookupReference<T>(ref.getName(), scope);
  if (found == NULL_OID) {
    error(locOf(ref), message + q(ref.getName()));
    return FALSE();
  }
  setDeclaration(ref, found);
  return true;
}

bool Resolver::resolve(const ozm::PortReference& ref, const Scope& scope) {
  return resolveByLookup<ozm::PortDeclaration>(ref, scope, "undefined Port reference: ");
}

bool Resolver::resolve(const ozm::EventReference& ref, const Scope& scope) {
  return resolveByLookup<ozm::EventDeclaration>(ref, scope, "undefined Event reference: ");
}

bool Resolver::resolve(const ozm::VariableReference& ref, const Scope& scope) {
  return resolveByLookup<ozm::VariableDeclaration>(ref, scope, "undefined Variable reference: ");
}

bool Resolver::resolve(const ozm::FunctionReference& ref, const Scope& scope) {
  return resolveByLookup<ozm::FunctionDeclaration>(ref, scope, "undefined Function reference: ");
}

bool Resolver::resolve(const ozm::InterfaceReference& ref, const Scope& scope) {
  return resolveByLookup<ozm::InterfaceDeclaration>(ref, scope, "undefined Model reference: ");
}

bool Resolver::resolve(const ozm::ComponentReference& ref, const Scope& scope) {
  return resolveByLookup<ozm::ComponentDeclaration>(ref, scope, "undefined Model reference: ");
}

bool Resolver::resolve(const ozm::ComponentInstanceReference& ref, const Scope& scope) {
  return resolveByLookup<ozm::ComponentInstanceDeclaration>(
      ref, scope, "undefined Component variable reference: ");
}

/// "bool" is the model's one boolean type, allowed in behaviours and as an event's result.
bool Resolver::resolve(const ozm::TypeReference& ref, const Scope& scope) {
  if (ref.hasDeclaration()) return true;
  if (ref.getName() != "bool") {
    return resolveByLookup<ozm::TypeDeclaration>(ref, scope, "undefined Type reference: ");
  }
  const bool inBehaviour = enclosing<ozm::Behaviour>(ref) != nullptr;
  const bool asResult = !inBehaviour && enclosing<ozm::EventDeclaration>(ref) != nullptr &&
                        enclosing<ozm::ParameterDeclaration>(ref) == nullptr;
  if (!inBehaviour && !asResult) {
    error(locOf(ref), "bool is not allowed as type here");
    return FALSE();
  }
  // Found once: the search reads the global namespace, and the type stays once it is there.
  if (m_BoolType == NULL_OID) m_BoolType = ozm::GetBoolTypeDeclaration(m_OM).getOid();
  setDeclaration(ref, m_BoolType);
  return true;
}

OID Resolver::enumValueIn(const std::string& name, const Scope& scope) const {
  const OID found = lookupCompoundName(lastPart(name), scope, Search::Outwards);
  return found != NULL_OID && isref<ozm::EnumValueDeclaration>(found) ? found : NULL_OID;
}

/// Only the last part of the name is looked up, from the enumeration's scope outwards.
bool Resolver::resolve(const ozm::EnumValueReference& ref, const Scope& scope) {
  if (ref.hasDeclaration()) return true;
  const OID found = enumValueIn(ref.getName(), scope);
  if (found == NULL_OID) {
    error(locOf(ref), "undefined Enum value reference: " + q(lastPart(ref.getName())) + " in " +
                          q(ref.getName()));
    return FALSE();
  }
  setDeclaration(ref, found);
  return true;
}

bool Resolver::resolve(const ozm::InterfaceInstance& end, const Scope& scope) {
  if (!end.hasComponent()) {
    return end.getWildcard() || !end.hasPort() || resolve(end.getPort(), scope);
  }
  const ozm::ComponentInstanceReference& instanceRef = end.getComponent();
  if (!resolve(instanceRef, scope)) return false;
  // A component that failed to resolve has been reported at its instance already.
  const ozm::ComponentReference& componentRef = instanceRef.getDeclaration().getComponent();
  if (!componentRef.hasDeclaration()) return false;
  if (end.getWildcard()) return true;
  const ComponentScope* componentScope = getComponentScope(componentRef.getDeclarationOid());
  if (componentScope == nullptr) return false;
  return !end.hasPort() || resolve(end.getPort(), *componentScope);
}

bool Resolver::resolve(const ozm::EventInstance& instance, const LocalVariablesScope& scope,
                       bool resolveParameters) {
  return resolveEventInstanceIn(instance, scope, resolveParameters, nullptr);
}

void Resolver::pushReversed(const om::CompositionValue& children, const Scope& scope,
                            Pending<const Scope>& pending) {
  for (std::size_t i = children.size(); i-- > 0;) pending.push_back({children.at(i), &scope});
}

/// With `pending`, the arguments are queued there instead of being resolved at once.
bool Resolver::resolveEventInstanceIn(const ozm::EventInstance& instance, const Scope& scope,
                                      bool resolveParameters, Pending<const Scope>* pending) {
  bool arguments = false;
  bool ok = resolveEventInstanceHead(instance, scope, arguments);
  if (!arguments || !resolveParameters) return ok;
  const om::CompositionValue& args = instance.getArgumentsList();
  if (pending != nullptr) {
    pushReversed(args, scope, *pending);
    return ok;
  }
  // A copy: a rewritten argument takes the place of the one resolved.
  for (OID argument : args.asOidVec()) ok = resolveExpressionTree(argument, scope) && ok;
  return ok;
}

bool Resolver::resolveEventInstanceHead(const ozm::EventInstance& instance, const Scope& scope,
                                        bool& arguments) {
  arguments = false;
  // Read once: each reading of a member finds its object again.
  const ozm::EventReference& eventRef = instance.getEvent();
  if (isBuiltin(eventRef.getName())) {
    if (!eventRef.hasDeclaration()) {
      if (const ozm::EventDeclaration* builtin = builtinEventOf(instance)) {
        setDeclaration(eventRef, builtin->getOid());
      }
    }
    return true;
  }
  const ozm::ModelDeclaration* enclosingOne = enclosingModel(instance);
  if (enclosingOne == nullptr) {
    throw om::OMException("Object doesn't have parent of type " +
                          std::string(ozm::ModelDeclaration::ClassName));
  }
  const ozm::ModelDeclaration& model = *enclosingOne;
  if (instance.hasPort()) {
    if (!resolveEventWithPort(instance, eventRef, model, scope)) return false;
  } else if (!resolve(eventRef, scope)) {
    return false;
  }
  return checkEventForm(instance, eventRef, model, arguments);
}

// Mirrors resolveEventInstanceHead and resolveEventWithPort, which then find these bound and
// decide everything else as they would have.
Resolver::ActionTargets Resolver::actionTargets(const std::string& name, const Scope& scope) {
  ActionTargets targets;
  if (m_Model == nullptr) return targets;
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) {
    if (!isBuiltin(name)) targets.event = lookupReference<ozm::EventDeclaration>(name, scope);
    return targets;
  }
  const std::string event = name.substr(dot + 1);
  if (isBuiltin(event) || m_Model->asComponentDeclaration() == nullptr) return targets;
  targets.port =
      lookupReference<ozm::PortDeclaration>(std::string_view(name).substr(0, dot), scope);
  if (targets.port == NULL_OID) return targets;
  const ozm::InterfaceReference& intfRef = deref<ozm::PortDeclaration>(targets.port).getInterface();
  if (!intfRef.hasDeclaration()) return targets;
  if (const InterfaceScope* intfScope = getInterfaceScope(intfRef.getDeclarationOid())) {
    targets.event = lookupReference<ozm::EventDeclaration>(event, *intfScope);
  }
  return targets;
}

namespace {

/// The place of a built-in event's name among the three.
std::size_t builtinIndex(std::string_view name) {
  return name == "illegal" ? 0 : name == "optional" ? 1 : 2;
}

}  // namespace

// The models of a walk do not nest, so the enclosing model decides the answer.
const ozm::EventDeclaration* Resolver::builtinEventOf(const ozm::EventInstance& instance) {
  const ozm::ModelDeclaration* model = enclosingModel(instance);
  const OID modelOid = model == nullptr ? NULL_OID : model->getOid();
  if (m_BuiltinEvents.model != modelOid) m_BuiltinEvents = BuiltinEvents{modelOid};
  const std::size_t index = builtinIndex(instance.getEvent().getName());
  if (!m_BuiltinEvents.known[index]) {
    m_BuiltinEvents.declaration[index] = tryGetBuiltinEvent(instance);
    m_BuiltinEvents.known[index] = true;
  }
  return m_BuiltinEvents.declaration[index];
}

/// The event of a port-qualified instance is one of the port's interface.
bool Resolver::resolveEventWithPort(const ozm::EventInstance& instance,
                                    const ozm::EventReference& eventRef,
                                    const ozm::ModelDeclaration& model, const Scope& scope) {
  const ozm::PortReference& portRef = instance.getPort();
  if (model.asComponentDeclaration() == nullptr) {
    error(locOf(instance), "this is not a valid InterfaceInstance: " +
                               q(portRef.getName() + "." + eventRef.getName()));
    return FALSE();
  }
  if (!resolve(portRef, scope)) return false;
  const ozm::InterfaceReference& intfRef = portRef.getDeclaration().getInterface();
  if (!intfRef.hasDeclaration()) return false;
  const InterfaceScope* intfScope = getInterfaceScope(intfRef.getDeclarationOid());
  if (intfScope == nullptr) {
    // Every interface gets its scope from the tables; this one is not reachable by name.
    if (eventRef.hasDeclaration()) return true;
    error(locOf(eventRef), "undefined Event reference: " + q(eventRef.getName()));
    return FALSE();
  }
  return resolve(eventRef, *intfScope);
}

/// Interfaces write events bare; components with parentheses and all arguments, except for
/// the triggers of a handler that is an "illegal" action. A wrong count still lets the
/// arguments be resolved.
bool Resolver::checkEventForm(const ozm::EventInstance& instance,
                              const ozm::EventReference& eventRef,
                              const ozm::ModelDeclaration& model, bool& arguments) {
  const std::string& eventName = eventRef.getName();
  if (model.asInterfaceDeclaration() != nullptr) {
    if (!instance.getParentheses()) return true;
    error(locOf(instance), "Event must be used without parentheses: " + q(eventName));
    return FALSE();
  }
  const auto* onEvent = om::TryCast<ozm::OnEventStatement>(instance.tryGetParent());
  const bool illegalTrigger = onEvent != nullptr && isIllegalAction(onEvent->getStatement());
  if (!instance.getParentheses()) {
    if (illegalTrigger) return true;
    error(locOf(instance), "Event must be used with parentheses: " + q(eventName));
    return FALSE();
  }
  arguments = true;
  const std::size_t formals = eventRef.getDeclaration().getParametersSize();
  const std::size_t actuals = instance.getArgumentsSize();
  if (formals == actuals || (actuals == 0 && illegalTrigger)) return true;
  error(locOf(instance),
        "Event must have the same number of arguments as its definition: " + q(instance.getName()));
  return FALSE();
}

}  // namespace language
