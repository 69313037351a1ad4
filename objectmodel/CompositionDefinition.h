// Definition of one composition of a class: target class and multiplicities.
#pragma once

#include <compare>
#include <string>

#include "objectmodel/ClassId.h"
#include "objectmodel/Composition.h"

namespace om {

class ObjectModel;

class CompositionDefinition {
 public:
  enum SerializedFlagType { sfTransient = 0, sfSerialized = 1 };

  CompositionDefinition();
  CompositionDefinition(std::string_view className, size_t multiplicityMin, size_t multiplicityMax,
                        SerializedFlagType serializedFlag);

  auto operator<=>(const CompositionDefinition& other) const = default;

  const std::string& getClassName() const { return m_ClassName; }
  size_t getMultiplicityMin() const { return m_MultiplicityMin; }
  /// 0 means unbounded.
  size_t getMultiplicityMax() const { return m_MultiplicityMax; }
  SerializedFlagType getSerializedFlag() const { return m_SerializedFlag; }
  /// The target class's numbers, when it has them: links are then checked by number.
  ClassRange getClassIds() const { return m_ClassIds; }
  void setClassIds(ClassRange ids) { m_ClassIds = ids; }

  /// With a null model only the multiplicities are checked.
  bool validate(const ObjectModel* om, const CompositionValue& val,
                std::string& errorMessage) const;
  void check(const ObjectModel* om, const CompositionValue& val) const;

 private:
  // Compared member by member in this order: a reordering changes the comparison.
  std::string m_ClassName;
  size_t m_MultiplicityMin;
  size_t m_MultiplicityMax;
  SerializedFlagType m_SerializedFlag;
  ClassRange m_ClassIds;
};

}  // namespace om
