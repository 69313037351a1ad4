// The definition of a class: its members by name, its class name and its ancestry test.
// Generated definitions derive from it along the class tree.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "objectmodel/AssociationDefinition.h"
#include "objectmodel/CompositionDefinition.h"
#include "objectmodel/PropertyDefinition.h"

namespace om {

using PropertyDefinitionMap = std::map<std::string, PropertyDefinition, std::less<>>;
using AssociationDefinitionMap = std::map<std::string, AssociationDefinition, std::less<>>;
using CompositionDefinitionMap = std::map<std::string, CompositionDefinition, std::less<>>;

class ObjectDefinition {
 public:
  ObjectDefinition();
  virtual ~ObjectDefinition();
  virtual const std::string& getClassName() const;
  /// True for the class's own name and the names of its ancestors, "om::Object" included.
  virtual bool isDerivedFrom(std::string_view className) const;
  virtual const std::string& getClassNameForSerialization() const;

  const PropertyDefinitionMap& getPropertyDefs() const { return m_PropertyDefs; }
  const AssociationDefinitionMap& getAssociationDefs() const { return m_AssociationDefs; }
  const CompositionDefinitionMap& getCompositionDefs() const { return m_CompositionDefs; }

  bool hasProperty(std::string_view name) const { return m_PropertyDefs.count(name) != 0; }
  bool hasAssociation(std::string_view name) const { return m_AssociationDefs.count(name) != 0; }
  bool hasComposition(std::string_view name) const { return m_CompositionDefs.count(name) != 0; }

  const PropertyDefinition& getPropertyDef(std::string_view name) const;
  const AssociationDefinition& getAssociationDef(std::string_view name) const;
  const CompositionDefinition& getCompositionDef(std::string_view name) const;

 protected:
  void defineProperty(std::string_view name, const PropertyDefinition& def);
  void defineAssociation(std::string_view name, const AssociationDefinition& def);
  void defineComposition(std::string_view name, const CompositionDefinition& def);

 private:
  ObjectDefinition(const ObjectDefinition&);
  ObjectDefinition& operator=(const ObjectDefinition&);

  PropertyDefinitionMap m_PropertyDefs;
  AssociationDefinitionMap m_AssociationDefs;
  CompositionDefinitionMap m_CompositionDefs;
};

}  // namespace om
