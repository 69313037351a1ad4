// Fresh copies of formal parameter declarations.
#include "ozm/ParameterCopy.h"

#include "ozm/BuilderProtocol.h"
#include "ozm/LocationCopy.h"

namespace ozm {

OID copyParameterDeclaration(om::ObjectModel& objectModel, const ParameterDeclaration& parameter) {
  ParameterDeclaration copy(create<ParameterDeclaration>(objectModel));
  copy.setName(parameter.getName());
  CopyLocation(copy, parameter);
  copy.setDirection(parameter.getDirection());

  const TypeReference& originalType = parameter.getType();
  TypeReference type(create<TypeReference>(objectModel));
  type.setName(originalType.getName());
  CopyLocation(type, originalType);
  objectModel.update(type);
  copy.setType(deref<TypeReference>(type.getOid(), objectModel));

  objectModel.update(copy);
  return copy.getOid();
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
