// The Resolver's symbol tables: every declared name entered into its scope, duplicate names
// reported in pairs, and the lookups over the scope chain.
#include <map>
#include <optional>

#include "ozm/Classification.h"
#include "ozm/Visit.g.h"
#include "parser/Resolver.h"

namespace language {

// Diagnostics place an object through this. One that has no file still yields its line and column,
// with a null file name in both positions, so a message about it keeps a place.
location Resolver::locOf(const ozm::Location& object) const {
  if (object.hasFile()) return getLocation(object);
  return location(position(nullptr, object.getLine(), object.getColumn()),
                  position(nullptr, object.getEndLine(), object.getEndColumn()));
}

// An OID that finds no object, or an object that carries no location, gives a default location.
// declaredBefore can therefore still issue the second message of its pair.
location Resolver::locationOf(OID oid) const {
  const om::Object* object = m_OM.tryFind(oid);
  const auto* located = om::TryCast<ozm::Location>(object);
  return located == nullptr ? location() : locOf(*located);
}

// Asks this one scope and not the outer ones, so an inner scope may reuse an outer name. Nothing
// is entered here: a caller that wants the name taken must declare it afterwards.
bool Resolver::checkNewName(const Scope& scope, const std::string& name, const location& loc) {
  const OID earlier = scope.findName(name);
  return earlier == NULL_OID || declaredBefore(name, loc, earlier);
}

// Reports the pair for a repeated name, first the new place and then the earlier one. The result
// is FALSE() in every case, which lets callers write "no earlier one, or declaredBefore" as a
// single return.
bool Resolver::declaredBefore(const std::string& name, const location& loc, OID earlier) {
  error(loc, "identifier declared before: " + q(name));
  error(locationOf(earlier), "previous " + q(name) + " defined here");
  return FALSE();
}

// The place is made only for a message: most names are new.
bool Resolver::checkNewName(const Scope& scope, const ozm::Named& named) {
  const std::string& name = named.getName();
  if (scope.findName(name) == NULL_OID) return true;
  return checkNewName(scope, name, locOf(named));
}

// Looks up and enters in one step, where checkNewName only looks. NULL_OID from declareIfNew means
// that nobody held the name; otherwise it is the OID of the holder, whose place goes into the
// second message.
bool Resolver::enterNew(const SymbolTable& table, Scope& scope, const ozm::Named& named) {
  const std::string& name = named.getName();
  const OID earlier = scope.declareIfNew(table, name, named.getOid());
  return earlier == NULL_OID || declaredBefore(name, locOf(named), earlier);
}

bool Resolver::buildRootSymbolTable(const ozm::Root& root) {
  RootScope& scope = *getRootScope(root.getOid());
  bool ok = true;
  for (const ozm::Namespace* ns : root.getNamespaces()) {
    // The first namespace of a name holds the merged contents of the later ones.
    scope.declareFirst(scope.namespaces, ns->getName(), ns->getOid());
    // The call stands left of `&& ok` on purpose: written the other way round, the first failure
    // would short-circuit the rest, and later namespaces would get no tables and no messages. The
    // same order is kept throughout these builders.
    ok = buildNamespaceSymbolTable(*ns, scope) && ok;
  }
  return ok;
}

// Each namespace's sub-namespaces are done before its own types and models.
bool Resolver::buildNamespaceSymbolTable(const ozm::Namespace& top, const Scope& enclosing) {
  bool ok = true;
  forEachNamespaceBottomUp(top, enclosing,
                           [this, &ok](const ozm::Namespace& ns, NamespaceScope& scope) {
                             // Sub-namespaces are declared before the types are checked, so a type
                             // that repeats the name of a sub-namespace is reported at the type.
                             for (const ozm::Namespace* sub : ns.getNamespaces()) {
                               scope.declareFirst(scope.namespaces, sub->getName(), sub->getOid());
                             }
                             ok = buildNamespaceTypes(ns, scope) && ok;
                             ok = buildNamespaceModels(ns, scope) && ok;
                           });
  return ok;
}

bool Resolver::buildNamespaceTypes(const ozm::Namespace& ns, NamespaceScope& scope) {
  bool ok = true;
  for (const ozm::TypeDeclaration* type : ns.getTypes()) {
    // checkNewName looks across the whole scope, not just its types. A type that fails is not
    // entered, and if it is an enumeration its values get no table; the earlier holder keeps the
    // name.
    if (checkNewName(scope, *type)) {
      scope.declare(scope.types, type->getName(), type->getOid());
      if (const auto* enumeration = type->asEnumTypeDeclaration()) {
        ok = buildEnumTypeSymbolTable(*enumeration, scope) && ok;
      }
    } else {
      // The repeated name is a problem of its own, whether or not the two also conflict.
      checkConflictingType(*type, scope);
      ok = FALSE();
    }
  }
  return ok;
}

namespace {

// The kind that a repeated type's conflict names; empty when the repetition is no conflict.
// The duplicate name itself has been reported already; other types add nothing.
std::string conflictKind(const ozm::TypeDeclaration& type, const ozm::TypeDeclaration* earlier) {
  return ozm::visit(
      type,
      ozm::Overloaded{
          [earlier](const ozm::EnumTypeDeclaration& enumeration) -> std::string {
            // Values are not compared. Two enumerations agree only when neither has any, so two
            // that both list A and B still count as a conflict, as does an enumeration that
            // repeats the name of something else.
            const auto* other = earlier == nullptr ? nullptr : earlier->asEnumTypeDeclaration();
            const bool bothEmpty =
                other != nullptr && !enumeration.hasValues() && !other->hasValues();
            return bothEmpty ? "" : "EnumType";
          },
          [earlier](const ozm::DataTypeDeclaration& data) -> std::string {
            // Data types agree when their values are equal. If the earlier holder is another kind
            // of type, or no type at all, `other` is null and the repetition is a conflict.
            const auto* other = earlier == nullptr ? nullptr : earlier->asDataTypeDeclaration();
            return other != nullptr && other->getValue() == data.getValue() ? "" : "DataType";
          },
          [](const ozm::AnyOf<ozm::TypeDeclaration, ozm::IntTypeDeclaration> auto&) -> std::string {
            return "";
          },
      });
}

}  // namespace

/// A repeated enumeration or data type is a conflict unless both declarations say the same.
bool Resolver::checkConflictingType(const ozm::TypeDeclaration& type, const NamespaceScope& scope) {
  const std::string& name = type.getName();
  // The name may be held by something other than a type, such as a sub-namespace. The types table
  // then has no entry, `earlier` stays null, and the second message gets a default location.
  const OID held = scope.find(scope.types, name);
  const om::Object* earlierObject = held == NULL_OID ? nullptr : m_OM.tryFind(held);
  const auto* earlier = om::TryCast<ozm::TypeDeclaration>(earlierObject);
  const location earlierAt = earlier == nullptr ? location() : locOf(*earlier);
  const std::string kind = conflictKind(type, earlier);
  if (kind.empty()) return true;
  // This pair comes on top of the one from checkNewName: a second enumeration E with values is
  // reported first as declared before, then as a conflicting EnumType, each time with the earlier
  // place.
  error(locOf(type), "conflicting " + kind + " declaration: " + q(name));
  error(earlierAt, "previous " + q(name) + " declared here");
  return FALSE();
}

bool Resolver::buildNamespaceModels(const ozm::Namespace& ns, NamespaceScope& scope) {
  bool ok = true;
  for (const ozm::ModelDeclaration* model : ns.getModels()) {
    const SymbolTable& table =
        model->asInterfaceDeclaration() ? scope.interfaces : scope.components;
    ok = enterNew(table, scope, *model) && ok;
    // Unlike a repeated type, a model with a repeated name still has its own table built, under
    // its own OID, so that duplicates inside it are reported too.
    ok = buildModelSymbolTable(*model, scope) && ok;
  }
  return ok;
}

bool Resolver::buildModelSymbolTable(const ozm::ModelDeclaration& model,
                                     NamespaceScope& namespaceScope) {
  if (const auto* intf = model.asInterfaceDeclaration()) {
    return buildInterfaceSymbolTable(*intf, namespaceScope);
  }
  if (const auto* component = model.asComponentDeclaration()) {
    return buildComponentSymbolTable(*component, namespaceScope);
  }
  // A model that is neither an interface nor a component has no table to fill, which is not a
  // failure.
  return true;
}

bool Resolver::buildInterfaceSymbolTable(const ozm::InterfaceDeclaration& intf,
                                         NamespaceScope& namespaceScope) {
  InterfaceScope* scope = getInterfaceScope(intf.getOid(), namespaceScope);
  if (scope == nullptr) return true;
  scope->reserveNames(intf.getTypesSize() + intf.getEventsSize());
  bool ok = true;
  for (const ozm::TypeDeclaration* type : intf.getTypes()) {
    if (!enterNew(scope->types, *scope, *type)) {
      ok = false;
    } else if (const auto* enumeration = type->asEnumTypeDeclaration()) {
      ok = buildEnumTypeSymbolTable(*enumeration, *scope) && ok;
    }
  }
  for (const ozm::EventDeclaration* event : intf.getEvents()) {
    ok = enterNew(scope->events, *scope, *event) && ok;
    // Event parameters enter no scope. They are compared only with each other, so a parameter may
    // carry the name of a type or event of the interface.
    ok = checkParameters(event->getParameters()) && ok;
  }
  if (const ozm::Behaviour* behaviour = intf.tryGetBehaviour()) {
    ok = buildBehaviourSymbolTable(*behaviour, *scope) && ok;
  }
  return ok;
}

bool Resolver::buildComponentSymbolTable(const ozm::ComponentDeclaration& component,
                                         NamespaceScope& namespaceScope) {
  bool ok = true;
  // A component with a system gets a SystemScope for its ports and instances and returns from this
  // branch; a behaviour is looked at only when there is no system.
  if (component.hasSystem()) {
    SystemScope* scope = getSystemScope(component.getOid(), namespaceScope);
    if (scope == nullptr) return true;
    for (const ozm::PortDeclaration* port : component.getPorts()) {
      ok = enterNew(scope->ports, *scope, *port) && ok;
    }
    for (const ozm::ComponentInstanceDeclaration* instance : component.getSystem().getInstances()) {
      ok = enterNew(scope->instances, *scope, *instance) && ok;
    }
    return ok;
  }
  ComponentScope* scope = getComponentScope(component.getOid(), namespaceScope);
  if (scope == nullptr) return true;
  scope->reserveNames(component.getPortsSize());
  for (const ozm::PortDeclaration* port : component.getPorts()) {
    ok = enterNew(scope->ports, *scope, *port) && ok;
  }
  if (const ozm::Behaviour* behaviour = component.tryGetBehaviour()) {
    ok = buildBehaviourSymbolTable(*behaviour, *scope) && ok;
  }
  return ok;
}

bool Resolver::buildBehaviourSymbolTable(const ozm::Behaviour& behaviour, ModelScope& modelScope) {
  BehaviourScope* scope = getBehaviourScope(behaviour.getOid(), modelScope);
  if (scope == nullptr) return true;
  scope->reserveNames(behaviour.getTypesSize() + behaviour.getInternalsSize() +
                      behaviour.getVariablesSize() + behaviour.getFunctionsSize());
  bool ok = true;
  const ozm::ConstTypeDeclarationVec types = behaviour.getTypes();
  for (const ozm::TypeDeclaration* type : types) {
    // Data types wait for the second pass, when the other types are entered. If data type T is
    // written before enumeration T, the enumeration still gets the name and the data type is the
    // one reported.
    if (type->asDataTypeDeclaration()) continue;
    if (!enterNew(scope->types, *scope, *type)) {
      ok = false;
    } else if (const auto* enumeration = type->asEnumTypeDeclaration()) {
      ok = buildEnumTypeSymbolTable(*enumeration, *scope) && ok;
    }
  }
  // A data type of a behaviour only claims its name; it is entered in no table.
  for (const ozm::TypeDeclaration* type : types) {
    if (type->asDataTypeDeclaration()) ok = checkNewName(*scope, *type) && ok;
  }
  for (const ozm::InternalDeclaration* internal : behaviour.getInternals()) {
    ok = enterNew(scope->internals, *scope, *internal) && ok;
    ok = checkParameters(internal->getParameters()) && ok;
    const ozm::InterfaceReference& generated = internal->getInterface();
    if (generated.hasDeclaration()) {
      // The key is the OID of the interface that the internal refers to, hence the check that the
      // reference is bound. The value is the scope of the surrounding model, not that of the
      // behaviour.
      m_PortSignatureScopes[generated.getDeclarationOid()] = &modelScope;
    }
  }
  for (const ozm::VariableDeclaration* variable : behaviour.getVariables()) {
    ok = enterNew(scope->variables, *scope, *variable) && ok;
  }
  for (const ozm::FunctionDeclaration* function : behaviour.getFunctions()) {
    // Parameters are entered only for a function that got its name; a repeated function is
    // reported once and its parameters are left alone.
    if (enterNew(scope->functions, *scope, *function)) {
      ok = buildFunctionSymbolTable(*function, *scope) && ok;
    } else {
      ok = false;
    }
  }
  return ok;
}

// Fills in the parameters alone. Local variables are entered later, during the walk over the
// statements, because they become visible only from their declaration on.
bool Resolver::buildFunctionSymbolTable(const ozm::FunctionDeclaration& function,
                                        BehaviourScope& behaviourScope) {
  FunctionScope* scope = getFunctionScope(function.getOid(), behaviourScope);
  if (scope == nullptr) return true;
  bool ok = true;
  for (const ozm::ParameterDeclaration* parameter : function.getParameters()) {
    ok = enterNew(scope->parameters, *scope, *parameter) && ok;
  }
  return ok;
}

bool Resolver::checkParameters(const ozm::ConstParameterDeclarationVec& parameters) {
  std::map<std::string, const ozm::ParameterDeclaration*> seen;
  bool ok = true;
  for (const ozm::ParameterDeclaration* parameter : parameters) {
    // emplace leaves an existing entry untouched, so `first` points at the first parameter of that
    // name. For parameters a, b, a, a there are two pairs of messages, and both name the first a
    // as the previous one.
    const auto [first, isNew] = seen.emplace(parameter->getName(), parameter);
    if (isNew) continue;
    const std::string quoted = q(parameter->getName());
    error(locOf(*parameter), "duplicate identifiers in Parameter declaration: " + quoted);
    error(locOf(*first->second), "previous " + quoted + " defined here");
    ok = FALSE();
  }
  return ok;
}

// Values go into a scope of the enumeration's own, so two enumerations declared side by side may
// use the same value names.
bool Resolver::buildEnumTypeSymbolTable(const ozm::EnumTypeDeclaration& enumeration,
                                        const Scope& declaringScope) {
  EnumTypeScope* scope = getEnumTypeScope(enumeration.getOid(), declaringScope);
  if (scope == nullptr) return true;
  bool ok = true;
  for (const ozm::EnumValueDeclaration* value : enumeration.getValues()) {
    ok = enterNew(scope->values, *scope, *value) && ok;
  }
  return ok;
}

// The innermost scope that holds the name wins and hides outer declarations of it. The name is
// hashed once for the whole walk, since every scope on the way is asked for the same one.
OID Resolver::lookupName(std::string_view name, const Scope& scope) {
  const HashedName hashed(name);
  for (const Scope* current = &scope; current != nullptr; current = current->outerHolding()) {
    const OID found = current->findName(hashed);
    if (found != NULL_OID) return found;
  }
  return NULL_OID;
}

// Walks outwards like lookupName, but stops at the first scope that has a word for the name's
// type. An empty result means that no scope had one.
std::string Resolver::lookupTypeName(std::string_view name, const Scope& scope) {
  const HashedName hashed(name);
  for (const Scope* current = &scope; current != nullptr; current = current->outerHolding()) {
    std::string word = current->getType(hashed);
    if (!word.empty()) return word;
  }
  return "";
}

// For "N.E.V" searched outwards, N is looked up through the scope chain, E only in the scope of N,
// and V only in the scope of E; the result is the OID of V. There is no second try: once the
// nearest N is found, an outer N is not considered even if E is missing from the nearer one.
OID Resolver::lookupCompoundName(std::string_view name, const Scope& scope, Search head) const {
  std::string_view rest = name;
  const Scope* current = &scope;
  // Taken from the parameter before the loop, because the loop's own `head` hides it.
  bool outwards = head == Search::Outwards;
  while (true) {
    const std::size_t dot = rest.find('.');
    const std::string_view head = rest.substr(0, dot);
    const OID found = outwards ? lookupName(head, *current) : current->findName(head);
    if (found == NULL_OID || dot == std::string_view::npos) return found;
    // Every part after the head is searched strictly inside the scope named so far.
    const std::unique_ptr<Scope>* inner = m_Scopes.find(found);
    // The part found has no scope of its own, yet more parts follow, so the name as a whole is
    // undefined.
    if (inner == nullptr) return NULL_OID;
    current = inner->get();
    rest = rest.substr(dot + 1);
    outwards = false;
  }
}

// True for an illegal action that stands alone, however deeply it is wrapped in guards and
// single-statement compounds. A guard over a compound that holds just that action gives true; a
// second statement in the compound makes it false.
bool isIllegalAction(const ozm::BehaviourStatement& statement) {
  using Answer = std::optional<bool>;
  // Follows compounds of one statement and guarded statements down to what they hold.
  const ozm::BehaviourStatement* current = &statement;
  // Empty means "not decided yet": the visitor has moved `current` one level down and the loop
  // goes on from there. A loop rather than recursion keeps deep nesting off the native stack.
  Answer answer;
  while (!answer) {
    answer = ozm::visit(
        *current,
        ozm::Overloaded{
            [&current](const ozm::CompoundStatement& compound) -> Answer {
              // An empty compound stops here as well, so front() below has a statement to return.
              if (compound.getStatementsSize() != 1) return false;
              current = compound.getStatements().front();
              return std::nullopt;
            },
            [&current](const ozm::GuardedStatement& guarded) -> Answer {
              current = &guarded.getStatement();
              return std::nullopt;
            },
            [](const ozm::ActionStatement& action) -> Answer { return ozm::IsIllegal(action); },
            [](const ozm::AnyOf<ozm::BehaviourStatement, ozm::OnEventStatement,
                                ozm::BlockingStatement, ozm::VariableDeclarationStatement,
                                ozm::AssignmentStatement, ozm::IfStatement,
                                ozm::FunctionCallStatement, ozm::ReplyStatement,
                                ozm::ReturnStatement, ozm::NameStatement> auto&) -> Answer {
              return false;
            },
        });
  }
  return *answer;
}

}  // namespace language
