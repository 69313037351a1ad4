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

void ObjectModel::clear() {
  for (auto& entry : m_Objects) delete entry.second;
  m_Objects.clear();
  m_ParentMap.clear();
  m_UserMap.clear();
  m_RootObjects.clear();
}

bool ObjectModel::equalUpToId(const ObjectModel& other) const {
  if (m_Objects.size() != other.m_Objects.size()) return false;
  for (const auto& entry : m_Objects) {
    if (other.m_Objects.count(entry.first) == 0) return false;
  }
  for (const auto& [id, object] : m_Objects) {
    if (!other.m_Objects.at(id)->equalExceptOwner(*object)) return false;
  }
  return m_ParentMap == other.m_ParentMap && m_UserMap == other.m_UserMap &&
         getRootOids() == other.getRootOids();
}

const Object* ObjectModel::tryFind(OID id) const {
  auto it = m_Objects.find(id);
  return it == m_Objects.end() ? nullptr : it->second;
}

const Object& ObjectModel::find(OID id) const {
  const Object* object = tryFind(id);
  if (object == nullptr) throw OMException(notFound("find: Object with id ", id));
  return *object;
}

Object& ObjectModel::findRef(OID id) {
  auto it = m_Objects.find(id);
  if (it == m_Objects.end()) throw OMException(notFound("findRef: Object with id ", id));
  return *it->second;
}

Object* ObjectModel::findHeld(OID id) noexcept {
  auto it = m_Objects.find(id);
  return it == m_Objects.end() ? nullptr : it->second;
}

OID ObjectModel::heldParentOid(OID id) const noexcept {
  auto it = m_ParentMap.find(id);
  assert(it != m_ParentMap.end() && "every object of the model has a parent entry");
  return it->second;
}

OID ObjectModel::oidOf(const Object* object) {
  if (object == nullptr) throw OMException("Object is NULL");
  return object->getOid();
}

// --- parents ---

OID ObjectModel::getParentOid(OID id) const {
  auto it = m_ParentMap.find(id);
  if (it == m_ParentMap.end()) throw OMException(notFound("getParentOid: Object with id ", id));
  return it->second;
}

const Object& ObjectModel::getParent(OID id) const {
  return find(getParentOid(id));
}

const Object* ObjectModel::tryGetParent(OID id) const {
  return tryFind(getParentOid(id));
}

OID ObjectModel::getParentOfTypeOid(OID id, std::string_view className) const {
  OID current = find(id).getOid();
  for (;;) {
    const OID parentId = getParentOid(current);
    const Object* parent = tryFind(parentId);
    if (parent == nullptr) return NULL_OID;
    if (parent->getDefinition().isDerivedFrom(className)) return parentId;
    current = parentId;
  }
}

const Object& ObjectModel::getParentOfType(OID id, std::string_view className) const {
  return find(getParentOfTypeOid(id, className));
}

const Object* ObjectModel::tryGetParentOfType(OID id, std::string_view className) const {
  return tryFind(getParentOfTypeOid(id, className));
}

// --- users ---

OidSet ObjectModel::getUserOids(OID id) const {
  auto it = m_UserMap.find(id);
  if (it == m_UserMap.end()) throw OMException(notFound("getUserOids: Object with id ", id));
  return it->second;
}

ConstObjectSet ObjectModel::getUsers(OID id) const {
  auto it = m_UserMap.find(id);
  if (it == m_UserMap.end()) throw OMException(notFound("getUsers: Object with id ", id));
  ConstObjectSet users;
  for (OID user : it->second) users.insert(&find(user));
  return users;
}

// --- trees ---

// Iterative pre-order walk: compositions in name order, children in list order. An
// identity met twice (possible only after unchecked in-place edits) is visited once, so
// a malformed structure cannot make the walk loop or report an object twice.
template <class Lookup, class Visit>
void ObjectModel::walkTree(OID id, Lookup lookup, Visit visit) {
  struct Frame {
    const Object* object;
    CompositionValueMap::const_iterator composition;
    size_t next;
  };
  std::unordered_set<OID> seen;
  std::vector<Frame> stack;
  auto enter = [&](OID oid) {
    if (!seen.insert(oid).second) return;
    auto& object = lookup(oid);
    visit(object);
    stack.push_back(Frame{&object, object.getCompositions().begin(), 0});
  };
  enter(id);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const auto end = top.object->getCompositions().end();
    while (top.composition != end && top.next == top.composition->second.size()) {
      ++top.composition;
      top.next = 0;
    }
    if (top.composition == end) {
      stack.pop_back();
      continue;
    }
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

ObjectVec ObjectModel::collectObjectRefsRecursive(OID id) {
  ObjectVec result;
  walkTree(
      id, [this](OID oid) -> Object& { return findRef(oid); },
      [&result](Object& object) { result.push_back(&object); });
  return result;
}

// --- roots ---

OidSet ObjectModel::getRootOids() const {
  OidSet result;
  for (const Object* root : m_RootObjects) result.insert(root->getOid());
  return result;
}

ConstObjectVec ObjectModel::getRootObjectsVec() const {
  return ConstObjectVec(m_RootObjects.begin(), m_RootObjects.end());
}

ConstObjectSet ObjectModel::getRootObjectsSet() const {
  return ConstObjectSet(m_RootObjects.begin(), m_RootObjects.end());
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
