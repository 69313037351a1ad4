// Builds small resolved behaviours directly in an object model, for testing the analyses of
// functions without the resolver: functions, calls bound to them, actions and control flow.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/AsIs.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Builders.h"
#include "ozm/EventInstanceBuilders.h"
#include "ozm/ExpressionBuilders.h"
#include "ozm/Factory.g.h"
#include "ozm/StatementBuilders.h"

namespace analysistest {

// The building helpers return identities, so calls can be nested, as in body(f, {callSt(g),
// ret()}). Functions are created without a body and filled in later, so create all those that call
// each other first; a call can only be bound to a function that exists.
class AnalysisKit : public ::testing::Test {
 protected:
  // The constructor body runs after all members are initialised, so the model declared further
  // down is ready by now.
  AnalysisKit() { m_Behaviour = ozm::constructBehaviour(model, "b"); }

  // Throws if the model has no such object or if it is of another class than T, so a mixed-up
  // identity fails here and not later inside an analysis.
  template <class T>
  const T& get(OID oid) const {
    return om::AsType<T>(model.find(oid));
  }
  const ozm::Behaviour& behaviour() const { return get<ozm::Behaviour>(m_Behaviour); }
  const ozm::FunctionDeclaration& fn(OID oid) const { return get<ozm::FunctionDeclaration>(oid); }
  const ozm::BehaviourStatement& st(OID oid) const { return get<ozm::BehaviourStatement>(oid); }
  const ozm::Expression& ex(OID oid) const { return get<ozm::Expression>(oid); }

  /// A function of the behaviour with an empty body; give it one with body().
  OID function(const std::string& name) {
    OID f = ozm::constructFunctionDeclaration(model, "void", name, {});
    // Objects in the model are const and are changed through a copy and update. Without this step
    // the function would exist but not belong to the behaviour.
    ozm::Behaviour copy(behaviour());
    copy.addToFunctions(f);
    model.update(copy);
    return f;
  }
  /// Many functions, added to the behaviour in one update.
  std::vector<OID> functions(int count) {
    // The names count up from zero, so functions(3) gives f0, f1 and f2 in that order. Updating
    // once spares copying the behaviour and its growing list for every function.
    OidVec fs;
    for (int i = 0; i < count; ++i)
      fs.push_back(ozm::constructFunctionDeclaration(model, "void", "f" + std::to_string(i), {}));
    ozm::Behaviour copy(behaviour());
    copy.addToFunctions(fs);
    model.update(copy);
    return fs;
  }
  // Wraps the statements in a new compound and sets it as the body. A second call for the same
  // function replaces the body and doesn't add to it.
  void body(OID f, const OidVec& statements) {
    ozm::FunctionDeclaration copy(fn(f));
    copy.setStatement(get<ozm::CompoundStatement>(compound(statements)));
    model.update(copy);
  }
  /// The behaviour's top statement.
  void top(const OidVec& statements) {
    ozm::Behaviour copy(behaviour());
    copy.setStatement(get<ozm::CompoundStatement>(compound(statements)));
    model.update(copy);
  }

  /// A call bound to f; f 0 leaves the reference unresolved.
  OID call(OID f, const OidVec& args = {}) {
    const auto& created = model.createRecursiveAndCast<ozm::FunctionCallExpression>();
    // The new call already comes with a function reference. That is an object of its own, so it is
    // copied and updated separately from the call expression.
    ozm::FunctionReference ref(created.getFunction());
    ref.setName(f == 0 ? "unknown" : fn(f).getName());
    if (f != 0) ref.setDeclaration(f);
    model.update(ref);
    ozm::FunctionCallExpression copy(created);
    for (OID arg : args) copy.addToArguments(arg);
    model.update(copy);
    return copy.getOid();
  }
  OID callSt(OID f, const OidVec& args = {}) {
    const auto& created = model.createRecursiveAndCast<ozm::FunctionCallStatement>();
    ozm::FunctionCallStatement copy(created);
    // Puts the call bound to f in place of the expression the statement was created with.
    copy.setExpression(get<ozm::FunctionCallExpression>(call(f, args)));
    model.update(copy);
    return copy.getOid();
  }
  OID action() { return model.createRecursiveAndCast<ozm::ActionStatement>().getOid(); }
  OID actionExpr(const OidVec& args = {}) {
    const auto& created = model.createRecursiveAndCast<ozm::ActionExpression>();
    // The arguments belong to the event and not to the action expression, so the event is the
    // object to copy and update. The expression itself needs no change.
    ozm::EventInstance event(created.getEvent());
    for (OID arg : args) event.addToArguments(arg);
    model.update(event);
    return created.getOid();
  }
  /// An action statement whose event gets the arguments.
  OID action(const OidVec& args) {
    ozm::ActionStatement copy(model.createRecursiveAndCast<ozm::ActionStatement>());
    copy.setExpression(get<ozm::ActionExpression>(actionExpr(args)));
    model.update(copy);
    return copy.getOid();
  }
  OID compound(const OidVec& statements) {
    return ozm::constructCompoundBehaviourStatement(model, statements);
  }
  OID ifSt(OID cond, OID then, OID otherwise = 0) {
    return ozm::constructIfStatement(model, cond, then, otherwise);
  }
  OID boolean() { return ozm::constructBoolConstantExpression(model, "true"); }
  OID integer(int i) { return ozm::constructIntConstantExpression(model, i); }
  // The target is always x, so several assignments in one body share it and differ only in their
  // value.
  OID assign(OID value) { return ozm::constructAssignmentBehaviourStatement(model, "x", value); }
  OID ret(OID value = 0) { return ozm::constructReturnStatement(model, value); }
  OID reply(OID value) { return ozm::constructReplyStatement(model, "", value); }
  // A variable can't stand in a body by itself and is wrapped in a statement. Each one is a bool
  // named v, also when several share a body.
  OID local(OID value) {
    return ozm::constructVariableDeclarationStatement(
        model, ozm::constructVariableDeclaration(model, "bool", "v", value));
  }
  // Takes a plain expression as the guard and wraps it in an expression guard first.
  OID guarded(OID guard, OID statement) {
    return ozm::constructGuardedStatement(model, ozm::constructExpressionGuard(model, guard),
                                          statement);
  }
  OID onEvent(OID statement) { return ozm::constructOnEventStatement(model, OidVec{}, statement); }
  OID blocking(OID statement) { return ozm::constructBlockingStatement(model, statement); }
  OID name(const std::string& text) {
    return ozm::constructNamedExpression(model, text, false, {});
  }

  // Keep these two in this order: the model is initialised from the factory, which must exist by
  // then.
  ozm::Factory factory;
  om::ObjectModel model{factory};

 private:
  // Kept as an identity, so behaviour() asks the model on each call and sees the latest update.
  OID m_Behaviour = 0;
};

}  // namespace analysistest
