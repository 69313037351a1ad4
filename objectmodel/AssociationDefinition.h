// Definition of one association of a class: target class, kind and maximum.
#pragma once

#include <compare>
#include <string>

#include "objectmodel/Association.h"
#include "objectmodel/ClassId.h"

namespace om {

class ObjectModel;

class AssociationDefinition {
 public:
  enum AssociationType { atZeroOne = 0, atOrdered = 1, atSet = 2 };
  enum SerializedFlagType { sfTransient = 0, sfSerialized = 1 };

  AssociationDefinition();
  AssociationDefinition(std::string_view className, AssociationType type, size_t multiplicityMax,
                        SerializedFlagType serializedFlag);

  auto operator<=>(const AssociationDefinition& other) const = default;

  AssociationType getAssociationType() const { return m_AssociationType; }
  const std::string& getClassName() const { return m_ClassName; }
  /// 0 means unbounded.
  size_t getMultiplicityMax() const { return m_MultiplicityMax; }
  SerializedFlagType getSerializedFlag() const { return m_SerializedFlag; }
  /// The target class's numbers, when it has them: links are then checked by number.
  ClassRange getClassIds() const { return m_ClassIds; }
  void setClassIds(ClassRange ids) { m_ClassIds = ids; }

  /// With a null model only the rules that need no model are applied.
  bool validate(const ObjectModel* om, const AssociationValue& val,
                std::string& errorMessage) const;
  void check(const ObjectModel* om, const AssociationValue& val) const;

 private:
  // Compared member by member in this order: a reordering changes the comparison.
  AssociationType m_AssociationType;
  std::string m_ClassName;
  size_t m_MultiplicityMax;
  SerializedFlagType m_SerializedFlag;
  ClassRange m_ClassIds;
};

}  // namespace om
