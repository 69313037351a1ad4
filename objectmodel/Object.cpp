// Model objects: member values by name, class information, structural questions that the
// owning model answers, comparison and validation.
#include "objectmodel/Object.h"

#include <unordered_set>

#include "objectmodel/ObjectModel.h"
#include "objectmodel/PropertyViews.h"
#include "objectmodel/SizedBlocks.h"

namespace om {

// Implements what model objects have in common, driven by the class definition that the virtual
// getDefinition returns. Its slots say where each association and composition value lies in the
// object, and lookup, copying, comparison and validation all walk those slots. Questions about
// parents and users go to the owning model, so they throw while no owner is set. Properties belong
// to the subclasses; here only the handles given out for reading them by name are kept current,
// with a flag in the owner word telling whether there are any.
const ObjectDefinition* Object::Definition = nullptr;

namespace {

std::string quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

[[noreturn]] void memberNotFound(const char* kind, std::string_view name) {
  throw OMException(std::string(kind) + " " + quoted(name) + " not found");
}

// Returns a reference into the object itself, not a copy. memberNotFound never returns, so the
// dereference is reached only with a value found.
template <class Values>
auto& lookupValue(const Values& values, std::string_view name, const char* kind) {
  auto* value = values.find(name);
  if (value == nullptr) memberNotFound(kind, name);
  return *value;
}

template <class Values>
auto lookupMember(const Values& values, std::string_view name, const char* kind) {
  const auto found = values.findMember(name);
  if (found.first == nullptr) memberNotFound(kind, name);
  return found;
}

}  // namespace

// Each construction uses up an identity from the process-wide counter, even for a short-lived
// object. Copying takes the source's identity instead.
Object::Object() : m_OwnerWord(0), m_Oid(OidGenerator::instance().getNewOid()) {}

Object::Object(bool) : m_OwnerWord(0), m_Oid(OidGenerator::instance().getNewOid()) {}

// The subclasses copy their own member values; the handles read by name stay with `other`.
Object::Object(const Object& other) : m_OwnerWord(0), m_Oid(other.m_Oid) {
  // tryGetOwner strips the flag bit, so the copy starts without handles of its own and its
  // destructor will not try to drop any.
  setOwner(other.tryGetOwner());
}

Object& Object::operator=(const Object& other) {
  if (this == &other) return *this;
  // setOwner keeps this object's own flag bit: handles already given out stay attached to this
  // object through the assignment.
  setOwner(other.tryGetOwner());
  m_Oid = other.m_Oid;
  tryAssignProperties(other, false);
  assignCommonMembers(other);
  return *this;
}

Object::~Object() {
  // The owner's address leaves its lowest bit to the flag.
  static_assert(alignof(ObjectModel) > kHasViews);
  // The handles are kept outside the object under its address, so they must go with it, before the
  // address can serve another object.
  if (hasPropertyViews()) propertyviews::drop(this);
}

void* Object::operator new(std::size_t size) {
  return blocks::take(size);
}

// As the destructor is virtual, deleting through an Object pointer passes the size of the actual
// class, so the block goes back under the size it was taken with.
void Object::operator delete(void* object, std::size_t size) noexcept {
  blocks::give(object, size);
}

Object* Object::clone() const {
  return new Object(*this);
}

// The base class has no properties to copy. A subclass with properties overrides this together
// with propertiesEqual, or assignment and comparison pass over them.
void Object::tryAssignProperties(const Object&, bool) {}

bool Object::propertiesEqual(const Object&) const {
  return true;
}

const ObjectDefinition& Object::getDefinition() const {
  // Made on the first call and then shared by all objects that do not override getDefinition.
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
  PropertyViews& views = propertyviews::of(this);
  // Set only once the handles exist. From here on writers refresh them and the destructor drops
  // them; the flag is mutable because reading a property is const.
  m_OwnerWord |= kHasViews;
  return views.show(name, current);
}

// Reading by name again is what brings a handle up to date: getProperty knows the member.
void Object::refreshPropertyView(std::string_view name) {
  // A name never read has no handle, and the test keeps a write from making one.
  if (propertyviews::existing(this).holds(name)) getProperty(name);
}

void Object::refreshPropertyViews() {
  const PropertyViews& views = propertyviews::existing(this);
  // Goes by index because getProperty comes back through viewProperty into these same views while
  // the loop runs.
  for (std::size_t i = 0; i < views.size(); ++i) getProperty(views.name(i));
}

// The properties come first: where room for the other values was made (reserveMembersFor), the
// properties are the one part that can fail.
void Object::conservativeAssign(const Object& other, bool ignoreOptionallyUndoableProperties) {
  if (this == &other) return;
  // If this throws, the owner, identity and member values are still the old ones.
  tryAssignProperties(other, ignoreOptionallyUndoableProperties);
  setOwner(other.tryGetOwner());
  m_Oid = other.m_Oid;
  assignCommonMembers(other);
}

// Objects of one class, the common case, share every slot.
void Object::assignCommonMembers(const Object& other) {
  // Members are paired by name, and those that only one class has are left alone: with members a
  // and c here and b and c in the other object, only c is copied.
  auto assign = [](auto& mine, const auto& theirs) { mine = theirs; };
  forCommonMembers(associationValues(), other.getAssociations(), assign);
  forCommonMembers(compositionValues(), other.getCompositions(), assign);
}

// Pairs the members just as assignCommonMembers does, so room is made for exactly the values that
// a later assignment from the same object will copy.
void Object::reserveMembersFor(const Object& other) {
  auto reserve = [](auto& mine, const auto& theirs) { mine.reserveFor(theirs); };
  forCommonMembers(associationValues(), other.getAssociations(), reserve);
  forCommonMembers(compositionValues(), other.getCompositions(), reserve);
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

// A name defined in more than one way is reported as a property first, then as a composition, then
// as an association.
MemberType Object::getMemberType(std::string_view memberName) const {
  if (hasProperty(memberName)) return memProperty;
  if (hasComposition(memberName)) return memComposition;
  if (hasAssociation(memberName)) return memAssociation;
  return memNone;
}

// --- member values ---

const AssociationValue& Object::getAssociation(std::string_view name) const {
  return lookupValue(getAssociations(), name, "Association");
}

const CompositionValue& Object::getComposition(std::string_view name) const {
  return lookupValue(getCompositions(), name, "Composition");
}

AssociationValue& Object::getAssociationRef(std::string_view name) {
  return lookupValue(associationValues(), name, "Association");
}

CompositionValue& Object::getCompositionRef(std::string_view name) {
  return lookupValue(compositionValues(), name, "Composition");
}

std::pair<AssociationValue*, const AssociationDefinition*> Object::associationMember(
    std::string_view name) {
  return lookupMember(associationValues(), name, "Association");
}

std::pair<CompositionValue*, const CompositionDefinition*> Object::compositionMember(
    std::string_view name) {
  return lookupMember(compositionValues(), name, "Composition");
}

void Object::setAssociation(std::string_view name, const AssociationValue& value) {
  const auto [stored, definition] = associationMember(name);
  // Checked before the copy, so a value that makes the check throw leaves the stored one
  // unchanged. The check gets a null model even when the object has an owner; validate is what
  // passes the owner.
  definition->check(nullptr, value);
  *stored = value;
}

void Object::setComposition(std::string_view name, const CompositionValue& value) {
  const auto [stored, definition] = compositionMember(name);
  definition->check(nullptr, value);
  *stored = value;
}

void Object::removeAssociation(OID id) {
  // The entry is const but its second is a reference to the value in the object, so erase changes
  // the object itself. Every association is visited, as the same id may be in several.
  for (const auto& entry : associationValues()) entry.second.erase(id);
}

void Object::removeChild(OID id) {
  for (const auto& entry : compositionValues()) entry.second.erase(id);
}

// Returns the first match in name order. An empty string means that no composition holds the id,
// and the parent lookups below rely on that.
std::string Object::findCompositionWithObject(OID id) const {
  for (const auto& [name, value] : getCompositions()) {
    if (value.contains(id)) return std::string(name);
  }
  return std::string();
}

// The set merges the targets of all associations in ascending order, so an id linked through two
// of them appears once.
OidSet Object::getAllAssociations() const {
  OidSet result;
  for (const auto& entry : getAssociations()) {
    result.insert(entry.second.begin(), entry.second.end());
  }
  return result;
}

OidSet Object::getAllChildren() const {
  OidSet result;
  for (const auto& entry : getCompositions()) {
    result.insert(entry.second.begin(), entry.second.end());
  }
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
  // Keeps the order of the stored ids. The owner is asked for only per entry, so an object without
  // an owner still gets an empty result when it has no links.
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
  // The set is ordered by address, so the order of the links is lost and iteration order may
  // differ between runs.
  return ConstObjectSet(objects.begin(), objects.end());
}

ConstObjectSet Object::getCompositionAsObjectSet(std::string_view name) const {
  const ConstObjectVec objects = getCompositionObjects(name);
  return ConstObjectSet(objects.begin(), objects.end());
}

// --- owner and structure ---

const ObjectModel& Object::getOwner() const {
  const ObjectModel* owner = tryGetOwner();
  if (owner == nullptr) throw OMException("Owner is 0");
  return *owner;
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
  // Identities are compared, not addresses, so a copy of the parent with the same identity counts
  // as the parent too.
  return parent != nullptr && parent->getOid() == object.getOid();
}

bool Object::hasParentRecursively(const Object& object) const {
  // Starts at the parent, so an object is not its own ancestor unless the structure is circular,
  // and ends at the first object without a parent.
  for (const Object* ancestor = tryGetParent(); ancestor != nullptr;
       ancestor = ancestor->tryGetParent()) {
    if (ancestor->getOid() == object.getOid()) return true;
  }
  return false;
}

std::string Object::getParentComposition() const {
  // The parent stores its children by composition, so the name is found by searching the parent's
  // values for this identity.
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
  // The position counts within that one composition, not among all children of the parent.
  return parent.getComposition(name).indexOf(m_Oid);
}

// --- comparison and validation ---

bool Object::membersEqual(const Object& other) const {
  // The class names come first, so propertiesEqual is called here only for an object of the same
  // class name. The member values are then compared by name and value in slot order.
  return getClassName() == other.getClassName() && propertiesEqual(other) &&
         getAssociations() == other.getAssociations() &&
         getCompositions() == other.getCompositions();
}

bool Object::operator==(const Object& other) const {
  // Owners are compared by address: equal objects held by two different models are not equal here,
  // but are under equalExceptOwner.
  return tryGetOwner() == other.tryGetOwner() && equalExceptOwner(other);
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

// Stops at the first failure, so errorMessage describes one problem at most. Property values are
// not looked at.
bool Object::validate(std::string& errorMessage) const {
  if (m_Oid == NULL_OID) {
    errorMessage = "Object has NULL_OID as OID";
    return false;
  }
  // Slot offsets count from the om::Object part, which is where this points. Walking the slots
  // directly gives each value along with the definition that validates it.
  const char* self = reinterpret_cast<const char*>(this);
  for (const auto& slot : getDefinition().getAssociationSlots()) {
    const AssociationValue& value = AssociationValueMap::valueAt(self, slot);
    if (!slot.definition->validate(tryGetOwner(), value, errorMessage)) return false;
  }
  for (const auto& slot : getDefinition().getCompositionSlots()) {
    const CompositionValue& value = CompositionValueMap::valueAt(self, slot);
    if (!slot.definition->validate(tryGetOwner(), value, errorMessage)) return false;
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
  // One object being walked, with its child ids in ascending order and the index of the next one
  // to enter.
  struct Frame {
    const Object* object;
    OidVec children;
    size_t next;
  };
  std::vector<Frame> stack;
  std::unordered_set<OID> seen;
  auto enter = [&](const Object& object) {
    // Leaves before the level is raised and before a frame is pushed, so each raise is matched by
    // the one decrease made when its frame is popped.
    if (!seen.insert(object.getOid()).second) return;
    anObjectVisitor.visit(object);
    anObjectVisitor.increaseLevel();
    const OidSet children = object.getAllChildren();
    stack.push_back(Frame{&object, OidVec(children.begin(), children.end()), 0});
  };
  // For an object 1 with children 3 and 5, where 3 has child 7, the visits go 1, 3, 7, 5, at
  // levels 0, 1, 2, 1 counted from the start.
  enter(*this);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.children.size()) {
      anObjectVisitor.decreaseLevel();
      stack.pop_back();
      continue;
    }
    // The index moves on before enter is called, because enter may reallocate the stack and leave
    // top dangling; top must not be used after that call.
    const OID childId = top.children[top.next++];
    // A child that the model does not hold is skipped.
    const Object* child = top.object->getOwner().tryFind(childId);
    if (child != nullptr) enter(*child);
  }
}

}  // namespace om
