// Model-building actions of behaviours and what they declare: variables, internal ports,
// functions and their parameters.
#include "ozm/AllClasses.g.h"
#include "ozm/AsyncInterface.h"
#include "ozm/Builders.h"
#include "ozm/WholeBuilders.h"
#include "parser/Parser.h"

namespace language {

namespace {

// Turns parsed behaviours, variables, internal ports and functions into model objects.
// Declarations arrive as one mixed list of identities, and the actions sort it by testing each
// entry's type: constructBehaviour into the separate lists of a behaviour, fileFunctionEntries
// into the single statement list of a function body. Entries that don't belong are reported and
// left out, and the loop goes on, so one pass can report several problems. Most actions return
// NULL_OID without building when skipComponent() holds.
constexpr std::string_view AsyncInterfaceName = "ozm.async";
const char* const CompoundNotAllowed = "syntax error, compound name not allowed here";
const char* const UnexpectedType = "syntax error, unexpected type declaration";
const char* const UnexpectedFunction = "syntax error, unexpected function declaration";

}  // namespace

// Links an internal port's interface reference to the interface generated for it. The name must be
// exactly "ozm.async"; for another name the error is recorded and the reference gets no
// declaration here, though constructBehaviour still lists the port.
void Parser::bindInternalPort(OID port) {
  ozm::InternalDeclaration internal(deref<ozm::InternalDeclaration>(port));
  const ozm::InterfaceReference& reference = internal.getInterface();
  if (reference.getName() != AsyncInterfaceName) {
    errorNaming(copyName(reference), "Only 'ozm.async' allowed: ");
    return;
  }
  const ozm::InterfaceDeclaration& generated =
      ozm::getAsyncInterfaceDeclaration(m_OM, internal, internal.getParameters());
  // The association is set through a list, here holding just the one generated interface.
  om::AssociationValue declaration;
  declaration.push_back(generated.getOid());
  m_OM.setAssociation(reference.getOid(), ozm::InterfaceReference::DeclarationAssociation,
                      declaration);
}

OID Parser::constructBehaviour(const location& beginloc, const location& endloc,
                               const location& loc, const Name& nm, const OidVec& declstats) {
  // Cleared before the skip test, so a component whose behaviour is skipped still counts as having
  // one when constructComponentDeclaration reads the flag.
  m_isForeign = false;
  if (skipComponent()) return NULL_OID;
  const ozm::Placement at = placementOf(beginloc, endloc, loc);
  // The behaviour and its body take their identities before an internal port's interface.
  ozm::BehaviourBuild behaviour(m_OM);
  ozm::BehaviourParts parts;
  for (OID entry : declstats) {
    if (isref<ozm::Namespace>(entry)) {
      // A type declared under a dotted name arrives wrapped in a namespace: "enum a.B" yields
      // namespace a holding B. Finding a namespace here therefore means a compound name was used.
      error(getLocation(deref<ozm::Namespace>(entry)), CompoundNotAllowed);
    } else if (isref<ozm::TypeDeclaration>(entry)) {
      parts.types.push_back(entry);
    } else if (isref<ozm::VariableDeclaration>(entry)) {
      parts.variables.push_back(entry);
    } else if (isref<ozm::InternalDeclaration>(entry)) {
      // Binding happens during the sorting, after the behaviour's identities are taken and before
      // the behaviour is stored.
      bindInternalPort(entry);
      parts.internals.push_back(entry);
    } else if (isref<ozm::FunctionDeclaration>(entry)) {
      parts.functions.push_back(entry);
    } else if (isref<ozm::BehaviourStatement>(entry)) {
      parts.statements.push_back(entry);
    }
  }
  return behaviour.store(nm.id, parts, at);
}

OID Parser::constructVariableDeclaration(const location& beginloc, const location& endloc,
                                         const location& loc, NameSpan typeName, const Name& nm,
                                         OID value) {
  if (skipComponent()) return NULL_OID;
  // The dotted type name is joined into one Name, whose own location places the type reference
  // apart from the whole declaration.
  const Name type = concatNames(typeName);
  return ozm::constructVariableDeclaration(
      m_OM, type.id, nm.id, value, placementOf(beginloc, endloc, loc), placementOf(type.loc));
}

OID Parser::constructInternalDeclaration(const location& beginloc, const location& endloc,
                                         const location& loc, NameSpan names, const Name& nm,
                                         const OidVec& params) {
  const Name intf = concatNames(names);
  return ozm::constructInternalDeclaration(
      m_OM, intf.id, nm.id, params, placementOf(beginloc, endloc, loc), placementOf(intf.loc));
}

// Fills a function body from its mixed entries, keeping text order, so a variable declared between
// two statements stays between them. Types and nested functions are reported and dropped.
void Parser::fileFunctionEntries(ozm::CompoundStatement& body, const OidVec& declstats) {
  OidVec statements;
  for (OID entry : declstats) {
    if (isref<ozm::TypeDeclaration>(entry)) {
      error(getLocation(deref<ozm::Location>(entry)), UnexpectedType);
    } else if (isref<ozm::VariableDeclaration>(entry)) {
      // A body holds statements only, so the variable declaration is wrapped in one, placed where
      // the declaration itself lies.
      statements.push_back(ozm::constructVariableDeclarationStatement(
          m_OM, entry, placementOf(deref<ozm::Location>(entry))));
    } else if (isref<ozm::FunctionDeclaration>(entry)) {
      error(getLocation(deref<ozm::Location>(entry)), UnexpectedFunction);
    } else if (isref<ozm::BehaviourStatement>(entry)) {
      statements.push_back(entry);
    }
  }
  body.addToStatements(statements);
}

OID Parser::constructFunctionDeclaration(const location& beginloc, const location& endloc,
                                         const location& loc, NameSpan typeName, const Name& nm,
                                         const OidVec& params, const OidVec& declstats) {
  if (skipComponent()) return NULL_OID;
  const Name type = concatNames(typeName);
  const ozm::Placement at = placementOf(beginloc, endloc, loc);
  const OID function =
      ozm::constructFunctionDeclaration(m_OM, type.id, nm.id, params, at, placementOf(type.loc));
  // The function is built with its body already attached; this local object is edited and takes
  // effect in the model through the update below. Leaving out that update would lose both the
  // location and the entries.
  ozm::CompoundStatement body(deref<ozm::FunctionDeclaration>(function).getStatement());
  ozm::SetLocation(body, at.numbers, *at.file);
  fileFunctionEntries(body, declstats);
  m_OM.update(body);
  return function;
}

OID Parser::constructFormalParameter(const location& beginloc, const location& endloc,
                                     const location& loc, ozm::ParameterDirection dir,
                                     NameSpan typeName, const Name& nm) {
  if (skipComponent()) return NULL_OID;
  const Name type = concatNames(typeName);
  return ozm::constructFormalParameter(m_OM, dir, type.id, nm.id,
                                       placementOf(beginloc, endloc, loc), placementOf(type.loc));
}

}  // namespace language
