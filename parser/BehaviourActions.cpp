// Model-building actions of behaviours and what they declare: variables, internal ports,
// functions and their parameters.
#include "ozm/AllClasses.g.h"
#include "ozm/AsyncInterface.h"
#include "ozm/Builders.h"
#include "parser/Parser.h"

namespace language {

namespace {

constexpr std::string_view AsyncInterfaceName = "ozm.async";
const char* const CompoundNotAllowed = "syntax error, compound name not allowed here";
const char* const UnexpectedType = "syntax error, unexpected type declaration";
const char* const UnexpectedFunction = "syntax error, unexpected function declaration";

}  // namespace

void Parser::bindInternalPort(OID port) {
  ozm::InternalDeclaration internal(deref<ozm::InternalDeclaration>(port));
  const ozm::InterfaceReference& reference = internal.getInterface();
  if (reference.getName() != AsyncInterfaceName) {
    errorNaming(copyName(reference), "Only 'ozm.async' allowed: ");
    return;
  }
  const ozm::InterfaceDeclaration& generated =
      ozm::getAsyncInterfaceDeclaration(m_OM, internal, internal.getParameters());
  om::AssociationValue declaration;
  declaration.push_back(generated.getOid());
  m_OM.setAssociation(reference.getOid(), ozm::InterfaceReference::DeclarationAssociation,
                      declaration);
}

OID Parser::constructBehaviour(const location& beginloc, const location& endloc,
                               const location& loc, const Name& nm, const OidVec& declstats) {
  m_isForeign = false;
  if (skipComponent()) return NULL_OID;
  const ozm::Placement at = placementOf(beginloc, endloc, loc);
  ozm::Behaviour behaviour(deref<ozm::Behaviour>(ozm::constructBehaviour(m_OM, nm.id, at)));
  ozm::CompoundStatement body(behaviour.getStatement());
  ozm::SetLocation(body, at.numbers, *at.file);
  // Each list is appended in one step: one at a time would cost the list's length each time.
  OidVec types, variables, internals, functions, statements;
  for (OID entry : declstats) {
    if (isref<ozm::Namespace>(entry)) {
      error(getLocation(deref<ozm::Namespace>(entry)), CompoundNotAllowed);
    } else if (isref<ozm::TypeDeclaration>(entry)) {
      types.push_back(entry);
    } else if (isref<ozm::VariableDeclaration>(entry)) {
      variables.push_back(entry);
    } else if (isref<ozm::InternalDeclaration>(entry)) {
      bindInternalPort(entry);
      internals.push_back(entry);
    } else if (isref<ozm::FunctionDeclaration>(entry)) {
      functions.push_back(entry);
    } else if (isref<ozm::BehaviourStatement>(entry)) {
      statements.push_back(entry);
    }
  }
  behaviour.addToTypes(types);
  behaviour.addToVariables(variables);
  behaviour.addToInternals(internals);
  behaviour.addToFunctions(functions);
  body.addToStatements(statements);
  m_OM.update(body);
  m_OM.update(behaviour);
  return behaviour.getOid();
}

OID Parser::constructVariableDeclaration(const location& beginloc, const location& endloc,
                                         const location& loc, NameSpan typeName, const Name& nm,
                                         OID value) {
  if (skipComponent()) return NULL_OID;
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

void Parser::fileFunctionEntries(ozm::CompoundStatement& body, const OidVec& declstats) {
  OidVec statements;
  for (OID entry : declstats) {
    if (isref<ozm::TypeDeclaration>(entry)) {
      error(getLocation(deref<ozm::Location>(entry)), UnexpectedType);
    } else if (isref<ozm::VariableDeclaration>(entry)) {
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
