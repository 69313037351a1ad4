// The definition of a class: its members by name, where its objects keep their association and
// composition values, its class name and number, and its ancestry test.
// Generated definitions derive from it along the class tree.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "objectmodel/AssociationDefinition.h"
#include "objectmodel/ClassId.h"
#include "objectmodel/CompositionDefinition.h"
#include "objectmodel/MemberSlot.h"
#include "objectmodel/PropertyDefinition.h"

namespace om {

using PropertyDefinitionMap = std::map<std::string, PropertyDefinition, std::less<>>;
using AssociationDefinitionMap = std::map<std::string, AssociationDefinition, std::less<>>;
using CompositionDefinitionMap = std::map<std::string, CompositionDefinition, std::less<>>;
using AssociationSlots = MemberSlots<AssociationDefinition>;
using CompositionSlots = MemberSlots<CompositionDefinition>;

class ObjectDefinition {
 public:
  ObjectDefinition();
  virtual ~ObjectDefinition();
  virtual const std::string& getClassName() const;
  /// True for the class's own name and the names of its ancestors, "om::Object" included.
  virtual bool isDerivedFrom(std::string_view className) const;
  /// The same for the class of `base`: two comparisons when both classes are numbered.
  bool isDerivedFrom(const ObjectDefinition& base) const {
    if (m_ClassIds.numbered() && base.m_ClassIds.numbered())
      return base.m_ClassIds.contains(m_ClassIds.first);
    return isDerivedFrom(base.getClassName());
  }
  /// Not numbered for a class defined at run time.
  ClassRange getClassIds() const { return m_ClassIds; }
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

  /// Where the objects of the class keep their values, in name order.
  const AssociationSlots& getAssociationSlots() const { return m_AssociationSlots; }
  const CompositionSlots& getCompositionSlots() const { return m_CompositionSlots; }

 protected:
  /// Each level of a generated definition numbers it; the most derived level runs last.
  void numberClass(ClassRange ids) { m_ClassIds = ids; }
  void defineProperty(std::string_view name, const PropertyDefinition& def);
  /// `name` is the class's own constant, which outlives the definition; `offset` places the
  /// value in the object (OM_MEMBER_OFFSET).
  void defineAssociation(std::string_view name, const AssociationDefinition& def,
                         std::uint32_t offset);
  void defineComposition(std::string_view name, const CompositionDefinition& def,
                         std::uint32_t offset);

 private:
  ObjectDefinition(const ObjectDefinition&);
  ObjectDefinition& operator=(const ObjectDefinition&);

  PropertyDefinitionMap m_PropertyDefs;
  AssociationDefinitionMap m_AssociationDefs;
  CompositionDefinitionMap m_CompositionDefs;
  AssociationSlots m_AssociationSlots;
  CompositionSlots m_CompositionSlots;
  ClassRange m_ClassIds;
};

}  // namespace om
