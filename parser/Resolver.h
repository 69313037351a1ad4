// The semantic pass Resolver: resolves every reference of the model and rewrites generic names
// into concrete nodes, through a tree of scopes that it owns.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ozm/AllClasses.g.h"
#include "ozm/TreeWalk.h"
#include "parser/ParserBase.h"
#include "parser/Scope.h"
#include "parser/StatementOrders.h"

namespace language {

/// True for an "illegal" action, also alone in a compound or behind a guard.
bool isIllegalAction(const ozm::BehaviourStatement& statement);

/// Works on the driver's model and file register; its problems stay in its own error list.
/// Every check returns true when it reported nothing and goes on after a problem.
class Resolver : public ParserBase {
 public:
  Resolver(om::ObjectModel& om, Files* files);
  ~Resolver();

  /// Merges same-named namespaces, builds the symbol tables and walks the model.
  bool resolveAllReferences();
  /// The statement trees walked from now on are kept in `orders`, as they stand after the
  /// rewrites.
  void keepOrdersIn(StatementOrders& orders) { m_Orders = &orders; }

  // Scopes by the identity of their declaring object. The two-argument forms create the scope
  // with that parent when it is missing and never re-parent one; all give null when the stored
  // scope is of another class.
  RootScope* getRootScope(OID oid);
  NamespaceScope* getNamespaceScope(OID oid, const Scope& parent);
  InterfaceScope* getInterfaceScope(OID oid, const Scope& parent);
  ComponentScope* getComponentScope(OID oid, const Scope& parent);
  SystemScope* getSystemScope(OID oid, const Scope& parent);
  EnumTypeScope* getEnumTypeScope(OID oid, const Scope& parent);
  BehaviourScope* getBehaviourScope(OID oid, const Scope& parent);
  FunctionScope* getFunctionScope(OID oid, const Scope& parent);
  NamespaceScope* getNamespaceScope(OID oid) const;
  InterfaceScope* getInterfaceScope(OID oid) const;
  ComponentScope* getComponentScope(OID oid) const;
  EnumTypeScope* getEnumTypeScope(OID oid) const;
  /// A new scope of a statement: walked once, it is never looked up by identity, so it is kept
  /// apart from the scopes of declarations.
  CompoundScope& newCompoundScope(const Scope& parent);
  OnEventScope& newOnEventScope(const Scope& parent);
  /// Built-in namespaces need no table of their own, so this does nothing.
  void addBuiltinNamespace(const ozm::Root&) {}

  // Symbol tables and duplicate names.
  bool checkNewName(const Scope& scope, const std::string& name, const location& loc);
  bool checkNewName(const Scope& scope, const ozm::Named& named);
  bool buildRootSymbolTable(const ozm::Root& root);
  bool buildNamespaceSymbolTable(const ozm::Namespace& ns, const Scope& enclosing);
  bool buildModelSymbolTable(const ozm::ModelDeclaration& model, NamespaceScope& namespaceScope);
  bool buildBehaviourSymbolTable(const ozm::Behaviour& behaviour, ModelScope& modelScope);
  bool buildFunctionSymbolTable(const ozm::FunctionDeclaration& function,
                                BehaviourScope& behaviourScope);
  bool buildEnumTypeSymbolTable(const ozm::EnumTypeDeclaration& enumeration,
                                const Scope& declaringScope);

  // Lookups; only the head of a dotted name is searched outwards.
  static OID lookupName(std::string_view name, const Scope& scope);
  static std::string lookupTypeName(std::string_view name, const Scope& scope);
  /// Where the head of a name is searched: in the given scope alone, or outwards from it.
  enum class Search { Here, Outwards };
  OID lookupCompoundName(std::string_view name, const Scope& scope, Search head) const;
  /// A declaration of class T or a class derived from it, else NULL_OID.
  template <typename T>
  OID lookupReference(std::string_view name, const Scope& scope) const {
    const OID found = lookupCompoundName(name, scope, Search::Outwards);
    return found != NULL_OID && isref<T>(found) ? found : NULL_OID;
  }

  /// Same-named namespaces of one parent merge into the first, at every depth.
  void mergeNamespaces(ozm::ConstNamespaceVec namespaces);
  /// Moves the contents of every sub-namespace of the listed namespaces that bears the name
  /// of `ns` (a copy of a stored namespace) into it, commits it and removes the emptied ones.
  /// The pass merges with mergeNamespaces; this is for callers that merge one namespace.
  void mergeNamespacesWith(ozm::Namespace& ns, ozm::ConstNamespaceVec namespaces);

  // References of declarations.
  bool resolve(const ozm::PortReference& ref, const Scope& scope);
  bool resolve(const ozm::TypeReference& ref, const Scope& scope);
  bool resolve(const ozm::VariableReference& ref, const Scope& scope);
  bool resolve(const ozm::EnumValueReference& ref, const Scope& scope);
  bool resolve(const ozm::EventReference& ref, const Scope& scope);
  bool resolve(const ozm::FunctionReference& ref, const Scope& scope);
  bool resolve(const ozm::InterfaceReference& ref, const Scope& scope);
  bool resolve(const ozm::ComponentReference& ref, const Scope& scope);
  bool resolve(const ozm::ComponentInstanceReference& ref, const Scope& scope);
  bool resolve(const ozm::InterfaceInstance& end, const Scope& scope);
  /// An action or trigger: its port and event, its parentheses and argument count, and, when
  /// resolveParameters is set, its arguments.
  bool resolve(const ozm::EventInstance& instance, const LocalVariablesScope& scope,
               bool resolveParameters);

  // Expressions and the rewriting of name expressions and name statements.
  /// Every reference of the tree, each name expression rewritten into its concrete node.
  bool resolveReferencesExpression(const ozm::Expression& expression,
                                   const LocalVariablesScope& scope);
  /// `name` is the expression's own name or the rest of it below a qualifying namespace or
  /// interface; the rewrite always takes the expression's full name.
  bool resolveReferencesNameExpression(const ozm::NameExpression& expression,
                                       const std::string& name, const Scope& scope);
  /// The references that the rewrites make carry `declaration` when it is given: one edit
  /// names and binds them.
  const ozm::VariableExpression& replaceByVariableExpression(const ozm::NameExpression& expr,
                                                             OID declaration = NULL_OID);
  const ozm::EnumConstantExpression& replaceByEnumConstantExpression(
      const ozm::NameExpression& expr, OID value = NULL_OID);
  const ozm::EnumVariableValueExpression& replaceByEnumVariableValueExpression(
      const ozm::NameExpression& expr);
  /// With `resolvedIn`, the scope the new action is resolved in, its port and event are built
  /// bound to what that resolution would bind them to.
  const ozm::ActionExpression& replaceByActionExpression(const ozm::NameExpression& expr,
                                                         const Scope* resolvedIn = nullptr);
  const ozm::FunctionCallExpression& replaceByFunctionCallExpression(
      const ozm::NameExpression& expr, OID declaration = NULL_OID);
  const ozm::ActionStatement& replaceByActionStatement(const ozm::NameStatement& statement,
                                                       const Scope* resolvedIn = nullptr);
  const ozm::FunctionCallStatement& replaceByFunctionCallStatement(
      const ozm::NameStatement& statement, OID declaration = NULL_OID);

  // The walk: every interface of the model before any component or system.
  bool resolveReferencesRoot(const ozm::Root& root);
  bool resolveReferencesNamespaceInterfaces(const ozm::Namespace& ns, const Scope& enclosing);
  bool resolveReferencesNamespaceComponents(const ozm::Namespace& ns, const Scope& enclosing);
  bool resolveReferencesInterface(const ozm::InterfaceDeclaration& intf,
                                  NamespaceScope& namespaceScope);
  bool resolveReferencesComponent(const ozm::ComponentDeclaration& component,
                                  NamespaceScope& namespaceScope);
  bool resolveReferencesSystem(const ozm::ComponentDeclaration& component,
                               NamespaceScope& namespaceScope);
  bool resolveReferencesBehaviour(const ozm::Behaviour& behaviour, ModelScope& modelScope);
  bool resolveReferencesFunction(const ozm::FunctionDeclaration& function,
                                 BehaviourScope& behaviourScope);
  bool resolveReferencesBehaviourStatement(const ozm::BehaviourStatement& statement,
                                           LocalVariablesScope& scope);
  /// The triggers with the variables they bind, then the handler, which sees them by name.
  bool resolveReferencesOnEventStatement(const ozm::OnEventStatement& statement,
                                         LocalVariablesScope& scope);

 private:
  /// A node still to be resolved, in the scope it is resolved in.
  template <typename S>
  using Pending = std::vector<std::pair<OID, S*>>;

  /// Queues the children, read in place, the first on top.
  static void pushReversed(const om::CompositionValue& children, const Scope& scope,
                           Pending<const Scope>& pending);

  template <typename T>
  T* getOrCreate(OID oid, const Scope* parent);
  template <typename T>
  T* getExisting(OID oid) const;

  using NamespaceVisit = std::function<void(const ozm::Namespace&, NamespaceScope&)>;
  /// Visits a namespace tree from a work list, since its depth comes from the input: each
  /// namespace after its sub-namespaces, with its scope, created below `enclosing` if missing.
  void forEachNamespaceBottomUp(const ozm::Namespace& top, const Scope& enclosing,
                                const NamespaceVisit& visit);

  bool buildNamespaceTypes(const ozm::Namespace& ns, NamespaceScope& scope);
  bool buildNamespaceModels(const ozm::Namespace& ns, NamespaceScope& scope);
  bool checkConflictingType(const ozm::TypeDeclaration& type, const NamespaceScope& scope);
  bool buildInterfaceSymbolTable(const ozm::InterfaceDeclaration& intf, NamespaceScope& scope);
  bool buildComponentSymbolTable(const ozm::ComponentDeclaration& component, NamespaceScope& scope);
  bool checkParameters(const ozm::ConstParameterDeclarationVec& parameters);
  /// Enters the declaration under its name when checkNewName passes.
  bool enterNew(const SymbolTable& table, Scope& scope, const ozm::Named& named);
  /// Reports the name at `loc` as declared before, by `earlier`.
  bool declaredBefore(const std::string& name, const location& loc, OID earlier);
  location locationOf(OID oid) const;
  void mergeNamespaceLevel(const ozm::ConstNamespaceVec& namespaces);

  /// `message` is only made into a text when it is reported.
  template <typename T, typename Ref>
  bool resolveByLookup(const Ref& ref, const Scope& scope, const char* message);
  template <typename Ref>
  void setDeclaration(const Ref& ref, OID declaration);

  bool resolveExpressionTree(OID expression, const Scope& scope);
  bool resolveExpressionNode(const ozm::Expression& expression, const Scope& scope,
                             Pending<const Scope>& pending);
  bool resolveActionExpression(const ozm::ActionExpression& action, const Scope& scope,
                               Pending<const Scope>& pending);
  bool checkEnumConstantResolved(const ozm::EnumConstantExpression& constant);
  bool resolveEnumVariableValue(const ozm::EnumVariableValueExpression& expression,
                                const Scope& scope);
  /// `name` is the expression's own name or, below a qualifying namespace, its rest.
  bool resolveNameForm(const ozm::NameExpression& expression, std::string_view name,
                       const Scope& scope, Pending<const Scope>& pending);
  bool resolveUndottedName(const ozm::NameExpression& expression, std::string_view name,
                           const Scope& scope, Pending<const Scope>& pending);
  bool resolveDottedHead(const ozm::NameExpression& expression, const om::Object& head,
                         std::string_view headName, const Scope& scope,
                         Pending<const Scope>& pending);
  /// Steps up to the argument count; true in `arguments` when the arguments are to be resolved.
  bool resolveEventInstanceHead(const ozm::EventInstance& instance, const Scope& scope,
                                bool& arguments);
  /// `eventRef` is the instance's event, read once by the caller.
  bool resolveEventWithPort(const ozm::EventInstance& instance, const ozm::EventReference& eventRef,
                            const ozm::ModelDeclaration& model, const Scope& scope);
  bool checkEventForm(const ozm::EventInstance& instance, const ozm::EventReference& eventRef,
                      const ozm::ModelDeclaration& model, bool& arguments);
  bool resolveEventInstanceIn(const ozm::EventInstance& instance, const Scope& scope,
                              bool resolveParameters, Pending<const Scope>* pending);
  /// A location for messages, also for objects that stem from no file.
  location locOf(const ozm::Location& object) const;
  /// The main position of `from` as begin, point and end of `target`.
  void copyLocation(ozm::Location& target, const ozm::Location& from) const;
  /// A new node, not stored yet, placed where `original` stands in the text. It takes the next
  /// identity, so a caller builds and stores its children right after it.
  template <typename Node>
  std::unique_ptr<Node> buildLocatedLike(const ozm::Location& original) const;
  /// Stores a node built aside, its children stored before it; it stands alone until a parent
  /// takes it.
  template <typename Node>
  const Node& store(std::unique_ptr<Node> node);
  /// Stores a node built aside in the place of `old`, which is destroyed with what it still holds.
  template <typename Node>
  const Node& storeInPlaceOf(const ozm::Location& old, std::unique_ptr<Node> node);
  /// A stored new reference with that name, placed at `at`, bound to `declaration` when given.
  template <typename Ref>
  const Ref& buildNamed(const std::string& name, const ozm::Location& at,
                        OID declaration = NULL_OID);
  /// The name expression's function, declaration and arguments, given to a new call node.
  void makeFunctionCall(ozm::FunctionCallExpression& node, const ozm::NameExpression& expr,
                        OID declaration);
  /// The stored instance for a new action node: the name expression's place, name, port, event
  /// and arguments, bound as replaceByActionExpression says.
  const ozm::EventInstance& storeEventInstance(const ozm::NameExpression& expr,
                                               const Scope* resolvedIn);
  /// The declarations of an action's port and event; NULL_OID where none is bound.
  struct ActionTargets {
    OID port = NULL_OID;
    OID event = NULL_OID;
  };
  /// What resolving an action instance of that name in `scope` binds: its port and event, as
  /// resolveEventInstanceHead finds them. A built-in event, or a walk that knows no model, is
  /// left to the resolution.
  ActionTargets actionTargets(const std::string& name, const Scope& scope);
  /// The enumeration value that the last part of the name means, looked up from `scope`
  /// outwards, or NULL_OID.
  OID enumValueIn(const std::string& name, const Scope& scope) const;
  /// The declaration that a trigger's variable gets, with the type of the event's parameter.
  const ozm::VariableDeclaration& storeTriggerParameter(const ozm::VariableReference& ref,
                                                        const ozm::TypeReference& formalType);

  bool resolveEventSignatures(const ozm::InterfaceDeclaration& intf, const Scope& scope);
  bool resolvePortInterfaces(const ozm::ComponentDeclaration& component, const Scope& scope);
  bool resolveBindings(const ozm::System& system, const Scope& scope);
  bool resolveStateVariables(const ozm::Behaviour& behaviour, const Scope& scope);
  bool checkVariableValue(const ozm::VariableDeclaration& variable, const Scope& scope,
                          const ozm::Location& missingValueAt);
  ozm::Walk resolveStatementNode(const ozm::BehaviourStatement& statement,
                                 LocalVariablesScope*& scope,
                                 const ozm::BehaviourStatement*& standing, bool& ok);
  bool resolveSimpleStatement(const ozm::BehaviourStatement& statement, const Scope& scope);
  bool resolveReply(const ozm::ReplyStatement& reply, const Scope& scope);
  /// The statement that stands in the name statement's place: its replacement, or itself.
  const ozm::BehaviourStatement& resolveNameStatement(const ozm::NameStatement& statement,
                                                      LocalVariablesScope& scope, bool& ok);
  bool resolveLocalVariable(const ozm::VariableDeclarationStatement& statement,
                            LocalVariablesScope& scope);
  /// Resolves the triggers into `ok`; the scope in which the handler is resolved.
  OnEventScope& resolveTriggersOf(const ozm::OnEventStatement& statement,
                                  LocalVariablesScope& scope, bool& ok);
  bool resolveTriggers(const ozm::OnEventStatement& statement, LocalVariablesScope& scope,
                       OnEventScope& onEventScope);
  bool bindTriggerArguments(const ozm::EventInstance& trigger, const LocalVariablesScope& scope,
                            OnEventScope& onEventScope);
  bool bindTriggerParameter(const ozm::VariableReference& ref,
                            const ozm::ParameterDeclaration* formal, OnEventScope& onEventScope);
  const ozm::VariableReference* declareTriggerName(const ozm::NameExpression& argument,
                                                   OnEventScope& triggerScope);

  /// The nearest strict ancestor of that class, or null. Long walks are remembered, since
  /// statements nest as deep as the input does and the ancestors of a node stay put.
  template <class T>
  const T* enclosing(const om::Object& object);
  /// The same for the class numbers `ids`, with the memo of that class.
  const om::Object* enclosingIn(const om::Object& object, om::ClassRange ids);
  /// The model whose behaviour holds the object: the one being walked, else found upwards.
  const ozm::ModelDeclaration* enclosingModel(const om::Object& object);
  /// The declaration of a built-in event, as tryGetBuiltinEvent finds it, found once per model
  /// and name: an interface's own is searched among all its events.
  const ozm::EventDeclaration* builtinEventOf(const ozm::EventInstance& instance);
  /// Resolves the model's behaviour with the model known to every statement in it.
  bool resolveBehaviourOf(const ozm::ModelDeclaration& model, const ozm::Behaviour& behaviour,
                          ModelScope& scope);

  /// The generated interface of an asynchronous port copies the port's parameters, so their
  /// types are named where the port stands, not in the built-in namespace that holds it.
  const Scope& signatureScope(const ozm::InterfaceDeclaration& intf, const Scope& own) const;

  /// The statement scopes made so far; those made after it go with releaseStatementScopes.
  struct StatementScopesMark {
    std::size_t compounds;
    std::size_t onEvents;
  };
  StatementScopesMark markStatementScopes() const;
  /// Drops the statement scopes made after the mark: once its walk is over, no scope is looked
  /// up below a statement, and dropping them while the walk has them in cache spares a pass
  /// over all of them, cold, when the resolver goes.
  void releaseStatementScopes(StatementScopesMark mark) noexcept;

  ScopeMap m_Scopes;
  // A deque keeps its elements in place as it grows, and takes them in blocks.
  std::deque<CompoundScope> m_CompoundScopes;
  std::deque<OnEventScope> m_OnEventScopes;
  /// By a class's first number: each node's nearest strict ancestor of that class, or null.
  std::map<om::ClassId, std::unordered_map<OID, const om::Object*>> m_Enclosing;
  /// The nodes that enclosingIn passed, kept with their room.
  std::vector<OID> m_Visited;
  /// The model whose behaviour is being walked, or null outside such a walk.
  const ozm::ModelDeclaration* m_Model = nullptr;
  /// The built-in events of the model last asked, by builtinIndex: the walk asks one model
  /// after the other.
  struct BuiltinEvents {
    OID model = NULL_OID;
    bool known[3] = {};
    const ozm::EventDeclaration* declaration[3] = {};
  } m_BuiltinEvents;
  /// Emptied work lists of resolveExpressionTree, kept with their room.
  std::vector<Pending<const Scope>> m_SpareWorkLists;
  /// Generated interface -> the scope in which its port's parameter types are looked up.
  std::map<OID, const Scope*> m_PortSignatureScopes;
  /// The built-in bool type, found at the first reference to it.
  OID m_BoolType = NULL_OID;
  /// Where the orders of the statement trees go, or null.
  StatementOrders* m_Orders = nullptr;
  /// Orders of earlier walks, kept with their room.
  std::vector<StatementOrder> m_SpareOrders;
};

// Edits shared by the Resolver's files: a declaration is written in place, new nodes are built
// aside and stored once.

template <typename Ref>
void Resolver::setDeclaration(const Ref& ref, OID declaration) {
  // The one association written in place: a copy committed would cost the whole reference. The
  // target is checked as the reference's typed setter checks it.
  using Declaration = std::remove_cvref_t<decltype(ref.getDeclaration())>;
  om::AsType<Declaration>(m_OM.find(declaration));
  om::AssociationValue value;
  value.push_back(declaration);
  m_OM.setAssociation(ref.getOid(), Ref::DeclarationAssociation, value);
}

template <class T>
const T* Resolver::enclosing(const om::Object& object) {
  return static_cast<const T*>(enclosingIn(object, T::ClassIds));
}

template <typename Node>
std::unique_ptr<Node> Resolver::buildLocatedLike(const ozm::Location& original) const {
  auto node = std::make_unique<Node>();
  node->setOwner(&m_OM);
  copyLocation(*node, original);
  return node;
}

template <typename Node>
const Node& Resolver::store(std::unique_ptr<Node> node) {
  return om::AsType<Node>(m_OM.insert(std::move(node)));
}

template <typename Node>
const Node& Resolver::storeInPlaceOf(const ozm::Location& old, std::unique_ptr<Node> node) {
  return om::AsType<Node>(m_OM.insertInPlaceOf(old.getOid(), std::move(node)));
}

template <typename Ref>
const Ref& Resolver::buildNamed(const std::string& name, const ozm::Location& at, OID declaration) {
  auto ref = buildLocatedLike<Ref>(at);
  ref->setName(name);
  if (declaration != NULL_OID) ref->setDeclaration(declaration);
  return store(std::move(ref));
}

}  // namespace language
