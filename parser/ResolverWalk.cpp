// The Resolver's walk over declarations: namespaces, interfaces, components, systems,
// behaviours and functions, each reference looked up in the scope the language gives it.
#include "ozm/NamespaceWalk.h"
#include "parser/Resolver.h"

namespace language {

// Walks the namespace tree below `top` and hands each namespace, with its scope, to `visit` on the
// way back up, so sub-namespaces are visited before the namespace that contains them.
void Resolver::forEachNamespaceBottomUp(const ozm::Namespace& top, const Scope& enclosing,
                                        const NamespaceVisit& visit) {
  // Each namespace's context is the scope its sub-namespaces are created below: its own, which
  // its post hook visits with.
  struct Level {
    // On entry this still names the scope outside the namespace; `enter` then moves it to the
    // namespace's own scope.
    const Scope* below;
    NamespaceScope* own = nullptr;
  };
  auto enter = [this](const ozm::Namespace& ns, Level& level) {
    // Order matters: the own scope is looked up below the outer one first, and only then does
    // `below` move inwards. Swapped, the namespace would become its own parent or hang below a
    // null scope.
    level.own = getNamespaceScope(ns.getOid(), *level.below);
    level.below = level.own;
    // The identity is taken by a scope of another class.
    return level.own == nullptr ? ozm::Walk::Skip : ozm::Walk::Into;
  };
  // Dereferences `own` without a check, so it relies on a namespace that `enter` skipped never
  // getting here.
  auto leave = [&visit](const ozm::Namespace& ns, const Level& level) { visit(ns, *level.own); };
  ozm::walkNamespacesWith(top, Level{&enclosing}, enter, leave);
}

bool Resolver::resolveReferencesRoot(const ozm::Root& root) {
  RootScope& scope = *getRootScope(root.getOid());
  bool ok = true;
  const ozm::ConstNamespaceVec namespaces = root.getNamespaces();
  // Interfaces of all top namespaces, nested ones included, are finished before the first
  // component is looked at, so a component is resolved against interfaces whose event signatures
  // and behaviours have already been walked.
  for (const ozm::Namespace* ns : namespaces) {
    // The call stands left of `&&` here and throughout the walk. With `ok && resolve...` the first
    // failure would stop the calls after it, and later namespaces would go unresolved and their
    // errors unreported.
    ok = resolveReferencesNamespaceInterfaces(*ns, scope) && ok;
  }
  for (const ozm::Namespace* ns : namespaces) {
    ok = resolveReferencesNamespaceComponents(*ns, scope) && ok;
  }
  return ok;
}

bool Resolver::resolveReferencesNamespaceInterfaces(const ozm::Namespace& ns,
                                                    const Scope& enclosing) {
  bool ok = true;
  forEachNamespaceBottomUp(
      ns, enclosing, [this, &ok](const ozm::Namespace& n, NamespaceScope& scope) {
        for (const ozm::InterfaceDeclaration* intf : n.getObjInterfaceDeclaration()) {
          ok = resolveReferencesInterface(*intf, scope) && ok;
        }
      });
  return ok;
}

bool Resolver::resolveReferencesNamespaceComponents(const ozm::Namespace& ns,
                                                    const Scope& enclosing) {
  bool ok = true;
  forEachNamespaceBottomUp(ns, enclosing,
                           [this, &ok](const ozm::Namespace& n, NamespaceScope& scope) {
                             // The list is fetched once and walked twice: plain components first,
                             // then those with a system. This order holds within one namespace
                             // only; a system in a sub-namespace still comes before the plain
                             // components of its parent.
                             const ozm::ConstModelDeclarationVec models = n.getModels();
                             for (const ozm::ModelDeclaration* model : models) {
                               const auto* component = model->asComponentDeclaration();
                               if (component && !component->hasSystem()) {
                                 ok = resolveReferencesComponent(*component, scope) && ok;
                               }
                             }
                             for (const ozm::ModelDeclaration* model : models) {
                               const auto* component = model->asComponentDeclaration();
                               if (component && component->hasSystem()) {
                                 ok = resolveReferencesSystem(*component, scope) && ok;
                               }
                             }
                           });
  return ok;
}

// Resolves the event signatures, then the behaviour if there is one. An interface that gets no
// scope is passed over and counts as success.
bool Resolver::resolveReferencesInterface(const ozm::InterfaceDeclaration& intf,
                                          NamespaceScope& namespaceScope) {
  InterfaceScope* scope = getInterfaceScope(intf.getOid(), namespaceScope);
  if (scope == nullptr) return true;
  bool ok = resolveEventSignatures(intf, signatureScope(intf, *scope));
  if (const ozm::Behaviour* behaviour = intf.tryGetBehaviour()) {
    ok = resolveBehaviourOf(intf, *behaviour, *scope) && ok;
  }
  return ok;
}

// Picks the scope in which an interface's event types are looked up: the one recorded for it in
// m_PortSignatureScopes, or else its own. The result is a reference to a scope held elsewhere, so
// that scope must outlive its use. The behaviour is not affected by this choice.
const Scope& Resolver::signatureScope(const ozm::InterfaceDeclaration& intf,
                                      const Scope& own) const {
  const auto found = m_PortSignatureScopes.find(intf.getOid());
  return found == m_PortSignatureScopes.end() ? own : *found->second;
}

// Resolves the parameter types of each event and, where there is one, its return type. An
// interface without events yields true.
bool Resolver::resolveEventSignatures(const ozm::InterfaceDeclaration& intf, const Scope& scope) {
  bool ok = true;
  // Read in place: resolving a type changes no list.
  for (OID eventOid : intf.getEventsList()) {
    const auto& event = deref<ozm::EventDeclaration>(eventOid);
    for (OID parameter : event.getParametersList()) {
      ok = resolve(deref<ozm::ParameterDeclaration>(parameter).getType(), scope) && ok;
    }
    if (event.hasReturnType()) ok = resolve(event.getReturnType(), scope) && ok;
  }
  return ok;
}

/// Port interfaces are named from the namespace, never from the component's own ports.
bool Resolver::resolvePortInterfaces(const ozm::ComponentDeclaration& component,
                                     const Scope& namespaceScope) {
  bool ok = true;
  for (const ozm::PortDeclaration* port : component.getPorts()) {
    // Three outcomes: a name that does not resolve only makes the result false here; a name that
    // resolves to something other than an interface, say a component, also gets the message below;
    // an interface passes. The kind is tested second because the reference needs its declaration
    // first.
    const ozm::InterfaceReference& ref = port->getInterface();
    if (!resolve(ref, namespaceScope)) {
      ok = false;
    } else if (!isref<ozm::InterfaceDeclaration>(ref.getDeclarationOid())) {
      error(locOf(ref), "Model does not refer to an Interface: " + q(ref.getName()));
      ok = FALSE();
    }
  }
  return ok;
}

bool Resolver::resolveReferencesComponent(const ozm::ComponentDeclaration& component,
                                          NamespaceScope& namespaceScope) {
  // A missing scope costs the component only its behaviour. Port interfaces are looked up in the
  // namespace, so they are resolved and their errors counted either way.
  ComponentScope* scope = getComponentScope(component.getOid(), namespaceScope);
  bool ok = resolvePortInterfaces(component, namespaceScope);
  if (scope == nullptr) return ok;
  if (const ozm::Behaviour* behaviour = component.tryGetBehaviour()) {
    ok = resolveBehaviourOf(component, *behaviour, *scope) && ok;
  }
  return ok;
}

bool Resolver::resolveReferencesSystem(const ozm::ComponentDeclaration& component,
                                       NamespaceScope& namespaceScope) {
  SystemScope* scope = getSystemScope(component.getOid(), namespaceScope);
  bool ok = resolvePortInterfaces(component, namespaceScope);
  const ozm::System& system = component.getSystem();
  // Instance types are looked up from the namespace, like port interfaces, so an instance that
  // bears the name of a component cannot hide that component here.
  for (const ozm::ComponentInstanceDeclaration* instance : system.getInstances()) {
    ok = resolve(instance->getComponent(), namespaceScope) && ok;
  }
  if (scope == nullptr) return ok;
  return resolveBindings(system, *scope) && ok;
}

// Both ends of a binding are looked up in the system's scope, where an instance hides a port of
// the same name. The right end is tried even when the left one fails.
bool Resolver::resolveBindings(const ozm::System& system, const Scope& scope) {
  bool ok = true;
  for (const ozm::BindingStatement* binding : system.getObjBindingStatement()) {
    ok = resolve(binding->getLeft(), scope) && ok;
    ok = resolve(binding->getRight(), scope) && ok;
  }
  return ok;
}

// Keeps m_Model pointing at the model whose behaviour is being walked, for exactly as long as the
// walk lasts. The destructor of `walked` clears it on return and also when an exception leaves the
// walk. It resets to null and not to an earlier value, so calls must not nest.
bool Resolver::resolveBehaviourOf(const ozm::ModelDeclaration& model,
                                  const ozm::Behaviour& behaviour, ModelScope& scope) {
  struct Walked {
    const ozm::ModelDeclaration*& model;
    ~Walked() { model = nullptr; }
  } walked{m_Model};
  m_Model = &model;
  return resolveReferencesBehaviour(behaviour, scope);
}

// Works through state variables, functions, internal events and finally the behaviour's statement.
// Without a scope nothing is resolved and the result is true.
bool Resolver::resolveReferencesBehaviour(const ozm::Behaviour& behaviour, ModelScope& modelScope) {
  BehaviourScope* scope = getBehaviourScope(behaviour.getOid(), modelScope);
  if (scope == nullptr) return true;
  bool ok = resolveStateVariables(behaviour, *scope);
  for (const ozm::FunctionDeclaration* function : behaviour.getFunctions()) {
    ok = resolveReferencesFunction(*function, *scope) && ok;
  }
  // The behaviour's own types are not visible to the signatures of its internal events.
  for (const ozm::InternalDeclaration* internal : behaviour.getInternals()) {
    for (const ozm::ParameterDeclaration* parameter : internal->getParameters()) {
      ok = resolve(parameter->getType(), modelScope) && ok;
    }
  }
  return resolveReferencesBehaviourStatement(behaviour.getStatement(), *scope) && ok;
}

bool Resolver::resolveStateVariables(const ozm::Behaviour& behaviour, const Scope& scope) {
  bool ok = true;
  // A state variable is its own location for the message about a missing initial value.
  for (const ozm::VariableDeclaration* variable : behaviour.getVariables()) {
    ok = checkVariableValue(*variable, scope, *variable) && ok;
  }
  return ok;
}

/// Type, the interface's ban on data, then the initial value or the need for one.
bool Resolver::checkVariableValue(const ozm::VariableDeclaration& variable, const Scope& scope,
                                  const ozm::Location& missingValueAt) {
  const ozm::TypeReference& type = variable.getType();
  bool ok = resolve(type, scope);
  // Null when the type has no declaration. Then `data` is false and neither message below can
  // appear, so an unknown type is not reported a second time as a missing value.
  const ozm::TypeDeclaration* declaration = type.tryGetDeclaration();
  const bool data = declaration != nullptr && declaration->asDataTypeDeclaration() != nullptr;
  // Taken from the variable itself and not from m_Model, so the check does not depend on a
  // behaviour walk being under way.
  const ozm::ModelDeclaration* model = enclosingModel(variable);
  if (data && model != nullptr && model->asInterfaceDeclaration() != nullptr) {
    error(locOf(variable), "Datavariable not allowed in Interface: " + q(variable.getName()));
    ok = FALSE();
  }
  // An initial value is resolved whatever became of the type. Without one, the type decides: an
  // enum variable is an error, a data variable is accepted, and an unresolved type adds nothing.
  if (variable.hasInitialValue()) {
    ok = resolveExpressionTree(variable.getInitialValueOid(), scope) && ok;
  } else if (declaration != nullptr && !data) {
    error(locOf(missingValueAt), "Variable must have initial value: " + q(variable.getName()));
    ok = FALSE();
  }
  return ok;
}

// The signature is resolved in the behaviour's scope and only the body in the function's own, so
// parameter names cannot hide the types that the signature uses. Without a function scope the
// signature still counts and the body is left out.
bool Resolver::resolveReferencesFunction(const ozm::FunctionDeclaration& function,
                                         BehaviourScope& behaviourScope) {
  FunctionScope* scope = getFunctionScope(function.getOid(), behaviourScope);
  bool ok = true;
  if (const ozm::TypeReference* result = function.tryGetReturnType()) {
    ok = resolve(*result, behaviourScope);
  }
  for (const ozm::ParameterDeclaration* parameter : function.getParameters()) {
    ok = resolve(parameter->getType(), behaviourScope) && ok;
  }
  if (scope == nullptr) return ok;
  return resolveReferencesBehaviourStatement(function.getStatement(), *scope) && ok;
}

}  // namespace language
