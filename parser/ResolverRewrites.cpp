// The Resolver's rewrites: a generic name expression or name statement becomes the concrete node
// its name decides. Each new node is built aside with its members and stored once, in the place
// of the one it replaces; its identities come in the order that creating it with its required
// children would give them, since dumps show them.
#include "parser/Resolver.h"

namespace language {

namespace {

std::string beforeFirstDot(const std::string& name) {
  return name.substr(0, name.find('.'));
}

}  // namespace

void Resolver::copyLocation(ozm::Location& target, const ozm::Location& from) const {
  target.setBeginLine(from.getLine());
  target.setBeginColumn(from.getColumn());
  target.setLine(from.getLine());
  target.setColumn(from.getColumn());
  target.setEndLine(from.getEndLine());
  target.setEndColumn(from.getEndColumn());
  if (from.hasFile()) {
    target.setFile(from.getFileOid());
  } else {
    target.clearFile();
  }
}

const ozm::VariableExpression& Resolver::replaceByVariableExpression(
    const ozm::NameExpression& expr, OID declaration) {
  auto node = buildLocatedLike<ozm::VariableExpression>(expr);
  node->setVariable(buildNamed<ozm::VariableReference>(expr.getName(), expr, declaration));
  return storeInPlaceOf(expr, std::move(node));
}

const ozm::EnumConstantExpression& Resolver::replaceByEnumConstantExpression(
    const ozm::NameExpression& expr, OID value) {
  auto node = buildLocatedLike<ozm::EnumConstantExpression>(expr);
  node->setValue(buildNamed<ozm::EnumValueReference>(expr.getName(), expr, value));
  return storeInPlaceOf(expr, std::move(node));
}

const ozm::EnumVariableValueExpression& Resolver::replaceByEnumVariableValueExpression(
    const ozm::NameExpression& expr) {
  auto node = buildLocatedLike<ozm::EnumVariableValueExpression>(expr);
  // The value before the variable: required children come in the order of their member names.
  node->setValue(buildNamed<ozm::EnumValueReference>(expr.getName(), expr));
  node->setVariable(buildNamed<ozm::VariableReference>(beforeFirstDot(expr.getName()), expr));
  return storeInPlaceOf(expr, std::move(node));
}

const ozm::FunctionCallExpression& Resolver::replaceByFunctionCallExpression(
    const ozm::NameExpression& expr, OID declaration) {
  auto node = buildLocatedLike<ozm::FunctionCallExpression>(expr);
  makeFunctionCall(*node, expr, declaration);
  return storeInPlaceOf(expr, std::move(node));
}

const ozm::ActionExpression& Resolver::replaceByActionExpression(const ozm::NameExpression& expr,
                                                                 const Scope* resolvedIn) {
  auto node = buildLocatedLike<ozm::ActionExpression>(expr);
  node->setEvent(storeEventInstance(expr, resolvedIn));
  return storeInPlaceOf(expr, std::move(node));
}

void Resolver::makeFunctionCall(ozm::FunctionCallExpression& node, const ozm::NameExpression& expr,
                                OID declaration) {
  node.setFunction(buildNamed<ozm::FunctionReference>(expr.getName(), expr, declaration));
  // The arguments move over when the node is stored and so survive the name expression.
  node.setArguments(expr.getArgumentsList());
}

/// "p.e" names port p and event e; a plain name is the event alone.
const ozm::EventInstance& Resolver::storeEventInstance(const ozm::NameExpression& expr,
                                                       const Scope* resolvedIn) {
  const std::string& name = expr.getName();
  // Bound as they are built: binding them after the store would edit each once more.
  const ActionTargets targets =
      resolvedIn == nullptr ? ActionTargets{} : actionTargets(name, *resolvedIn);
  auto instance = buildLocatedLike<ozm::EventInstance>(expr);
  instance->setName(name);
  instance->setParentheses(expr.getParentheses());
  instance->setArguments(expr.getArgumentsList());
  const std::size_t dot = name.find('.');
  if (dot == std::string::npos) {
    instance->setEvent(buildNamed<ozm::EventReference>(name, expr, targets.event));
  } else {
    // The required event reference comes before the optional port.
    const auto& event = buildNamed<ozm::EventReference>(name.substr(dot + 1), expr, targets.event);
    instance->setPort(buildNamed<ozm::PortReference>(name.substr(0, dot), expr, targets.port));
    instance->setEvent(event);
  }
  return store(std::move(instance));
}

// A new statement node comes with the expression node it holds; that node takes the name
// expression's members, so that no second one is made and dropped.

const ozm::ActionStatement& Resolver::replaceByActionStatement(const ozm::NameStatement& statement,
                                                               const Scope* resolvedIn) {
  auto node = buildLocatedLike<ozm::ActionStatement>(statement);
  const ozm::NameExpression& expr = statement.getExpression();
  auto action = buildLocatedLike<ozm::ActionExpression>(expr);
  action->setEvent(storeEventInstance(expr, resolvedIn));
  node->setExpression(store(std::move(action)));
  return storeInPlaceOf(statement, std::move(node));
}

const ozm::FunctionCallStatement& Resolver::replaceByFunctionCallStatement(
    const ozm::NameStatement& statement, OID declaration) {
  auto node = buildLocatedLike<ozm::FunctionCallStatement>(statement);
  const ozm::NameExpression& expr = statement.getExpression();
  auto call = buildLocatedLike<ozm::FunctionCallExpression>(expr);
  makeFunctionCall(*call, expr, declaration);
  node->setExpression(store(std::move(call)));
  return storeInPlaceOf(statement, std::move(node));
}

const ozm::VariableDeclaration& Resolver::storeTriggerParameter(
    const ozm::VariableReference& ref, const ozm::TypeReference& formalType) {
  auto declaration = buildLocatedLike<ozm::VariableDeclaration>(ref);
  declaration->setName(ref.getName());
  auto type = buildLocatedLike<ozm::TypeReference>(ref);
  type->setName(formalType.getName());
  if (formalType.hasDeclaration()) type->setDeclaration(formalType.getDeclarationOid());
  declaration->setType(store(std::move(type)));
  return store(std::move(declaration));
}

}  // namespace language
