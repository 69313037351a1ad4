// The Resolver's walk over behaviour statements: local variables, name statements, replies,
// and on-event statements with the variables their triggers bind. Statements are walked
// without native stack in source order, since their nesting comes from the input.
#include <cassert>

#include "objectmodel/OMException.h"
#include "ozm/Classification.h"
#include "ozm/StatementWalk.h"
#include "ozm/Visit.g.h"
#include "parser/Resolver.h"

namespace language {

namespace {

/// A statement's context in the walk of resolveReferencesBehaviourStatement.
struct Nesting {
  LocalVariablesScope* scope;
  std::size_t position;
};

}  // namespace

bool Resolver::resolveReferencesBehaviourStatement(const ozm::BehaviourStatement& statement,
                                                   LocalVariablesScope& scope) {
  struct Restore {
    Resolver& resolver;
    const ozm::ModelDeclaration* outerModel;
    ~Restore() { resolver.m_Model = outerModel; }
  } restore{*this, m_Model};
  // The scopes of the nested statements go with the walk, also when it throws.
  struct Release {
    Resolver& resolver;
    StatementScopesMark mark;
    ~Release() { resolver.releaseStatementScopes(mark); }
  } release{*this, markStatementScopes()};
  m_Model = enclosingModel(statement);
  bool ok = true;
  // Taken down in the room of an earlier walk; the walks of one resolver do not nest, but a
  // spare list keeps one that did from sharing it.
  StatementOrder order;
  if (!m_SpareOrders.empty()) {
    order = std::move(m_SpareOrders.back());
    m_SpareOrders.pop_back();
  }
  order.begin();
  // Each statement's context is the scope its nested statements are resolved in and its position
  // in the order, which its children take as their parent's.
  auto enter = [&](const ozm::BehaviourStatement& st, Nesting& nesting) {
    const ozm::BehaviourStatement* standing = &st;
    const ozm::Walk next = resolveStatementNode(st, nesting.scope, standing, ok);
    nesting.position = order.add(*standing, ozm::kindOf(*standing), nesting.position);
    return next;
  };
  ozm::walkStatementsWith(statement, Nesting{&scope, 0}, enter);
  if (m_Orders != nullptr) {
    order.finish();
    m_Orders->keep(order);
  }
  m_SpareOrders.push_back(std::move(order));
  return ok;
}

namespace {

[[noreturn]] void unexpectedStatement(const ozm::BehaviourStatement& statement) {
  throw om::OMException("unexpected statement type in resolveReferencesBehaviourStatement: " +
                        statement.getClassName());
}

}  // namespace

/// Resolves what the statement holds itself into `ok`, turns `scope` into the scope of its
/// nested statements and `standing` into the statement that stands in its place.
ozm::Walk Resolver::resolveStatementNode(const ozm::BehaviourStatement& statement,
                                         LocalVariablesScope*& scope,
                                         const ozm::BehaviourStatement*& standing, bool& ok) {
  auto resolved = [&ok](bool itself) {
    ok = itself && ok;
    return ozm::Walk::Into;
  };
  return ozm::visit(
      statement, ozm::Overloaded{
                     [&](const ozm::NameStatement& name) {
                       standing = &resolveNameStatement(name, *scope, ok);
                       // The name statement is gone, or stays as it was: nothing of it is walked.
                       return ozm::Walk::Skip;
                     },
                     [&](const ozm::OnEventStatement& onEvent) {
                       scope = &resolveTriggersOf(onEvent, *scope, ok);
                       return ozm::Walk::Into;
                     },
                     [&](const ozm::VariableDeclarationStatement& declaration) {
                       return resolved(resolveLocalVariable(declaration, *scope));
                     },
                     [&](const ozm::CompoundStatement&) {
                       scope = &newCompoundScope(*scope);
                       return ozm::Walk::Into;
                     },
                     [&](const ozm::BlockingStatement&) { return ozm::Walk::Into; },
                     [&](const ozm::GuardedStatement& guarded) {
                       const auto* guard = om::TryCast<ozm::ExpressionGuard>(guarded.tryGetGuard());
                       return resolved(guard == nullptr ||
                                       resolveExpressionTree(guard->getExpressionOid(), *scope));
                     },
                     [&](const ozm::IfStatement& branch) {
                       return resolved(!branch.hasExpression() ||
                                       resolveExpressionTree(branch.getExpressionOid(), *scope));
                     },
                     [&](const ozm::AnyOf<ozm::BehaviourStatement, ozm::ActionStatement,
                                          ozm::AssignmentStatement, ozm::ReplyStatement,
                                          ozm::ReturnStatement, ozm::FunctionCallStatement> auto&) {
                       return resolved(resolveSimpleStatement(statement, *scope));
                     },
                 });
}

/// The statements that hold no statements.
bool Resolver::resolveSimpleStatement(const ozm::BehaviourStatement& statement,
                                      const Scope& scope) {
  return ozm::visit(
      statement,
      ozm::Overloaded{
          [&](const ozm::ActionStatement& action) {
            return resolveExpressionTree(action.getExpressionOid(), scope);
          },
          [&](const ozm::AssignmentStatement& assignment) {
            bool ok = resolve(assignment.getVariable(), scope);
            if (assignment.hasValue())
              ok = resolveExpressionTree(assignment.getValueOid(), scope) && ok;
            return ok;
          },
          [&](const ozm::ReplyStatement& reply) { return resolveReply(reply, scope); },
          [&](const ozm::ReturnStatement& result) {
            return !result.hasExpression() ||
                   resolveExpressionTree(result.getExpressionOid(), scope);
          },
          [&](const ozm::FunctionCallStatement& call) {
            return resolveExpressionTree(call.getExpressionOid(), scope);
          },
          [](const ozm::DeclarativeStatement auto& other) -> bool { unexpectedStatement(other); },
          [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::VariableDeclarationStatement,
                              ozm::NameStatement, ozm::CompoundStatement, ozm::IfStatement> auto&
                 other) -> bool { unexpectedStatement(other); },
      });
}

/// The port of a reply is bound afresh, also when it was bound before.
bool Resolver::resolveReply(const ozm::ReplyStatement& reply, const Scope& scope) {
  bool ok = true;
  if (reply.hasPort()) {
    const ozm::PortReference& port = reply.getPort();
    const OID found = lookupReference<ozm::PortDeclaration>(port.getName(), scope);
    if (found != NULL_OID) {
      setDeclaration(port, found);
    } else {
      error(locOf(reply), "undefined Port reference: " + q(port.getName()));
      ok = FALSE();
    }
  }
  if (reply.hasExpression()) ok = resolveExpressionTree(reply.getExpressionOid(), scope) && ok;
  return ok;
}

/// A name written as a statement is an action on an event or port, or a function call, resolved
/// in its place.
const ozm::BehaviourStatement& Resolver::resolveNameStatement(const ozm::NameStatement& statement,
                                                              LocalVariablesScope& scope,
                                                              bool& ok) {
  const ozm::NameExpression& expression = statement.getExpression();
  const std::string& fullName = expression.getName();
  const bool dotted = fullName.find('.') != std::string::npos;
  // Read only while the statement stands: a replacement removes it.
  const std::string_view name = std::string_view(fullName).substr(0, fullName.find('.'));
  const OID found = lookupName(name, scope);
  const om::Object* object = found == NULL_OID ? nullptr : &m_OM.find(found);
  const ozm::BehaviourStatement* replacement = nullptr;
  if (object != nullptr) {
    if (dotted ? om::TryCast<ozm::PortDeclaration>(object) != nullptr
               : om::TryCast<ozm::EventDeclaration>(object) != nullptr) {
      replacement = &replaceByActionStatement(statement, &scope);
    } else if (!dotted && om::TryCast<ozm::FunctionDeclaration>(object) != nullptr) {
      // The declaration is known already; the queued call need not look its name up again.
      replacement = &replaceByFunctionCallStatement(statement, found);
    }
  }
  if (replacement != nullptr) {
    ok = resolveSimpleStatement(*replacement, scope) && ok;
    return *replacement;
  }
  if (object == nullptr) {
    error(locOf(expression), "Undefined identifier: " + q(std::string(name)));
  } else {
    error(locOf(expression), "Expression with type " + q(lookupTypeName(name, scope)) +
                                 " not allowed here: " + q(std::string(name)));
  }
  ok = FALSE();
  return statement;
}

/// A local variable is visible from its own initial value on, never before it.
bool Resolver::resolveLocalVariable(const ozm::VariableDeclarationStatement& statement,
                                    LocalVariablesScope& scope) {
  const ozm::VariableDeclaration& variable = statement.getVariable();
  bool ok = enterNew(scope.variables, scope, variable);
  return checkVariableValue(variable, scope, statement) && ok;
}

bool Resolver::resolveReferencesOnEventStatement(const ozm::OnEventStatement& statement,
                                                 LocalVariablesScope& scope) {
  bool ok = true;
  OnEventScope& onEventScope = resolveTriggersOf(statement, scope, ok);
  return resolveReferencesBehaviourStatement(statement.getStatement(), onEventScope) && ok;
}

OnEventScope& Resolver::resolveTriggersOf(const ozm::OnEventStatement& statement,
                                          LocalVariablesScope& scope, bool& ok) {
  OnEventScope& onEventScope = newOnEventScope(scope);
  ok = resolveTriggers(statement, scope, onEventScope) && ok;
  return onEventScope;
}

bool Resolver::resolveTriggers(const ozm::OnEventStatement& statement, LocalVariablesScope& scope,
                               OnEventScope& onEventScope) {
  bool ok = true;
  const ozm::ModelDeclaration* model = enclosingModel(statement);
  const bool inInterface = model != nullptr && model->asInterfaceDeclaration() != nullptr;
  // Read in place: resolving a trigger leaves the list of triggers as it is.
  for (OID oid : statement.getEventsList()) {
    const auto& trigger = deref<ozm::EventInstance>(oid);
    const bool resolved = resolve(trigger, scope, false);
    ok = resolved && ok;
    // Interfaces bind no trigger parameters.
    if (!resolved || inInterface || !trigger.getEvent().hasDeclaration()) continue;
    ok = bindTriggerArguments(trigger, scope, onEventScope) && ok;
  }
  return ok;
}

bool Resolver::bindTriggerArguments(const ozm::EventInstance& trigger,
                                    const LocalVariablesScope& scope, OnEventScope& onEventScope) {
  const ozm::ConstParameterDeclarationVec formals =
      trigger.getEvent().getDeclaration().getParameters();
  // Serves only to find a name that the trigger passes twice.
  OnEventScope& triggerScope = newOnEventScope(scope);
  const OidVec arguments = trigger.getArgumentsList().asOidVec();
  bool ok = true;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto& argument = deref<ozm::Expression>(arguments[i]);
    const ozm::VariableReference* ref = nullptr;
    if (const auto* name = om::TryCast<ozm::NameExpression>(&argument)) {
      if (name->getName().find('.') != std::string::npos || name->hasArguments()) {
        error(locOf(*name), "Variable expected");
        ok = FALSE();
        continue;
      }
      ref = declareTriggerName(*name, triggerScope);
      if (ref == nullptr) {
        ok = false;
        continue;
      }
    } else if (const auto* assigned = om::TryCast<ozm::AssignmentExpression>(&argument)) {
      ok = resolveExpressionTree(assigned->getValueOid(), scope) && ok;
      ref = &assigned->getVariable();
      triggerScope.declare(triggerScope.variables, ref->getName(), ref->getOid());
    } else {
      continue;
    }
    if (i < formals.size()) ok = bindTriggerParameter(*ref, formals[i], onEventScope) && ok;
  }
  return ok;
}

/// The plain name becomes a variable expression in the argument's place; null on a clash.
const ozm::VariableReference* Resolver::declareTriggerName(const ozm::NameExpression& argument,
                                                           OnEventScope& triggerScope) {
  const std::string name = argument.getName();
  if (!checkNewName(triggerScope, name, locOf(argument))) return nullptr;
  const ozm::VariableReference& ref = replaceByVariableExpression(argument).getVariable();
  triggerScope.declare(triggerScope.variables, name, ref.getOid());
  return &ref;
}

/// Triggers of one statement that pass the same name share one declaration of one type.
bool Resolver::bindTriggerParameter(const ozm::VariableReference& ref,
                                    const ozm::ParameterDeclaration* formal,
                                    OnEventScope& onEventScope) {
  const std::string& name = ref.getName();
  const ozm::TypeReference& formalType = formal->getType();
  const OID earlierOid = onEventScope.findName(name);
  if (earlierOid != NULL_OID && isref<ozm::VariableDeclaration>(earlierOid)) {
    const auto& earlier = deref<ozm::VariableDeclaration>(earlierOid);
    const ozm::TypeReference& earlierType = earlier.getType();
    if (earlierType.hasDeclaration() && formalType.hasDeclaration() &&
        earlierType.getDeclarationOid() != formalType.getDeclarationOid()) {
      error(locOf(ref), "Trigger parameters with same name but different type: " + q(name));
      error(locOf(earlier), "previous " + q(name) + " defined here");
      return FALSE();
    }
    setDeclaration(ref, earlierOid);
    return true;
  }
  const OID declaration = storeTriggerParameter(ref, formalType).getOid();
  setDeclaration(ref, declaration);
  onEventScope.declare(onEventScope.variables, name, declaration);
  return true;
}

}  // namespace language
