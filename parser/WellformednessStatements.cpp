// Well-formedness of behaviours and functions: the fixed sequence of behaviour checks, the
// statement visitor, event directions, nesting of handlers and blocking, returns and the
// tail-recursion rule. The walks take no native stack, since statement depth comes from the input.
#include <map>
#include <utility>
#include <vector>

#include "objectmodel/OMException.h"
#include "objectmodel/ParentOfClass.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"
#include "ozm/StatementWalk.h"
#include "ozm/Visit.g.h"
#include "parser/WellformednessChecker.h"
#include "parser/WellformednessTree.h"

namespace language {

namespace {

bool hasMultipleProvidedPorts(const om::Object* component) {
  return component != nullptr &&
         providedPorts(om::AsType<ozm::ComponentDeclaration>(*component)).size() > 1;
}

}  // namespace

bool WellformednessChecker::checkWellformednessBehaviour(const ozm::Behaviour& b) {
  bool ok = true;
  const ozm::ConstTypeDeclarationVec types = b.getTypes();
  for (const ozm::TypeDeclaration* typ : types) ok = checkModelNameclash(*typ) && ok;
  for (const ozm::TypeDeclaration* typ : types) {
    if (const ozm::IntTypeDeclaration* sub = typ->asIntTypeDeclaration())
      ok = checkSubInt(*sub) && ok;
  }
  const ozm::ConstVariableDeclarationVec variables = b.getVariables();
  for (const ozm::VariableDeclaration* variable : variables)
    ok = checkModelNameclash(*variable) && ok;
  for (const ozm::VariableDeclaration* variable : variables) {
    const ozm::Expression* value = variable->tryGetInitialValue();
    if (value == nullptr) continue;
    // A value that already breaks the value rules is not judged for constness as well.
    ok = (checkValuedExpr(*value) ? checkConstExpr(*value) : FALSE()) && ok;
  }
  for (const ozm::InternalDeclaration* internal : b.getInternals()) {
    ok = checkWellformednessInternal(*internal) && ok;
  }
  for (const ozm::FunctionDeclaration* function : b.getFunctions()) {
    ok = checkWellformednessFunction(*function) && ok;
  }
  ok = checkRecursion(b) && ok;
  const ozm::CompoundStatement& top = b.getStatement();
  // Walked once for every statement check: none of the checks up to the modeling check
  // changes the tree.
  const std::vector<const ozm::BehaviourStatement*> statements = preorder(top);
  ok = checkEach(statements, &WellformednessChecker::checkDirection) && ok;
  ok = checkOnOrBlockingSeen(top, false, false) && ok;
  ok = checkBlocking(top) && ok;
  ok = checkMixingRelaxedVec(top.getStatements()) && ok;
  ok = checkEach(statements, &WellformednessChecker::checkValued) && ok;
  ok = checkEach(statements, &WellformednessChecker::checkNoReturn) && ok;
  ok = checkEach(statements, &WellformednessChecker::checkReply) && ok;
  ok = checkEach(statements, &WellformednessChecker::checkMissingReply) && ok;
  return checkModeling(b) && ok;
}

bool WellformednessChecker::checkWellformednessFunction(const ozm::FunctionDeclaration& f) {
  const ozm::CompoundStatement& body = f.getStatement();
  bool ok = checkMixingImperative(body);
  const std::vector<const ozm::BehaviourStatement*> statements = preorder(body);
  ok = checkEach(statements, &WellformednessChecker::checkDirection) && ok;
  ok = checkEach(statements, &WellformednessChecker::checkValued) && ok;
  ok = checkEach(statements, &WellformednessChecker::checkReply) && ok;
  if (hasReturn(body)) return ok;
  if (f.hasReturnType()) {
    errorNaming(copyName(f), errorPrefix() + "Function does not return a value in all cases: ");
    return FALSE();
  }
  addMissingReturn(body);
  return ok;
}

bool WellformednessChecker::checkEach(const std::vector<const ozm::BehaviourStatement*>& statements,
                                      const StatementCheck& check) {
  bool ok = true;
  for (const ozm::BehaviourStatement* each : statements) ok = check(*this, *each) && ok;
  return ok;
}

bool WellformednessChecker::checkDirection(const ozm::BehaviourStatement& st) {
  auto notAction = [&](const ozm::EventInstance& instance) {
    if (!isTrigger(instance)) return true;
    errorNaming(copyName(instance), errorPrefix() + "Event is not an action: ");
    return FALSE();
  };
  if (const ozm::EventInstance* event = ozm::tryGetActionEventInstance(st)) {
    return notAction(*event);
  }
  const ozm::OnEventStatement* onEvent = st.asOnEventStatement();
  if (onEvent == nullptr) return true;
  bool ok = true;
  for (const ozm::EventInstance* trigger : onEvent->getEvents()) {
    if (isTrigger(*trigger)) continue;
    errorNaming(copyName(*trigger), errorPrefix() + "Event is not a valid trigger: ");
    ok = FALSE();
  }
  return ok;
}

namespace {

/// Whether an on-event or a blocking statement encloses the statement at hand.
struct Enclosing {
  bool on;
  bool blocking;
};

}  // namespace

bool WellformednessChecker::checkOnOrBlockingSeen(const ozm::BehaviourStatement& top, bool onSeen,
                                                  bool blockingSeen) {
  bool ok = true;
  // A statement of the class below another one of it is an error.
  auto nestOnce = [&](const ozm::BehaviourStatement& st, bool& enclosed, const std::string& name) {
    if (enclosed) {
      error(getLocation(st), errorPrefix() + name + " not allowed within other " + name);
      ok = FALSE();
    }
    enclosed = true;
    return ozm::Walk::Into;
  };
  auto enter = [&](const ozm::BehaviourStatement& st, Enclosing& enclosing) {
    const ozm::CompoundStatement* compound = st.asCompoundStatement();
    const bool emptyInner = compound != nullptr && !compound->hasStatements() &&
                            om::TryCast<ozm::Behaviour>(st.tryGetParent()) == nullptr;
    if (ozm::IsImperative(st) || emptyInner) {
      if (!enclosing.on) {
        error(getLocation(st),
              errorPrefix() + showClassName(st) + " only allowed within OnEventStatement");
        ok = FALSE();
      }
      return ozm::Walk::Skip;
    }
    return ozm::visit(
        st, ozm::Overloaded{
                [&](const ozm::BlockingStatement&) {
                  return nestOnce(st, enclosing.blocking, "BlockingStatement");
                },
                [&](const ozm::OnEventStatement&) {
                  return nestOnce(st, enclosing.on, "OnEventStatement");
                },
                [](const ozm::AnyOf<ozm::CompoundStatement, ozm::GuardedStatement> auto&) {
                  return ozm::Walk::Into;
                },
                // Imperative statements stopped above; a name statement holds none.
                [](const ozm::SimpleStatement auto&) { return ozm::Walk::Skip; },
                [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::IfStatement,
                                    ozm::NameStatement> auto&) { return ozm::Walk::Skip; },
            });
  };
  ozm::walkStatementsWith(top, Enclosing{onSeen, blockingSeen}, enter);
  return ok;
}

bool WellformednessChecker::checkBlocking(const ozm::BehaviourStatement& top) {
  bool ok = true;
  // Only statements lie between top and the statements below it, so they all share top's
  // enclosing interface or component: asked once instead of at every depth.
  const bool inInterface = om::tryGetParentOfClass<ozm::InterfaceDeclaration>(top) != nullptr;
  const bool multipleProvided =
      hasMultipleProvidedPorts(om::tryGetParentOfClass<ozm::ComponentDeclaration>(top));
  ozm::walkStatements(top, [&](const ozm::BehaviourStatement& st) {
    if (ozm::IsImperative(st)) return ozm::Walk::Skip;
    if (st.asBlockingStatement()) {
      if (inInterface) {
        error(getLocation(st),
              errorPrefix() + "BlockingStatement not allowed in interface behaviour");
        ok = FALSE();
      } else if (multipleProvided) {
        error(getLocation(st),
              errorPrefix() + "BlockingStatement not allowed with multiple provides ports");
        ok = FALSE();
      }
    }
    const bool holdsStatements = isDeclarativeStatement(st) || st.asCompoundStatement();
    return holdsStatements ? ozm::Walk::Into : ozm::Walk::Skip;
  });
  return ok;
}

bool WellformednessChecker::checkNoReturn(const ozm::BehaviourStatement& st) {
  if (!st.asReturnStatement()) return true;
  error(getLocation(st), errorPrefix() + "Return Statement not allowed here");
  return FALSE();
}

bool WellformednessChecker::checkMissingReply(const ozm::BehaviourStatement&) {
  return true;
}

namespace {

using ReturnAnswers = std::map<const ozm::BehaviourStatement*, bool>;

/// Whether every path through st returns, with the answers of its children settled; a call of
/// the illegal event ends a path as a return does.
bool returnsOnEveryPath(const ozm::BehaviourStatement& st, ReturnAnswers& returns,
                        const ozm::EventDeclaration* illegal) {
  return ozm::visit(
      st, ozm::Overloaded{
              [](const ozm::ReturnStatement&) { return true; },
              [&](const ozm::CompoundStatement& compound) {
                bool answer = false;
                for (const ozm::BehaviourStatement* child : childStatements(compound))
                  answer = answer || returns[child];
                return answer;
              },
              [&](const ozm::DeclarativeStatement auto& declarative) {
                return returns[&declarative.getStatement()];
              },
              [&](const ozm::IfStatement& ifSt) {
                const ozm::BehaviourStatement* elseSt = ifSt.tryGetElseStatement();
                return elseSt != nullptr && returns[&ifSt.getThenStatement()] && returns[elseSt];
              },
              [illegal](const ozm::ActionStatement& action) {
                const ozm::EventReference& event = action.getExpression().getEvent().getEvent();
                return illegal != nullptr && event.hasDeclaration() &&
                       event.getDeclarationOid() == illegal->getOid();
              },
              [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::VariableDeclarationStatement,
                                  ozm::AssignmentStatement, ozm::FunctionCallStatement,
                                  ozm::ReplyStatement, ozm::NameStatement> auto&) { return false; },
          });
}

}  // namespace

bool WellformednessChecker::hasReturn(const ozm::BehaviourStatement& top) const {
  // Children come after their parent in pre-order, so the reverse order settles every child
  // before the statement that needs its answer.
  const std::vector<const ozm::BehaviourStatement*> order = preorder(top);
  // Looked up once: finding it scans the global namespace's models.
  const ozm::EventDeclaration* illegal = ozm::GetIllegalEvent(std::as_const(m_OM));
  ReturnAnswers returns;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const ozm::BehaviourStatement& st = **it;
    returns[&st] = returnsOnEveryPath(st, returns, illegal);
  }
  return returns[&top];
}

void WellformednessChecker::addMissingReturn(const ozm::CompoundStatement& compound) {
  ozm::ReturnStatement ret(m_OM.createRecursiveAndCast<ozm::ReturnStatement>());
  location loc = getLocation(compound);
  loc.begin = loc.end;
  setLocation(ret, loc);
  m_OM.update(ret);
  ozm::CompoundStatement copy(compound);
  copy.addToStatements(ret.getOid());
  m_OM.update(copy);
}

bool isNonEmpty(const ozm::BehaviourStatement& top) {
  // Stopped at the first statement that is not a compound.
  return ozm::walkStatements(top, [](const ozm::BehaviourStatement& st) {
    return st.asCompoundStatement() ? ozm::Walk::Into : ozm::Walk::Stop;
  });
}

std::string showClassName(const ozm::BehaviourStatement& st) {
  using Name = const char*;
  return ozm::visit(
      st,
      ozm::Overloaded{
          [](const ozm::ActionStatement&) -> Name { return "Action statement"; },
          [](const ozm::AssignmentStatement&) -> Name { return "Assignment statement"; },
          [](const ozm::VariableDeclarationStatement&) -> Name { return "Variable declaration"; },
          [](const ozm::ReplyStatement&) -> Name { return "Reply statement"; },
          [](const ozm::ReturnStatement&) -> Name { return "Return statement"; },
          [](const ozm::FunctionCallStatement&) -> Name { return "Function call"; },
          [](const ozm::CompoundStatement&) -> Name { return "Compound statement"; },
          [](const ozm::GuardedStatement&) -> Name { return "Guarded statement"; },
          [](const ozm::BlockingStatement&) -> Name { return "Blocking statement"; },
          [](const ozm::OnEventStatement&) -> Name { return "On event statement"; },
          [](const ozm::IfStatement&) -> Name { return "If statement"; },
          [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::NameStatement> auto& other) -> Name {
            throw om::OMException("unexpected statement type in showClassName: " +
                                  other.getClassName());
          },
      });
}

}  // namespace language
