// The object model's store, its indexes and its queries.
#include "objectmodel/ObjectModel.h"

#include <cassert>
#include <unordered_set>

namespace om {

namespace {

std::string notFound(const char* beginning, OID id) {
  return beginning + Oid2String(id) + " not found";
}

}  // namespace

ObjectModel::ObjectModel(FactoryBase& factory) : m_Factory(factory) {}

ObjectModel::~ObjectModel() {
  clear();
}

// The model goes whole: its objects are freed without taking each out of the index first.
void ObjectModel::clear() {
  // Between this pass and the clearing of the index the entries point at freed objects, so nothing
  // may look up an identity in between.
  m_Index.forEach([](OID, const ObjectEntry& entry) { delete entry.object; });
  m_Index.clear();
  m_ObjectCount = 0;
}

namespace {

/// Whether the identity has an entry in the user index: every object has one, and every
/// identity ever named by an association.
bool listed(const ObjectEntry& entry) {
  // An identity can be listed without having an object, which is why the user queries test this
  // and not the object pointer.
  return entry.object != nullptr || entry.users.listed();
}

OidSet usersOf(const ObjectEntry& entry) {
  return entry.users.asOidSet();
}

bool sameEntry(const ObjectEntry& one, const ObjectEntry& two) {
  // Settles that both entries have an object or neither has, so the last line may dereference
  // two.object after testing only one.object.
  if ((one.object == nullptr) != (two.object == nullptr) || listed(one) != listed(two)) {
    return false;
  }
  if (one.parent != two.parent || usersOf(one) != usersOf(two)) return false;
  return one.object == nullptr || two.object->equalExceptOwner(*one.object);
}

}  // namespace

bool ObjectModel::equalUpToId(const ObjectModel& other) const {
  // A cheap way out before the indexes are walked; equal counts alone prove nothing about the
  // entries.
  if (m_ObjectCount != other.m_ObjectCount) return false;
  bool equal = true;
  // Each way round, so that neither holds an entry the other lacks.
  auto covers = [&equal](const ObjectModel& one, const ObjectModel& two) {
    one.m_Index.forEach([&](OID id, const ObjectEntry& entry) {
      // The pass has no early exit: after the first difference the remaining entries are still
      // looked up, but the flag stays false and no more objects are compared.
      const std::optional<ObjectEntry> counterpart = two.m_Index.find(id);
      if (equal) equal = counterpart && sameEntry(entry, *counterpart);
    });
  };
  covers(*this, other);
  covers(other, *this);
  return equal;
}

void ObjectModel::throwNotFound(const char* beginning, OID id) {
  throw OMException(notFound(beginning, id));
}

Object& ObjectModel::findRef(OID id) {
  Object* object = findHeld(id);
  if (object == nullptr) throwNotFound("findRef: Object with id ", id);
  return *object;
}

Object* ObjectModel::findHeld(OID id) const noexcept {
  return m_Index.findObject(id);
}

// A root and an unknown identity give the same NULL_OID here; a caller that must tell them apart
// has to check that the object is held, as getParentOid does.
OID ObjectModel::heldParentOid(OID id) const noexcept {
  const std::optional<ObjectEntry> entry = m_Index.find(id);
  return entry ? entry->parent : NULL_OID;
}

OID ObjectModel::oidOf(const Object* object) {
  if (object == nullptr) throw OMException("Object is NULL");
  return object->getOid();
}

// --- parents ---

OID ObjectModel::getParentOid(OID id) const {
  // Without this test an unknown identity would pass for a root, because heldParentOid answers
  // NULL_OID for both.
  if (findHeld(id) == nullptr) throw OMException(notFound("getParentOid: Object with id ", id));
  return heldParentOid(id);
}

const Object& ObjectModel::getParent(OID id) const {
  return find(getParentOid(id));
}

// A root gives null here, where getParent throws from find; an identity the model does not hold
// throws in both, from getParentOid.
const Object* ObjectModel::tryGetParent(OID id) const {
  return tryFind(getParentOid(id));
}

// The search starts at the parent, so the object itself never counts, even when it is of the
// class. If 7 lies in 4 and 4 in 1, and only 1 fits, the first turn rejects 4 and the second
// returns 1.
OID ObjectModel::getParentOfTypeOid(OID id, std::string_view className) const {
  // An unknown identity throws here, so a NULL_OID result means that no ancestor fits.
  OID current = find(id).getOid();
  for (;;) {
    const OID parentId = getParentOid(current);
    const Object* parent = tryFind(parentId);
    // The climb ends here after the root, whose NULL_OID parent yields no object.
    if (parent == nullptr) return NULL_OID;
    if (parent->getDefinition().isDerivedFrom(className)) return parentId;
    current = parentId;
  }
}

const Object& ObjectModel::getParentOfType(OID id, std::string_view className) const {
  return find(getParentOfTypeOid(id, className));
}

// Null when no ancestor fits, where getParentOfType passes the same NULL_OID to find and throws.
const Object* ObjectModel::tryGetParentOfType(OID id, std::string_view className) const {
  return tryFind(getParentOfTypeOid(id, className));
}

// --- users ---

OidSet ObjectModel::getUserOids(OID id) const {
  const std::optional<ObjectEntry> entry = m_Index.find(id);
  // An identity that associations name but that has no object still passes and gets its users;
  // only an unlisted one throws.
  if (!entry || !listed(*entry)) {
    throw OMException(notFound("getUserOids: Object with id ", id));
  }
  return usersOf(*entry);
}

ConstObjectSet ObjectModel::getUsers(OID id) const {
  const std::optional<ObjectEntry> entry = m_Index.find(id);
  if (!entry || !listed(*entry)) {
    throw OMException(notFound("getUsers: Object with id ", id));
  }
  ConstObjectSet users;
  // Each user is resolved through find, so a single user without an object makes the whole query
  // throw, while getUserOids returns the bare identities.
  entry->users.forEach([&](OID user) { users.insert(&find(user)); });
  return users;
}

// --- trees ---

// Iterative pre-order walk: compositions in name order, children in list order. An
// identity met twice (possible only after unchecked in-place edits) is visited once, so
// a malformed structure cannot make the walk loop or report an object twice.
template <class Lookup, class Visit>
void ObjectModel::walkTree(OID id, Lookup lookup, Visit visit) {
  // A paused visit: the object, the composition being read and the index of the next child in it.
  // If 1 holds a: 2, 3 and b: 4, and 2 holds 5, the frame of 1 waits at index 1 while 5 is
  // visited, and the order is 1, 2, 5, 3, 4.
  struct Frame {
    const Object* object;
    CompositionValueMap::const_iterator composition;
    size_t next;
  };
  std::unordered_set<OID> seen;
  std::vector<Frame> stack;
  auto enter = [&](OID oid) {
    // Marked before the lookup, so a repeated identity is neither looked up nor pushed again.
    if (!seen.insert(oid).second) return;
    // Takes its constness from the lookup, which lets one walk serve both getTreeVec and
    // collectObjectRefsRecursive. An identity without an object makes the lookup throw and ends
    // the walk.
    auto& object = lookup(oid);
    visit(object);
    stack.push_back(Frame{&object, object.getCompositions().begin(), 0});
  };
  enter(id);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const auto end = top.object->getCompositions().end();
    // A loop and not a single test, because several empty compositions may follow each other; each
    // has size 0, equal to the index just reset.
    while (top.composition != end && top.next == top.composition->second.size()) {
      ++top.composition;
      top.next = 0;
    }
    if (top.composition == end) {
      stack.pop_back();
      continue;
    }
    // The child is copied out and the index advanced before enter runs: its push may reallocate
    // the stack and leave top dangling.
    const OID child = top.composition->second.at(top.next++);
    enter(child);
  }
}

ConstObjectVec ObjectModel::getTreeVec(OID id) const {
  ConstObjectVec result;
  walkTree(
      id, [this](OID oid) -> const Object& { return find(oid); },
      [&result](const Object& object) { result.push_back(&object); });
  return result;
}

OidSet ObjectModel::getTreeOids(OID id) const {
  OidSet result;
  for (const Object* object : getTreeVec(id)) result.insert(object->getOid());
  return result;
}

ConstObjectSet ObjectModel::getTreeSet(OID id) const {
  const ConstObjectVec tree = getTreeVec(id);
  return ConstObjectSet(tree.begin(), tree.end());
}

// Resolves through findRef to hand out modifiable objects, so unlike the tree queries it is not
// const.
ObjectVec ObjectModel::collectObjectRefsRecursive(OID id) {
  ObjectVec result;
  walkTree(
      id, [this](OID oid) -> Object& { return findRef(oid); },
      [&result](Object& object) { result.push_back(&object); });
  return result;
}

// --- roots ---

// A root is an object without a parent; roots are asked for rarely, so none is listed apart.
OidSet ObjectModel::getRootOids() const {
  OidSet result;
  m_Index.forEach([&result](OID id, const ObjectEntry& entry) {
    // The object test keeps out identities that are merely named by associations; they have no
    // object and must not pass for roots.
    if (entry.object != nullptr && entry.parent == NULL_OID) result.insert(id);
  });
  return result;
}

ConstObjectVec ObjectModel::getRootObjectsVec() const {
  // The vector takes the set's iteration order, which says nothing about the order in which the
  // roots were added.
  const ConstObjectSet roots = getRootObjectsSet();
  return ConstObjectVec(roots.begin(), roots.end());
}

ConstObjectSet ObjectModel::getRootObjectsSet() const {
  ConstObjectSet result;
  m_Index.forEach([&result](OID, const ObjectEntry& entry) {
    if (entry.object != nullptr && entry.parent == NULL_OID) result.insert(entry.object);
  });
  return result;
}

// --- the reference and pointer forms of the queries ---

#define OM_OBJECT_OVERLOADS(Result, name)                \
  Result ObjectModel::name(const Object& object) const { \
    return name(object.getOid());                        \
  }                                                      \
  Result ObjectModel::name(const Object* object) const { \
    return name(oidOf(object));                          \
  }

#define OM_OBJECT_OVERLOADS_CLASS(Result, name)                                      \
  Result ObjectModel::name(const Object& object, std::string_view className) const { \
    return name(object.getOid(), className);                                         \
  }                                                                                  \
  Result ObjectModel::name(const Object* object, std::string_view className) const { \
    return name(oidOf(object), className);                                           \
  }

// The argument supplies only its identity, so an edited copy gets the answer for the stored object
// of that identity, not for its own edits. A null pointer throws in oidOf, in the try forms as
// well.
OM_OBJECT_OVERLOADS(OID, getParentOid)
OM_OBJECT_OVERLOADS(const Object&, getParent)
OM_OBJECT_OVERLOADS(const Object*, tryGetParent)
OM_OBJECT_OVERLOADS_CLASS(OID, getParentOfTypeOid)
OM_OBJECT_OVERLOADS_CLASS(const Object&, getParentOfType)
OM_OBJECT_OVERLOADS_CLASS(const Object*, tryGetParentOfType)
OM_OBJECT_OVERLOADS(OidSet, getUserOids)
OM_OBJECT_OVERLOADS(ConstObjectSet, getUsers)
OM_OBJECT_OVERLOADS(ConstObjectVec, getTreeVec)
OM_OBJECT_OVERLOADS(OidSet, getTreeOids)
OM_OBJECT_OVERLOADS(ConstObjectSet, getTreeSet)

#undef OM_OBJECT_OVERLOADS
#undef OM_OBJECT_OVERLOADS_CLASS

}  // namespace om
