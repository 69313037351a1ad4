// Well-formedness of behaviours and functions: the fixed sequence of behaviour checks, the
// statement visitor, event directions, nesting of handlers and blocking, returns and the
// tail-recursion rule. The walks take no native stack, since statement depth comes from the input.
#include <utility>
#include <vector>

#include "objectmodel/OMException.h"
#include "objectmodel/ParentOfClass.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"
#include "ozm/Lists.h"
#include "ozm/StatementWalk.h"
#include "ozm/Visit.g.h"
#include "parser/StatementOrders.h"
#include "parser/WellformednessChecker.h"
#include "parser/WellformednessTree.h"

namespace language {

namespace {

using K = ozm::BehaviourStatementKind;

/// The statements that checkDirection judges: actions, the statements that assign a value
/// (which may be an action), and handlers.
bool mayNameEvents(K kind) {
  return kind == K::ActionStatement || kind == K::AssignmentStatement ||
         kind == K::VariableDeclarationStatement || kind == K::OnEventStatement;
}

/// The statements that checkValued judges: all but those that hold no value of their own.
bool mayHoldValues(K kind) {
  return kind != K::BehaviourStatement && kind != K::CompoundStatement &&
         kind != K::OnEventStatement && kind != K::BlockingStatement && kind != K::NameStatement;
}

bool isReturn(K kind) {
  return kind == K::ReturnStatement;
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
  // Read once for every statement check: none of the checks changes the tree's shape, the
  // modeling check changes only the handlers' flags.
  const StatementOrder& order = orderOf(b.getStatement());
  m_ModelingHandlers.clear();
  m_ModelingHandlersNoted = true;
  ok = checkEach(order, &WellformednessChecker::checkDirection, mayNameEvents) && ok;
  ok = checkOnOrBlockingSeen(order) && ok;
  ok = checkBlocking(order) && ok;
  ok = checkMixingRelaxedVec(order) && ok;
  ok = checkEach(order, &WellformednessChecker::checkValued, mayHoldValues) && ok;
  ok = checkEach(order, &WellformednessChecker::checkNoReturn, isReturn) && ok;
  ok = checkReplies(order) && ok;
  ok = checkModeling(b, order) && ok;
  m_ModelingHandlersNoted = false;
  return ok;
}

bool WellformednessChecker::checkWellformednessFunction(const ozm::FunctionDeclaration& f) {
  const ozm::CompoundStatement& body = f.getStatement();
  const StatementOrder& order = orderOf(body);
  bool ok = checkMixingImperative(order);
  ok = checkEach(order, &WellformednessChecker::checkDirection, mayNameEvents) && ok;
  ok = checkEach(order, &WellformednessChecker::checkValued, mayHoldValues) && ok;
  ok = checkReplies(order) && ok;
  if (hasReturn(order)) return ok;
  if (f.hasReturnType()) {
    errorNaming(copyName(f), errorPrefix() + "Function does not return a value in all cases: ");
    return FALSE();
  }
  // The body grows by a statement: its kept order no longer holds.
  if (m_Orders != nullptr) m_Orders->forget(body.getOid());
  addMissingReturn(body);
  return ok;
}

const StatementOrder& WellformednessChecker::orderOf(const ozm::BehaviourStatement& top) {
  if (m_Orders != nullptr) {
    if (std::optional<StatementOrder> kept = m_Orders->find(top.getOid())) {
      m_KeptOrder = std::move(*kept);
      return m_KeptOrder;
    }
  }
  m_Order.read(top);
  return m_Order;
}

bool WellformednessChecker::checkEach(const StatementOrder& order, StatementCheck check,
                                      KindTest applies) {
  bool ok = true;
  for (std::size_t position = 0; position < order.size(); ++position) {
    if (applies(order.kind(position))) ok = (this->*check)(order.at(position)) && ok;
  }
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
  for (const ozm::EventInstance* trigger : ozm::triggersOf(*onEvent)) {
    const bool noteHandler =
        isModelingTrigger(*trigger) &&
        (m_ModelingHandlers.empty() || m_ModelingHandlers.back() != onEvent->getOid());
    if (noteHandler) m_ModelingHandlers.push_back(onEvent->getOid());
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

bool WellformednessChecker::checkOnOrBlockingSeen(const StatementOrder& order) {
  bool ok = true;
  // A statement of the class below another one of it is an error.
  auto nestOnce = [&](const ozm::BehaviourStatement& st, bool& enclosed, const char* name) {
    if (enclosed) {
      error(getLocation(st), errorPrefix() + name + " not allowed within other " + name);
      ok = FALSE();
    }
    enclosed = true;
    return ozm::Walk::Into;
  };
  auto enter = [&](const ozm::BehaviourStatement& st, K kind, Enclosing& enclosing) {
    const bool emptyInner = kind == K::CompoundStatement &&
                            !st.asCompoundStatement()->hasStatements() &&
                            om::TryCast<ozm::Behaviour>(st.tryGetParent()) == nullptr;
    if (isImperativeKind(kind) || emptyInner) {
      if (!enclosing.on) {
        error(getLocation(st),
              errorPrefix() + showClassName(st) + " only allowed within OnEventStatement");
        ok = FALSE();
      }
      return ozm::Walk::Skip;
    }
    switch (kind) {
      case K::BlockingStatement:
        return nestOnce(st, enclosing.blocking, "BlockingStatement");
      case K::OnEventStatement:
        return nestOnce(st, enclosing.on, "OnEventStatement");
      case K::CompoundStatement:
      case K::GuardedStatement:
        return ozm::Walk::Into;
      // Imperative statements stopped above; a name statement holds none.
      case K::BehaviourStatement:
      case K::VariableDeclarationStatement:
      case K::AssignmentStatement:
      case K::ActionStatement:
      case K::IfStatement:
      case K::FunctionCallStatement:
      case K::ReplyStatement:
      case K::ReturnStatement:
      case K::NameStatement:
        break;
    }
    return ozm::Walk::Skip;
  };
  order.walkWith(Enclosing{false, false}, enter);
  return ok;
}

bool WellformednessChecker::checkBlocking(const StatementOrder& order) {
  bool ok = true;
  const ozm::BehaviourStatement& top = order.at(0);
  // Only statements lie between top and the statements below it, so they all share top's
  // enclosing interface or component: asked once instead of at every depth.
  const bool inInterface = om::tryGetParentOfClass<ozm::InterfaceDeclaration>(top) != nullptr;
  const auto* component = om::tryGetParentOfClass<ozm::ComponentDeclaration>(top);
  const bool multipleProvided = component != nullptr && hasMultipleProvidedPorts(*component);
  order.walk([&](const ozm::BehaviourStatement& st, K kind) {
    if (isImperativeKind(kind)) return ozm::Walk::Skip;
    if (kind == K::BlockingStatement) {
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
    const bool holdsStatements = isDeclarativeKind(kind) || kind == K::CompoundStatement;
    return holdsStatements ? ozm::Walk::Into : ozm::Walk::Skip;
  });
  return ok;
}

bool WellformednessChecker::checkNoReturn(const ozm::BehaviourStatement& st) {
  if (!st.asReturnStatement()) return true;
  error(getLocation(st), errorPrefix() + "Return Statement not allowed here");
  return FALSE();
}

namespace {

/// Whether every path through the statement at `position` returns, with the answers of its
/// children settled; a call of the illegal event ends a path as a return does.
bool returnsOnEveryPath(const StatementOrder& order, std::size_t position,
                        const std::vector<bool>& returns, const ozm::EventDeclaration* illegal) {
  auto anyChild = [&] {
    bool answer = false;
    order.forEachChild(position, [&](std::size_t child) { answer = answer || returns[child]; });
    return answer;
  };
  // Then and else branches are an if's children, in that order.
  auto bothBranches = [&] {
    std::size_t branches = 0;
    bool answer = true;
    order.forEachChild(position, [&](std::size_t child) {
      ++branches;
      answer = answer && returns[child];
    });
    return branches == 2 && answer;
  };
  return ozm::visit(
      order.at(position),
      ozm::Overloaded{
          [](const ozm::ReturnStatement&) { return true; },
          [&](const ozm::CompoundStatement&) { return anyChild(); },
          [&](const ozm::DeclarativeStatement auto&) { return returns[position + 1]; },
          [&](const ozm::IfStatement&) { return bothBranches(); },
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

bool WellformednessChecker::hasReturn(const StatementOrder& order) const {
  // Looked up once: finding it scans the global namespace's models.
  const ozm::EventDeclaration* illegal = ozm::GetIllegalEvent(std::as_const(m_OM));
  // Children come after their parent, so the reverse order settles every child before the
  // statement that needs its answer.
  std::vector<bool> returns(order.size(), false);
  for (std::size_t position = order.size(); position-- > 0;)
    returns[position] = returnsOnEveryPath(order, position, returns, illegal);
  return returns[0];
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
