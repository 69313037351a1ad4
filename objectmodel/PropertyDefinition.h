// Definition of one property of a class: its type code and its default value.
#pragma once

#include "objectmodel/Property.h"

namespace om {

class PropertyDefinition {
 public:
  enum SerializedFlagType { sfTransient = 0, sfSerialized = 1 };
  enum UndoFlagType { ufAlwaysUndoable = 0, ufOptionallyUndoable = 1 };

  PropertyDefinition();
  /// Checks its own default against itself; a default of the wrong type throws.
  PropertyDefinition(int type, const PropertyValueBase& deflt, SerializedFlagType serializedFlag,
                     UndoFlagType undoFlag);
  PropertyDefinition(const PropertyDefinition&) = default;
  PropertyDefinition& operator=(const PropertyDefinition&) = default;
  ~PropertyDefinition() = default;

  bool operator==(const PropertyDefinition& other) const;
  bool operator!=(const PropertyDefinition& other) const { return !(*this == other); }
  bool operator<(const PropertyDefinition& other) const;

  int getType() const { return m_Type; }
  const PropertyValueBase& getDefaultValue() const { return m_Default; }
  SerializedFlagType getSerializedFlag() const { return m_SerializedFlag; }
  UndoFlagType getUndoFlag() const { return m_UndoFlag; }

  bool validate(const PropertyValueBase& val, std::string& errorMessage) const;
  void check(const PropertyValueBase& val) const;

 private:
  int m_Type;
  PropertyValueBase m_Default;
  SerializedFlagType m_SerializedFlag;
  UndoFlagType m_UndoFlag;
};

}  // namespace om
