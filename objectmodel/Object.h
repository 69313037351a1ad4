// Base class of every model object: identity, owning model, and the association and
// composition values by member name, in name order. The values, like the properties, are data
// members of the subclasses; their definitions tell where (MemberSlot.h). Objects come from the
// free lists of their size (SizedBlocks.h), as a load makes them by the hundred thousand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objectmodel/Association.h"
#include "objectmodel/ClassId.h"
#include "objectmodel/Composition.h"
#include "objectmodel/FactoryBase.h"
#include "objectmodel/MemberValues.h"
#include "objectmodel/OID.h"
#include "objectmodel/OMException.h"
#include "objectmodel/ObjectDefinition.h"
#include "objectmodel/ObjectVisitor.h"
#include "objectmodel/Property.h"

namespace om {

class Object;
class ObjectModel;
class PropertyViews;

enum MemberType { memNone = 0, memAssociation = 1, memComposition = 2, memProperty = 3 };

using ObjectVec = std::vector<Object*>;
using ConstObjectVec = std::vector<const Object*>;
/// Ordered by address, not by identity.
using ObjectSet = std::set<Object*>;
using ConstObjectSet = std::set<const Object*>;
using AssociationValueMap = MemberValues<const AssociationValue>;
using CompositionValueMap = MemberValues<const CompositionValue>;

template <class T>
const T& AsType(const Object& object);

class Object {
 public:
  static constexpr std::string_view ClassName = "om::Object";

  Object();
  Object(const Object& other);
  Object& operator=(const Object& other);
  virtual ~Object();
  virtual Object* clone() const;

  static void* operator new(std::size_t size);
  static void operator delete(void* object, std::size_t size) noexcept;

 protected:
  /// For generated constructors: a fresh identity.
  explicit Object(bool);
  virtual void tryAssignProperties(const Object& other, bool ignoreOptionallyUndoableProperties);
  virtual bool propertiesEqual(const Object& other) const;
  /// For `getProperty` of a class that holds its properties as plain members: a handle that
  /// this object keeps for `name`, valid as long as the object, now holding a copy of
  /// `current`. The writers of such members keep it equal to the member (`propertyWritten`).
  const PropertyValueBase& viewProperty(std::string_view name,
                                        const PropertyValueImpl& current) const;
  /// For every writer of such a member: a handle handed out for `name` shows the new value.
  /// An object that was never read by name (every object a load makes) pays one test.
  void propertyWritten(std::string_view name) {
    if (hasPropertyViews()) refreshPropertyView(name);
  }
  /// The same after several members were written at once.
  void propertiesWritten() {
    if (hasPropertyViews()) refreshPropertyViews();
  }

 public:
  virtual const ObjectDefinition& getDefinition() const;
  virtual const PropertyValueBase& getProperty(std::string_view name) const;
  virtual void setProperty(std::string_view name, const PropertyValueBase& value);
  /// Pre-order over the composition tree, children in ascending identity order.
  virtual void accept(ObjectVisitor& anObjectVisitor) const;

  /// The class's number (ClassId.h); a class defined without one answers ObjectClassId.
  virtual ClassId getClassId() const { return ObjectClassId; }
  // Class information, all from the definition.
  const std::string& getClassName() const;
  const std::string& getClassNameForSerialization() const;
  bool isDerivedFrom(std::string_view className) const;
  const PropertyDefinitionMap& getPropertyDefs() const;
  const AssociationDefinitionMap& getAssociationDefs() const;
  const CompositionDefinitionMap& getCompositionDefs() const;
  bool hasProperty(std::string_view name) const;
  bool hasAssociation(std::string_view name) const;
  bool hasComposition(std::string_view name) const;
  MemberType getMemberType(std::string_view memberName) const;

  // Member values by name.
  AssociationValueMap getAssociations() const {
    return {reinterpret_cast<const char*>(this), getDefinition().getAssociationSlots()};
  }
  CompositionValueMap getCompositions() const {
    return {reinterpret_cast<const char*>(this), getDefinition().getCompositionSlots()};
  }
  const AssociationValue& getAssociation(std::string_view name) const;
  const CompositionValue& getComposition(std::string_view name) const;
  /// Changes through these references are not validated.
  AssociationValue& getAssociationRef(std::string_view name);
  CompositionValue& getCompositionRef(std::string_view name);
  void setAssociation(std::string_view name, const AssociationValue& value);
  void setComposition(std::string_view name, const CompositionValue& value);
  void removeAssociation(OID id);
  void removeChild(OID id);
  std::string findCompositionWithObject(OID id) const;
  OidSet getAllAssociations() const;
  OidSet getAllChildren() const;
  OidSet getAssociationAsOidSet(std::string_view name) const;
  OidSet getCompositionAsOidSet(std::string_view name) const;
  ConstObjectVec getAssociationObjects(std::string_view name) const;
  ConstObjectVec getCompositionObjects(std::string_view name) const;
  ConstObjectSet getAssociationAsObjectSet(std::string_view name) const;
  ConstObjectSet getCompositionAsObjectSet(std::string_view name) const;

  // Owner and identity.
  const ObjectModel& getOwner() const;
  const ObjectModel* tryGetOwner() const {
    return reinterpret_cast<const ObjectModel*>(m_OwnerWord & ~kHasViews);
  }
  void setOwner(const ObjectModel* owner) {
    m_OwnerWord = reinterpret_cast<std::uintptr_t>(owner) | (m_OwnerWord & kHasViews);
  }
  OID getOid() const { return m_Oid; }
  void setOid(OID id) { m_Oid = id; }

  // Structural questions, answered by the owner.
  OidSet getUserOids() const;
  ConstObjectSet getUsers() const;
  OID getParentOid() const;
  const Object& getParent() const;
  const Object* tryGetParent() const;
  OID getParentOfTypeOid(std::string_view className) const;
  const Object& getParentOfType(std::string_view className) const;
  const Object* tryGetParentOfType(std::string_view className) const;
  /// The nearest strict ancestor of class T (or derived), seen as T.
  template <class T>
  const T& getParentOfTypeAndCast() const;
  bool hasParent() const;
  bool hasParent(const Object& object) const;
  bool hasParentRecursively(const Object& object) const;
  std::string getParentComposition() const;
  size_t getIndexInParentComposition() const;

  // Comparison.
  bool operator==(const Object& other) const;
  bool operator!=(const Object& other) const;
  bool equalExceptOwner(const Object& other) const;
  bool equalExceptOwnerAndOid(const Object& other) const;

  bool validate(std::string& errorMessage) const;
  void check() const;

 protected:
  void conservativeAssign(const Object& other, bool ignoreOptionallyUndoableProperties);

 private:
  friend class ObjectModel;

  MemberValues<AssociationValue> associationValues() {
    return {reinterpret_cast<char*>(this), getDefinition().getAssociationSlots()};
  }
  MemberValues<CompositionValue> compositionValues() {
    return {reinterpret_cast<char*>(this), getDefinition().getCompositionSlots()};
  }
  /// The values of the members that `base` defines, the definition of this object's class or of
  /// one it derives from: a base class's members lie in the same places in every object below it.
  CompositionValueMap compositionsOf(const ObjectDefinition& base) const {
    return {reinterpret_cast<const char*>(this), base.getCompositionSlots()};
  }
  AssociationValueMap associationsOf(const ObjectDefinition& base) const {
    return {reinterpret_cast<const char*>(this), base.getAssociationSlots()};
  }
  /// The value of `name` with its definition, in one search; an unknown name throws as
  /// getAssociationRef and getCompositionRef do.
  std::pair<AssociationValue*, const AssociationDefinition*> associationMember(
      std::string_view name);
  std::pair<CompositionValue*, const CompositionDefinition*> compositionMember(
      std::string_view name);
  /// Copies the values of the members both classes have.
  void assignCommonMembers(const Object& other);
  bool membersEqual(const Object& other) const;
  bool hasPropertyViews() const { return (m_OwnerWord & kHasViews) != 0; }
  void refreshPropertyView(std::string_view name);
  void refreshPropertyViews();
  /// Makes room in the association and composition values for those of `other`, so that
  /// assigning them allocates nothing.
  void reserveMembersFor(const Object& other);

  /// The owner's address, its lowest bit telling whether this object was read by name: then its
  /// handles are kept apart (PropertyViews.h), made at the first `viewProperty` and never
  /// copied, as they belong to this object.
  static constexpr std::uintptr_t kHasViews = 1;
  mutable std::uintptr_t m_OwnerWord;
  OID m_Oid;
  static const ObjectDefinition* Definition;
};

template <class T>
const T& Object::getParentOfTypeAndCast() const {
  const Object* parent = tryGetParentOfType(T::ClassName);
  if (parent == nullptr)
    throw OMException("Object doesn't have parent of type " + std::string(T::ClassName));
  return AsType<T>(*parent);
}

}  // namespace om

#include "objectmodel/AsIs.h"
