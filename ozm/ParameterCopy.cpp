// Fresh copies of formal parameter declarations.
#include "ozm/ParameterCopy.h"

#include "ozm/BuilderProtocol.h"
#include "ozm/LocationCopy.h"

namespace ozm {

OID copyParameterDeclaration(om::ObjectModel& objectModel, const ParameterDeclaration& parameter) {
  // The copy takes its identities (its type's placeholder's too) before its type is built.
  auto copy = build<ParameterDeclaration>(objectModel);
  copy->setName(parameter.getName());
  CopyLocation(*copy, parameter);
  copy->setDirection(parameter.getDirection());

  const TypeReference& originalType = parameter.getType();
  auto type = build<TypeReference>(objectModel);
  type->setName(originalType.getName());
  CopyLocation(*type, originalType);
  copy->setType(store(objectModel, std::move(type)));
  return store(objectModel, std::move(copy)).getOid();
}

OidVec copyParameters(om::ObjectModel& objectModel, ConstParameterDeclarationVec parameters) {
  OidVec copies;
  copies.reserve(parameters.size());
  for (const ParameterDeclaration* parameter : parameters) {
    copies.push_back(copyParameterDeclaration(objectModel, *parameter));
  }
  return copies;
}

}  // namespace ozm
