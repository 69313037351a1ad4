// The semantic pass WellformednessChecker: the rules of the language that neither the grammar,
// the resolver nor the type checker enforce. It also appends the implied return of void
// functions and records the silentness of modelling-event handlers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ozm/AllClasses.g.h"
#include "ozm/Classification.h"
#include "parser/ParserBase.h"
#include "parser/StatementOrder.h"
#include "parser/StatementOrders.h"
#include "parser/WellformednessMixing.h"

namespace language {

class Recurser;
class SilentChecker;
class SystemGraph;
class TypeChecker;

/// Where a reply stands: the enclosing component, or else interface, and the enclosing handler.
struct ReplySite {
  const ozm::ComponentDeclaration* component;
  const ozm::InterfaceDeclaration* interface;
  const ozm::OnEventStatement* handler;
};

/// Works on the driver's model and file register; its problems stay in its own error list.
/// Every check yields true when it recorded nothing and runs all its sub-checks regardless.
class WellformednessChecker : public ParserBase {
 public:
  /// A statement check that checkEach applies to the statements of a tree.
  using StatementCheck = bool (WellformednessChecker::*)(const ozm::BehaviourStatement&);
  /// Whether a statement check has anything to say about a statement of the kind.
  using KindTest = bool (*)(ozm::BehaviourStatementKind);

  WellformednessChecker(om::ObjectModel& om, Files* files);
  ~WellformednessChecker();

  /// The statement trees are read from `orders` where it holds them; a tree that the check
  /// changes is forgotten there.
  void readOrdersFrom(StatementOrders& orders) { m_Orders = &orders; }

  /// True when no problem was found; a root without namespaces passes.
  bool checkWellformedness();
  /// The rules over the root's first namespace; a root without namespaces passes.
  bool checkWellformednessOfRoot();

  // Namespaces, declarations, interfaces and components.
  /// The namespace and every namespace nested in it.
  bool checkWellformednessNamespace(const ozm::Namespace& ns);
  /// The declarations of one namespace; the default interface is left alone.
  bool checkNamespaceDeclarations(const ozm::Namespace& ns,
                                  const ozm::InterfaceDeclaration* defaultInterface);
  bool checkWellformednessInterface(const ozm::InterfaceDeclaration& intf);
  bool checkWellformednessComponent(const ozm::ComponentDeclaration& comp);
  bool checkSubInt(const ozm::IntTypeDeclaration& typ);
  bool checkModelNameclash(const ozm::Named& named);
  bool checkInjectedPorts(const ozm::ComponentDeclaration& comp);
  bool checkWellformednessInternal(const ozm::InternalDeclaration& internal);

  // Systems and bindings.
  bool checkWellformednessSystem(const ozm::ComponentDeclaration& comp);
  bool checkMissingBindings(const ozm::System& sys);
  bool checkDoubleBindings(const ozm::System& sys);
  bool checkBindingDirections(const ozm::System& sys);
  bool checkBindingExternals(const ozm::System& sys);
  bool checkCycles(const ozm::System& sys);
  bool checkRecursiveNesting(const ozm::ComponentDeclaration& comp);

  // Behaviours, functions and statements.
  bool checkWellformednessBehaviour(const ozm::Behaviour& behaviour);
  bool checkWellformednessFunction(const ozm::FunctionDeclaration& function);
  /// Checks each statement of the order whose kind the check applies to, in that order, once.
  bool checkEach(const StatementOrder& order, StatementCheck check, KindTest applies);
  bool checkDirection(const ozm::BehaviourStatement& st);
  /// Handlers and blocking statements do not nest, and imperative statements stand in handlers.
  bool checkOnOrBlockingSeen(const StatementOrder& order);
  bool checkBlocking(const StatementOrder& order);
  bool checkNoReturn(const ozm::BehaviourStatement& st);
  bool checkRecursion(const ozm::Behaviour& behaviour);
  bool checkTailRecursive(const ozm::CompoundStatement& compound,
                          const ozm::FunctionDeclaration& function, Recurser& recurser);
  /// True when every path through the top statement ends in a return (or in "illegal").
  bool hasReturn(const StatementOrder& order) const;
  /// Appends a return statement located at the compound's end.
  void addMissingReturn(const ozm::CompoundStatement& compound);

  // Mixing rules of statement lists, from the order's top: a behaviour's list, a function's body.
  bool checkMixingRelaxedVec(const StatementOrder& order);
  bool checkMixingImperative(const StatementOrder& order);
  /// The list is the statements of the compound at position `list`.
  bool checkMixingRelaxedOtherwise(const StatementOrder& order, std::size_t list,
                                   const ozm::GuardedStatement& other);

  // Values, constants and replies.
  bool checkValued(const ozm::BehaviourStatement& st);
  bool checkSimpleValued(const ozm::Expression& expr);
  bool checkValuedExpr(const ozm::Expression& expr);
  bool checkConstExpr(const ozm::Expression& expr);
  bool checkGuards(const ozm::BehaviourStatement& st);
  bool checkReply(const ozm::BehaviourStatement& st);
  /// The replies of the order, each with its enclosing handler carried down the walk.
  bool checkReplies(const StatementOrder& order);

  // Modelling events.
  bool checkModeling(const ozm::Behaviour& behaviour, const StatementOrder& order);
  bool checkModelingStatement(const StatementOrder& order, SilentChecker& analyser);
  bool checkModelingTriggers(const ozm::OnEventStatement& onEvent, SilentChecker& analyser);

 private:
  /// Runs the checks of one interface or component with the keys of its triggers at hand.
  template <class Check>
  bool checkWithTriggers(const ozm::ModelDeclaration& model, Check check);
  // The binding rules over the bindings that the caller gathered once for all.
  bool checkMissingBindings(const ozm::System& sys, const ozm::ConstBindingStatementVec& bindings);
  bool checkDoubleBindings(const ozm::ConstBindingStatementVec& bindings);
  bool checkBindingDirections(const ozm::ConstBindingStatementVec& bindings);
  bool checkBindingExternals(const ozm::ConstBindingStatementVec& bindings);
  // The graph checks over a graph that the caller built once for both.
  bool checkCycles(const ozm::System& sys, const SystemGraph& graph);
  bool checkRecursiveNesting(const ozm::ComponentDeclaration& comp, const SystemGraph& graph);
  bool checkEventDeclaration(const ozm::EventDeclaration& event);
  bool checkReply(const ozm::ReplyStatement& reply, const ozm::OnEventStatement* handler);
  ReplySite siteOf(const ozm::ReplyStatement& reply, const ozm::OnEventStatement* handler) const;
  bool checkPortRulesOfReply(const ozm::ReplyStatement& reply, const ReplySite& site);
  bool checkTypeRulesOfReply(const ozm::ReplyStatement& reply, const ReplySite& site);
  /// The rules of one tail-recursive compound, with its nested compounds, without recursion.
  bool checkTailRecursiveFrames(const ozm::CompoundStatement& compound,
                                const ozm::FunctionDeclaration& function, Recurser& recurser);
  /// One of the two expression checks, walked with an explicit stack.
  bool walkExpression(const ozm::Expression& expr, bool constant);

  /// The order of the tree below `top`: the kept one, else read into m_Order.
  const StatementOrder& orderOf(const ozm::BehaviourStatement& top);

  /// Whether the instance is one of the triggers of the model under check.
  bool isTrigger(const ozm::EventInstance& instance) const;

  /// The interface or component under check, and the sorted keys of its triggers; set only
  /// while that model is checked.
  const ozm::ModelDeclaration* m_Model = nullptr;
  std::vector<ozm::EventInstanceKey> m_TriggerKeys;
  /// While a behaviour is checked, its handlers with a modelling trigger, as the direction
  /// check meets them: the modelling check then reads no other handler's triggers.
  bool m_ModelingHandlersNoted = false;
  std::vector<OID> m_ModelingHandlers;
  /// The tree of the behaviour or function under check when none was kept, read into the room
  /// of the last one.
  StatementOrder m_Order;
  /// The orders of statement trees that the resolver kept, or null, and the one under check.
  StatementOrders* m_Orders = nullptr;
  StatementOrder m_KeptOrder;
  /// The mixing rules' room, kept for the next tree.
  mixing::Room m_Mixing;
  /// Types the values of replies, made at the first one; its own problem list is not read.
  std::unique_ptr<TypeChecker> m_ValueTyper;
};

/// How every message of the check begins; made at its first use, inside the run, so that no
/// allocation happens before main.
const std::string& errorPrefix();

/// The kind of a named element as messages show it; other kinds throw om::OMException.
std::string showClassName(const ozm::Named& named);
/// The kind of a statement as messages show it; other kinds throw om::OMException.
std::string showClassName(const ozm::BehaviourStatement& st);

/// Whether the component has a port, or more than one, of direction "provides".
bool hasProvidedPort(const ozm::ComponentDeclaration& comp);
bool hasMultipleProvidedPorts(const ozm::ComponentDeclaration& comp);

/// Both sides name the same port of the same instance (or of the composing component).
bool equalPortDecl(const ozm::InterfaceInstance& i1, const ozm::InterfaceInstance& i2);
/// Some binding of the system names the port, of whichever instance.
bool hasBinding(const ozm::PortDeclaration& port, const ozm::System& sys);

/// Whether the trigger is one of the modelling events "optional" and "inevitable".
bool isModelingTrigger(const ozm::EventInstance& trigger);

/// A statement other than a compound, or a compound holding one.
bool isNonEmpty(const ozm::BehaviourStatement& st);

}  // namespace language
