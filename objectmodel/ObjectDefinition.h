// The definition of a class: its members by name, its class name and its ancestry test.
// Generated definitions derive from it along the class tree.
#pragma once

#include <map>
#include <string>

#include "objectmodel/AssociationDefinition.h"
#include "objectmodel/CompositionDefinition.h"
#include "objectmodel/PropertyDefinition.h"

namespace om {

using PropertyDefinitionMap = std::map<std::string, PropertyDefinition>;
using AssociationDefinitionMap = std::map<std::string, AssociationDefinition>;
using CompositionDefinitionMap = std::map<std::string, CompositionDefinition>;

class ObjectDefinition {
 public:
  ObjectDefinition();
  virtual ~ObjectDefinition();
  virtual const std::string& getClassName() const;
  /// True for the class's own name and the names of its ancestors, "om::Object" included.
  virtual bool isDerivedFrom(const std::string& className) const;
  virtual const std::string& getClassNameForSerialization() const;

  const PropertyDefinitionMap& getPropertyDefs() const { return m_PropertyDefs; }
  const AssociationDefinitionMap& getAssociationDefs() const { return m_AssociationDefs; }
  const CompositionDefinitionMap& getCompositionDefs() const { return m_CompositionDefs; }

  bool hasProperty(const std::string& name) const { return m_PropertyDefs.count(name) != 0; }
  bool hasAssociation(const std::string& name) const { return m_AssociationDefs.count(name) != 0; }
  bool hasComposition(const std::string& name) const { return m_CompositionDefs.count(name) != 0; }

  const PropertyDefinition& getPropertyDef(const std::string& name) const;
  const AssociationDefinition& getAssociationDef(const std::string& name) const;
  const CompositionDefinition& getCompositionDef(const std::string& name) const;

 protected:
  void defineProperty(const std::string& name, const PropertyDefinition& def);
  void defineAssociation(const std::string& name, const AssociationDefinition& def);
  void defineComposition(const std::string& name, const CompositionDefinition& def);

 private:
  ObjectDefinition(const ObjectDefinition&);
  ObjectDefinition& operator=(const ObjectDefinition&);

  PropertyDefinitionMap m_PropertyDefs;
  AssociationDefinitionMap m_AssociationDefs;
  CompositionDefinitionMap m_CompositionDefs;
};

}  // namespace om
