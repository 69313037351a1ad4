// Model objects: member values by name, class information, structural questions that the
// owning model answers, comparison and validation.
#include "objectmodel/Object.h"

#include <unordered_set>

#include "objectmodel/ObjectModel.h"
#include "objectmodel/PropertyViews.h"

namespace om {

const ObjectDefinition* Object::Definition = nullptr;

namespace {

std::string quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

template <class Values>
auto& lookupValue(Values& values, std::string_view name, const char* kind) {
  auto* value = values.find(name);
  if (value == nullptr) throw OMException(std::string(kind) + " " + quoted(name) + " not found");
  return *value;
}

}  // namespace

Object::Object() : m_Owner(nullptr), m_Oid(OidGenerator::instance().getNewOid()) {
  initializeMembers(getDefinition());
}

Object::Object(bool) : m_Owner(nullptr), m_Oid(OidGenerator::instance().getNewOid()) {}

Object::Object(const Object& other)
    : m_Owner(other.m_Owner),
      m_Oid(other.m_Oid),
      m_Associations(other.m_Associations),
      m_Compositions(other.m_Compositions) {}

Object& Object::operator=(const Object& other) {
  if (this == &other) return *this;
  m_Owner = other.m_Owner;
  m_Oid = other.m_Oid;
  tryAssignProperties(other, false);
  m_Associations = other.m_Associations;
  m_Compositions = other.m_Compositions;
  return *this;
}

Object::~Object() = default;

Object* Object::clone() const {
  return new Object(*this);
}

void Object::tryAssignProperties(const Object&, bool) {}

bool Object::propertiesEqual(const Object&) const {
  return true;
}

const ObjectDefinition& Object::getDefinition() const {
  if (Definition == nullptr) Definition = new ObjectDefinition();
  return *Definition;
}

const PropertyValueBase& Object::getProperty(std::string_view name) const {
  throw OMException("Property " + quoted(name) + " not found");
}

void Object::setProperty(std::string_view name, const PropertyValueBase&) {
  throw OMException("Property " + quoted(name) + " not found");
}

const PropertyValueBase& Object::viewProperty(std::string_view name,
                                              const PropertyValueImpl& current) const {
  if (!m_PropertyViews) m_PropertyViews = std::make_unique<PropertyViews>();
  return m_PropertyViews->show(name, current);
}

// Reading by name again is what brings a handle up to date: getProperty knows the member.
void Object::refreshPropertyView(std::string_view name) {
  if (m_PropertyViews->holds(name)) getProperty(name);
}

void Object::refreshPropertyViews() {
  for (std::size_t i = 0; i < m_PropertyViews->size(); ++i) getProperty(m_PropertyViews->name(i));
}

// The properties come first: where room for the other values was made (reserveMembersFor), the
// properties are the one part that can fail.
void Object::conservativeAssign(const Object& other, bool ignoreOptionallyUndoableProperties) {
  if (this == &other) return;
  tryAssignProperties(other, ignoreOptionallyUndoableProperties);
  m_Owner = other.m_Owner;
  m_Oid = other.m_Oid;
  auto assign = [](auto& mine, const auto& theirs) { mine = theirs; };
  forCommonMembers(m_Associations, other.m_Associations, assign);
  forCommonMembers(m_Compositions, other.m_Compositions, assign);
}

void Object::reserveMembersFor(const Object& other) {
  auto reserve = [](auto& mine, const auto& theirs) { mine.reserveFor(theirs); };
  forCommonMembers(m_Associations, other.m_Associations, reserve);
  forCommonMembers(m_Compositions, other.m_Compositions, reserve);
}

// The properties are not set here: each class's constructors start them at their defaults.
void Object::initializeMembers(const ObjectDefinition&) {
  // The object's own definition is the one of the class under construction.
  const ObjectDefinition& definition = getDefinition();
  m_Associations.reserve(definition.getAssociationDefs().size());
  for (const auto& entry : definition.getAssociationDefs()) m_Associations.add(entry.first);
  m_Compositions.reserve(definition.getCompositionDefs().size());
  for (const auto& entry : definition.getCompositionDefs()) m_Compositions.add(entry.first);
}

// --- class information ---

const std::string& Object::getClassName() const {
  return getDefinition().getClassName();
}

const std::string& Object::getClassNameForSerialization() const {
  return getDefinition().getClassNameForSerialization();
}

bool Object::isDerivedFrom(std::string_view className) const {
  return getDefinition().isDerivedFrom(className);
}

const PropertyDefinitionMap& Object::getPropertyDefs() const {
  return getDefinition().getPropertyDefs();
}

const AssociationDefinitionMap& Object::getAssociationDefs() const {
  return getDefinition().getAssociationDefs();
}

const CompositionDefinitionMap& Object::getCompositionDefs() const {
  return getDefinition().getCompositionDefs();
}

bool Object::hasProperty(std::string_view name) const {
  return getDefinition().hasProperty(name);
}

bool Object::hasAssociation(std::string_view name) const {
  return getDefinition().hasAssociation(name);
}

bool Object::hasComposition(std::string_view name) const {
  return getDefinition().hasComposition(name);
}

MemberType Object::getMemberType(std::string_view memberName) const {
  if (hasProperty(memberName)) return memProperty;
  if (hasComposition(memberName)) return memComposition;
  if (hasAssociation(memberName)) return memAssociation;
  return memNone;
}

// --- member values ---

const AssociationValue& Object::getAssociation(std::string_view name) const {
  return lookupValue(m_Associations, name, "Association");
}

const CompositionValue& Object::getComposition(std::string_view name) const {
  return lookupValue(m_Compositions, name, "Composition");
}

AssociationValue& Object::getAssociationRef(std::string_view name) {
  return lookupValue(m_Associations, name, "Association");
}

CompositionValue& Object::getCompositionRef(std::string_view name) {
  return lookupValue(m_Compositions, name, "Composition");
}

void Object::setAssociation(std::string_view name, const AssociationValue& value) {
  AssociationValue& stored = getAssociationRef(name);
  getDefinition().getAssociationDef(name).check(nullptr, value);
  stored = value;
}

void Object::setComposition(std::string_view name, const CompositionValue& value) {
  CompositionValue& stored = getCompositionRef(name);
  getDefinition().getCompositionDef(name).check(nullptr, value);
  stored = value;
}

void Object::removeAssociation(OID id) {
  for (auto& entry : m_Associations) entry.second.erase(id);
}

void Object::removeChild(OID id) {
  for (auto& entry : m_Compositions) entry.second.erase(id);
}

std::string Object::findCompositionWithObject(OID id) const {
  for (const auto& [name, value] : m_Compositions) {
    if (value.contains(id)) return std::string(name);
  }
  return std::string();
}

OidSet Object::getAllAssociations() const {
  OidSet result;
  for (const auto& entry : m_Associations) result.insert(entry.second.begin(), entry.second.end());
  return result;
}

OidSet Object::getAllChildren() const {
  OidSet result;
  for (const auto& entry : m_Compositions) result.insert(entry.second.begin(), entry.second.end());
  return result;
}

OidSet Object::getAssociationAsOidSet(std::string_view name) const {
  const AssociationValue& value = getAssociation(name);
  return OidSet(value.begin(), value.end());
}

OidSet Object::getCompositionAsOidSet(std::string_view name) const {
  const CompositionValue& value = getComposition(name);
  return OidSet(value.begin(), value.end());
}

ConstObjectVec Object::getAssociationObjects(std::string_view name) const {
  ConstObjectVec result;
  for (OID id : getAssociation(name)) result.push_back(&getOwner().find(id));
  return result;
}

ConstObjectVec Object::getCompositionObjects(std::string_view name) const {
  ConstObjectVec result;
  for (OID id : getComposition(name)) result.push_back(&getOwner().find(id));
  return result;
}

ConstObjectSet Object::getAssociationAsObjectSet(std::string_view name) const {
  const ConstObjectVec objects = getAssociationObjects(name);
  return ConstObjectSet(objects.begin(), objects.end());
}

ConstObjectSet Object::getCompositionAsObjectSet(std::string_view name) const {
  const ConstObjectVec objects = getCompositionObjects(name);
  return ConstObjectSet(objects.begin(), objects.end());
}

// --- owner and structure ---

const ObjectModel& Object::getOwner() const {
  if (m_Owner == nullptr) throw OMException("Owner is 0");
  return *m_Owner;
}

OidSet Object::getUserOids() const {
  return getOwner().getUserOids(m_Oid);
}
ConstObjectSet Object::getUsers() const {
  return getOwner().getUsers(m_Oid);
}
OID Object::getParentOid() const {
  return getOwner().getParentOid(m_Oid);
}
const Object& Object::getParent() const {
  return getOwner().getParent(m_Oid);
}
const Object* Object::tryGetParent() const {
  return getOwner().tryGetParent(m_Oid);
}

OID Object::getParentOfTypeOid(std::string_view className) const {
  return getOwner().getParentOfTypeOid(m_Oid, className);
}

const Object& Object::getParentOfType(std::string_view className) const {
  return getOwner().getParentOfType(m_Oid, className);
}

const Object* Object::tryGetParentOfType(std::string_view className) const {
  return getOwner().tryGetParentOfType(m_Oid, className);
}

bool Object::hasParent() const {
  return tryGetParent() != nullptr;
}

bool Object::hasParent(const Object& object) const {
  const Object* parent = tryGetParent();
  return parent != nullptr && parent->getOid() == object.getOid();
}

bool Object::hasParentRecursively(const Object& object) const {
  for (const Object* ancestor = tryGetParent(); ancestor != nullptr;
       ancestor = ancestor->tryGetParent()) {
    if (ancestor->getOid() == object.getOid()) return true;
  }
  return false;
}

std::string Object::getParentComposition() const {
  const std::string name = getParent().findCompositionWithObject(m_Oid);
  if (name.empty()) {
    throw OMException("getParentComposition(): object not present in its own parent??");
  }
  return name;
}

size_t Object::getIndexInParentComposition() const {
  const Object& parent = getParent();
  const std::string name = parent.findCompositionWithObject(m_Oid);
  if (name.empty()) {
    throw OMException("getIndexInParentComposition(): object not present in its own parent??");
  }
  return parent.getComposition(name).indexOf(m_Oid);
}

// --- comparison and validation ---

bool Object::membersEqual(const Object& other) const {
  return getClassName() == other.getClassName() && propertiesEqual(other) &&
         m_Associations == other.m_Associations && m_Compositions == other.m_Compositions;
}

bool Object::operator==(const Object& other) const {
  return m_Owner == other.m_Owner && equalExceptOwner(other);
}

bool Object::operator!=(const Object& other) const {
  return !(*this == other);
}

bool Object::equalExceptOwner(const Object& other) const {
  return m_Oid == other.m_Oid && membersEqual(other);
}

bool Object::equalExceptOwnerAndOid(const Object& other) const {
  return membersEqual(other);
}

bool Object::validate(std::string& errorMessage) const {
  if (m_Oid == NULL_OID) {
    errorMessage = "Object has NULL_OID as OID";
    return false;
  }
  for (const auto& [name, def] : getDefinition().getAssociationDefs()) {
    if (!def.validate(m_Owner, getAssociation(name), errorMessage)) return false;
  }
  for (const auto& [name, def] : getDefinition().getCompositionDefs()) {
    if (!def.validate(m_Owner, getComposition(name), errorMessage)) return false;
  }
  return true;
}

void Object::check() const {
  std::string errorMessage;
  if (!validate(errorMessage)) throw OMException(errorMessage);
}

}  // namespace om

namespace om {

// Iterative so that a deep composition tree cannot exhaust the native stack; the order and
// the levels are those of the recursive walk. An object met twice (only unchecked in-place
// edits can make one) is visited once, so a malformed structure cannot make the walk loop.
void Object::accept(ObjectVisitor& anObjectVisitor) const {
  struct Frame {
    const Object* object;
    OidVec children;
    size_t next;
  };
  std::vector<Frame> stack;
  std::unordered_set<OID> seen;
  auto enter = [&](const Object& object) {
    if (!seen.insert(object.getOid()).second) return;
    anObjectVisitor.visit(object);
    anObjectVisitor.increaseLevel();
    const OidSet children = object.getAllChildren();
    stack.push_back(Frame{&object, OidVec(children.begin(), children.end()), 0});
  };
  enter(*this);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.children.size()) {
      anObjectVisitor.decreaseLevel();
      stack.pop_back();
      continue;
    }
    const OID childId = top.children[top.next++];
    // A child that the model does not hold is skipped.
    const Object* child = top.object->getOwner().tryFind(childId);
    if (child != nullptr) enter(*child);
  }
}

}  // namespace om
