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
  ozm::InterfaceReference bound(deref<ozm::InterfaceReference>(reference.getOid()));
  bound.setDeclaration(generated);
  m_OM.update(bound);
}

OID Parser::constructBehaviour(const location& beginloc, const location& endloc,
                               const location& loc, const Name& nm, const OidVec& declstats) {
  m_isForeign = false;
  if (skipComponent()) return NULL_OID;
  ozm::Behaviour behaviour(deref<ozm::Behaviour>(ozm::constructBehaviour(m_OM, nm.id)));
  ozm::CompoundStatement body(behaviour.getStatement());
  setLocation(body, beginloc, endloc, loc);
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
  return updateLocation(behaviour.getOid(), beginloc, endloc, loc);
}

OID Parser::constructVariableDeclaration(const location& beginloc, const location& endloc,
                                         const location& loc, const NameVec& typeName,
                                         const Name& nm, OID value) {
  if (skipComponent()) return NULL_OID;
  const Name type = concatNames(typeName);
  const OID variable = ozm::constructVariableDeclaration(m_OM, type.id, nm.id, value);
  updateLocation(deref<ozm::VariableDeclaration>(variable).getType(), type.loc);
  return updateLocation(variable, beginloc, endloc, loc);
}

OID Parser::constructInternalDeclaration(const location& beginloc, const location& endloc,
                                         const location& loc, const NameVec& names, const Name& nm,
                                         const OidVec& params) {
  const Name intf = concatNames(names);
  const OID port = ozm::constructInternalDeclaration(m_OM, intf.id, nm.id, params);
  updateLocation(deref<ozm::InternalDeclaration>(port).getInterface(), intf.loc);
  return updateLocation(port, beginloc, endloc, loc);
}

void Parser::fileFunctionEntries(ozm::CompoundStatement& body, const OidVec& declstats) {
  OidVec statements;
  for (OID entry : declstats) {
    if (isref<ozm::TypeDeclaration>(entry)) {
      error(getLocation(deref<ozm::Location>(entry)), UnexpectedType);
    } else if (isref<ozm::VariableDeclaration>(entry)) {
      const OID statement = ozm::constructVariableDeclarationStatement(m_OM, entry);
      statements.push_back(updateLocation(statement, entry));
    } else if (isref<ozm::FunctionDeclaration>(entry)) {
      error(getLocation(deref<ozm::Location>(entry)), UnexpectedFunction);
    } else if (isref<ozm::BehaviourStatement>(entry)) {
      statements.push_back(entry);
    }
  }
  body.addToStatements(statements);
}

OID Parser::constructFunctionDeclaration(const location& beginloc, const location& endloc,
                                         const location& loc, const NameVec& typeName,
                                         const Name& nm, const OidVec& params,
                                         const OidVec& declstats) {
  if (skipComponent()) return NULL_OID;
  const Name type = concatNames(typeName);
  const OID function = ozm::constructFunctionDeclaration(m_OM, type.id, nm.id, params);
  ozm::FunctionDeclaration copy(deref<ozm::FunctionDeclaration>(function));
  if (copy.hasReturnType()) updateLocation(copy.getReturnType(), type.loc);
  ozm::CompoundStatement body(copy.getStatement());
  setLocation(body, beginloc, endloc, loc);
  fileFunctionEntries(body, declstats);
  m_OM.update(body);
  copy.setStatement(deref<ozm::CompoundStatement>(body.getOid()));
  m_OM.update(copy);
  return updateLocation(function, beginloc, endloc, loc);
}

OID Parser::constructFormalParameter(const location& beginloc, const location& endloc,
                                     const location& loc, ozm::ParameterDirection dir,
                                     const NameVec& typeName, const Name& nm) {
  if (skipComponent()) return NULL_OID;
  const Name type = concatNames(typeName);
  const OID parameter = ozm::constructFormalParameter(m_OM, dir, type.id, nm.id);
  updateLocation(deref<ozm::VariableDeclaration>(parameter).getType(), type.loc);
  return updateLocation(parameter, beginloc, endloc, loc);
}

}  // namespace language
