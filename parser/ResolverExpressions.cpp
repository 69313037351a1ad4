// The Resolver's expressions: every reference in an expression tree is resolved, and generic
// name expressions and name statements are rewritten into concrete nodes. Trees are walked
// from a work list, in the order a recursive descent would take, since their depth comes
// from the input.
#include "objectmodel/OMException.h"
#include "ozm/Visit.g.h"
#include "parser/Resolver.h"

namespace language {

namespace {

const om::CompositionValue& argumentsOf(const ozm::FunctionCallExpression& call) {
  return call.getArgumentsList();
}

}  // namespace

bool Resolver::resolveReferencesExpression(const ozm::Expression& expression,
                                           const LocalVariablesScope& scope) {
  return resolveExpressionTree(expression.getOid(), scope);
}

bool Resolver::resolveReferencesNameExpression(const ozm::NameExpression& expression,
                                               const std::string& name, const Scope& scope) {
  Pending<const Scope> pending;
  bool ok = resolveNameForm(expression, name, scope, pending);
  // The rewritten node, resolved in the scope that decided its form.
  for (const auto& [oid, nodeScope] : pending) ok = resolveExpressionTree(oid, *nodeScope) && ok;
  return ok;
}

// Most trees are a few nodes: the work list of an earlier tree is taken again, since a list of
// their own would cost each of them an allocation.
bool Resolver::resolveExpressionTree(OID expression, const Scope& scope) {
  Pending<const Scope> pending;
  if (!m_SpareWorkLists.empty()) {
    pending = std::move(m_SpareWorkLists.back());
    m_SpareWorkLists.pop_back();
  }
  pending.push_back({expression, &scope});
  bool ok = true;
  while (!pending.empty()) {
    const auto [oid, nodeScope] = pending.back();
    pending.pop_back();
    ok = resolveExpressionNode(deref<ozm::Expression>(oid), *nodeScope, pending) && ok;
  }
  m_SpareWorkLists.push_back(std::move(pending));
  return ok;
}

/// Resolves the node's own references and queues its operands, first operand on top.
bool Resolver::resolveExpressionNode(const ozm::Expression& expression, const Scope& scope,
                                     Pending<const Scope>& pending) {
  auto queue = [&pending, &scope](const ozm::Expression& operand) {
    pending.push_back({operand.getOid(), &scope});
  };
  return ozm::visit(expression,
                    ozm::Overloaded{
                        [&](const ozm::VariableExpression& variable) {
                          return resolve(variable.getVariable(), scope);
                        },
                        [&](const ozm::NameExpression& name) {
                          return resolveNameForm(name, name.getName(), scope, pending);
                        },
                        [&](const ozm::ActionExpression& action) {
                          return resolveActionExpression(action, scope, pending);
                        },
                        [&](const ozm::FunctionCallExpression& call) {
                          pushReversed(argumentsOf(call), scope, pending);
                          return resolve(call.getFunction(), scope);
                        },
                        [&](const ozm::EnumConstantExpression& constant) {
                          return checkEnumConstantResolved(constant);
                        },
                        [&](const ozm::EnumVariableValueExpression& value) {
                          return resolveEnumVariableValue(value, scope);
                        },
                        [&](const ozm::UnaryOperator auto& negation) {
                          queue(negation.getExpr());
                          return true;
                        },
                        // Both operands, always.
                        [&](const ozm::BinaryOperator auto& binary) {
                          queue(binary.getExpr2());
                          queue(binary.getExpr1());
                          return true;
                        },
                        // Nothing in them names a declaration.
                        [](const ozm::AnyOf<ozm::Expression, ozm::BooleanConstantExpression,
                                            ozm::IntConstantExpression, ozm::DataExpression,
                                            ozm::AssignmentExpression> auto&) { return true; },
                    });
}

/// The rewrite that made the constant resolved its value at once.
bool Resolver::checkEnumConstantResolved(const ozm::EnumConstantExpression& constant) {
  const ozm::EnumValueReference& value = constant.getValue();
  if (value.hasDeclaration()) return true;
  error(locOf(value),
        "Unexpected error.... unresolved EnumConstantExpression found: " + q(value.getName()));
  return FALSE();
}

// A reference bound already was bound by a lookup in this scope, which found a declaration of
// its class: the lookup of the check would find it again.
bool Resolver::resolveActionExpression(const ozm::ActionExpression& action, const Scope& scope,
                                       Pending<const Scope>& pending) {
  const ozm::EventInstance& instance = action.getEvent();
  if (instance.hasPort()) {
    const ozm::PortReference& port = instance.getPort();
    if (!port.hasDeclaration() &&
        lookupReference<ozm::PortDeclaration>(port.getName(), scope) == NULL_OID) {
      error(locOf(instance), "undefined Port reference: " + q(port.getName()));
      return FALSE();
    }
  } else {
    const ozm::EventReference& event = instance.getEvent();
    if (!event.hasDeclaration() && !isBuiltin(event.getName()) &&
        lookupReference<ozm::EventDeclaration>(event.getName(), scope) == NULL_OID) {
      error(locOf(instance), "undeclared Event reference: " + q(event.getName()));
      return FALSE();
    }
  }
  return resolveEventInstanceIn(instance, scope, true, &pending);
}

bool Resolver::resolveEnumVariableValue(const ozm::EnumVariableValueExpression& expression,
                                        const Scope& scope) {
  const ozm::VariableReference& variableRef = expression.getVariable();
  const bool variableOk = resolve(variableRef, scope);
  const ozm::EnumTypeDeclaration* enumeration = nullptr;
  if (variableRef.hasDeclaration()) {
    const ozm::TypeReference& type = variableRef.getDeclaration().getType();
    if (type.hasDeclaration()) enumeration = type.getDeclaration().asEnumTypeDeclaration();
  }
  const EnumTypeScope* enumScope =
      enumeration == nullptr ? nullptr : getEnumTypeScope(enumeration->getOid());
  if (enumScope == nullptr) {
    error(locOf(variableRef), "Variable is not an Enum variable: " + q(variableRef.getName()));
    return FALSE();
  }
  const bool valueOk = resolve(expression.getValue(), *enumScope);
  return variableOk && valueOk;
}

/// Each qualifying namespace or interface moves the search of the rest of the name into its
/// own scope; the rewritten node is queued for resolution in the scope that decided.
bool Resolver::resolveNameForm(const ozm::NameExpression& expression, std::string_view name,
                               const Scope& scope, Pending<const Scope>& pending) {
  std::string_view rest = name;
  const Scope* current = &scope;
  while (true) {
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) {
      return resolveUndottedName(expression, rest, *current, pending);
    }
    const std::string_view head = rest.substr(0, dot);
    const OID found = lookupName(head, *current);
    if (found == NULL_OID) {
      error(locOf(expression), "Undefined identifier: " + q(std::string(head)));
      return FALSE();
    }
    const om::Object& object = m_OM.find(found);
    const Scope* inner = nullptr;
    if (om::TryCast<ozm::Namespace>(&object)) inner = getNamespaceScope(found);
    if (om::TryCast<ozm::InterfaceDeclaration>(&object)) inner = getInterfaceScope(found);
    if (inner == nullptr) return resolveDottedHead(expression, object, head, *current, pending);
    rest = rest.substr(dot + 1);
    current = inner;
  }
}

bool Resolver::resolveUndottedName(const ozm::NameExpression& expression, std::string_view name,
                                   const Scope& scope, Pending<const Scope>& pending) {
  const bool parentheses = expression.getParentheses();
  const OID found = lookupName(name, scope);
  const om::Object* object = found == NULL_OID ? nullptr : &m_OM.find(found);
  std::string complaint;
  if (object == nullptr) {
    if (isBuiltin(name)) {
      pending.push_back({replaceByActionExpression(expression, &scope).getOid(), &scope});
      return true;
    }
    complaint = "Undefined identifier: ";
  } else if (om::TryCast<ozm::VariableDeclaration>(object)) {
    if (!parentheses) {
      // The declaration is known already; the queued node need not look its name up again.
      const ozm::VariableExpression& variable = replaceByVariableExpression(expression, found);
      pending.push_back({variable.getOid(), &scope});
      return true;
    }
    complaint = "Parentheses not allowed for variable: ";
  } else if (om::TryCast<ozm::EventDeclaration>(object)) {
    pending.push_back({replaceByActionExpression(expression, &scope).getOid(), &scope});
    return true;
  } else if (om::TryCast<ozm::FunctionDeclaration>(object)) {
    if (parentheses) {
      const ozm::FunctionCallExpression& call = replaceByFunctionCallExpression(expression, found);
      pending.push_back({call.getOid(), &scope});
      return true;
    }
    complaint = "Function call without parameters is not allowed: ";
  } else {
    complaint = "Expression with type " + q(lookupTypeName(name, scope)) + " not allowed here: ";
  }
  error(locOf(expression), complaint + q(std::string(name)));
  return FALSE();
}

bool Resolver::resolveDottedHead(const ozm::NameExpression& expression, const om::Object& head,
                                 std::string_view headName, const Scope& scope,
                                 Pending<const Scope>& pending) {
  // A copy: the rewrites below remove the name expression.
  const std::string fullName = expression.getName();
  const bool parentheses = expression.getParentheses();
  if (const auto* enumeration = om::TryCast<ozm::EnumTypeDeclaration>(&head)) {
    if (parentheses) {
      error(locOf(expression), "Parentheses not allowed in Enum constant: " + q(fullName));
      return FALSE();
    }
    const EnumTypeScope* enumScope = getEnumTypeScope(enumeration->getOid());
    // Bound as it is built, to what resolving it below would find.
    const OID value = enumScope == nullptr ? NULL_OID : enumValueIn(fullName, *enumScope);
    const ozm::EnumConstantExpression& constant =
        replaceByEnumConstantExpression(expression, value);
    if (enumScope == nullptr) {
      // Only an enumeration that lost its name to an earlier declaration has no table.
      error(locOf(constant.getValue()),
            "undefined Enum value reference: " + q(fullName.substr(fullName.rfind('.') + 1)) +
                " in " + q(fullName));
      return FALSE();
    }
    return resolve(constant.getValue(), *enumScope);
  }
  if (const auto* variable = om::TryCast<ozm::VariableDeclaration>(&head)) {
    if (parentheses) {
      error(locOf(expression), "Parentheses not allowed in variable expression: " + q(fullName));
      return FALSE();
    }
    const ozm::TypeReference& type = variable->getType();
    if (type.hasDeclaration() && type.getDeclaration().asEnumTypeDeclaration() != nullptr) {
      pending.push_back({replaceByEnumVariableValueExpression(expression).getOid(), &scope});
      return true;
    }
    error(locOf(expression), "Variable is not an Enum variable: " + q(std::string(headName)));
    return FALSE();
  }
  if (om::TryCast<ozm::PortDeclaration>(&head)) {
    pending.push_back({replaceByActionExpression(expression, &scope).getOid(), &scope});
    return true;
  }
  error(locOf(expression), "Expression with type " + q(lookupTypeName(headName, scope)) +
                               " not allowed here: " + q(std::string(headName)));
  return FALSE();
}

}  // namespace language
