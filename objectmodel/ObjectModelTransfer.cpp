// Bulk addition of ownerless object trees and transfer of subtrees between models. Every
// test is made before the first change, so a refused call leaves both models as they were; and
// every index entry and user-list room is made before the first change too, so that running out of
// memory does not leave some objects added and others not.
#include <cassert>
#include <map>
#include <unordered_set>

#include "objectmodel/ObjectModel.h"

namespace om {

namespace {

const char* const kCycleMessage =
    "Child has multiple parents or there is a cyclic parent-child relation";

}  // namespace

void createIndex(const ObjectVec& vec, Oid2ObjectMap& index) {
  for (Object* object : vec) index.emplace(object->getOid(), object);
}

void createChild2ParentMap(const ObjectVec& vec, OidMap& child2parent) {
  for (const Object* object : vec) {
    for (OID child : object->getAllChildren()) child2parent.emplace(child, object->getOid());
  }
}

void createRootObjectsSet(const ObjectVec& vec, const OidMap& child2parent, OidSet& roots) {
  for (const Object* object : vec) {
    if (child2parent.count(object->getOid()) == 0) roots.insert(object->getOid());
  }
}

void ObjectModel::addObjects(const ObjectVec& vec) {
  Oid2ObjectMap index;
  OidSet roots;
  examineAddition(vec, nullptr, index, roots);
  UserRoom room = prepareAdmission(index);
  admit(index, room);
}

// The other model gives the tree up only once this one holds everything it needs to take it.
void ObjectModel::takeFrom(ObjectModel& objectModel, OID root) {
  const ObjectVec tree = collectRemovable(objectModel, root);
  Oid2ObjectMap index;
  OidSet roots;
  examineAddition(tree, &objectModel, index, roots);
  UserRoom room = prepareAdmission(index);
  objectModel.removeObjectsImpl(tree);
  admit(index, room);
}

void ObjectModel::removeObjects(OID root, ObjectVec& objects) {
  objects.clear();
  ObjectVec tree = collectRemovable(*this, root);
  removeObjectsImpl(tree);
  objects.swap(tree);
}

// The root and its subtree in pre-order, without changing anything. A non-root is refused:
// its parent would keep a child identity that no longer names an object.
ObjectVec ObjectModel::collectRemovable(ObjectModel& source, OID root) const {
  source.findRef(root);
  if (source.getParentOid(root) != NULL_OID) {
    throw OMException("removeObjects(): object " + Oid2String(root) +
                      " is not a root; only a whole tree can leave its model");
  }
  return source.collectObjectRefsRecursive(root);
}

void ObjectModel::removeObjectsImpl(const ObjectVec& objects) noexcept {
  for (Object* object : objects) {
    const OID oid = object->getOid();
    object->setOwner(nullptr);
    dropEntry(oid);
    // The objects that stay no longer count the departed ones among their users.
    forgetAsUser(*object);
  }
}

void ObjectModel::examineAddition(const ObjectVec& vec, const ObjectModel* allowedOwner,
                                  Oid2ObjectMap& index, OidSet& roots) const {
  for (const Object* object : vec) {
    if (object == nullptr) throw OMException("Object is NULL");
  }
  createIndex(vec, index);
  OidMap child2parent;
  createChild2ParentMap(vec, child2parent);
  createRootObjectsSet(vec, child2parent, roots);

  OidSet seenIds;
  OidSet seenChildren;
  for (const Object* element : vec) {
    examineElement(*element, seenIds, seenChildren, index, allowedOwner);
    seenIds.insert(element->getOid());
  }

  // Elements on a closed cycle of child links are reachable from no root.
  std::unordered_set<OID> reached;
  OidVec pending(roots.begin(), roots.end());
  while (!pending.empty()) {
    const OID id = pending.back();
    pending.pop_back();
    if (!reached.insert(id).second) continue;
    for (OID child : index.at(id)->getAllChildren()) pending.push_back(child);
  }
  if (reached.size() != index.size()) throw OMException(kCycleMessage);
}

void ObjectModel::examineElement(const Object& element, const OidSet& seenIds, OidSet& seenChildren,
                                 const Oid2ObjectMap& index,
                                 const ObjectModel* allowedOwner) const {
  const OID id = element.getOid();
  if (id == NULL_OID) throw OMException("Added object cannot have NULL OID");
  if (findHeld(id) != nullptr) {
    throw OMException("Trying to add object with OID that already exists in the object model");
  }
  if (seenIds.count(id) != 0) {
    throw OMException("Trying to add object with OID that is not unique in the added vector");
  }
  const ObjectModel* owner = element.tryGetOwner();
  if (owner != nullptr && owner != allowedOwner) {
    throw OMException("Object still belongs to another object model");
  }
  if (!m_Factory.canCreate(element.getDefinition().getClassName())) {
    throw OMException("Object is of a class unknown to the objectmodel factory");
  }
  for (OID child : element.getAllChildren()) {
    if (!seenChildren.insert(child).second) throw OMException(kCycleMessage);
    if (index.count(child) == 0) throw OMException("Undefined child reference within added ");
  }
  for (OID target : element.getAllAssociations()) {
    if (index.count(target) == 0 && findHeld(target) == nullptr) {
      throw OMException("Undefined associate reference " + Oid2String(target) +
                        " adding object of class " + element.getClassName());
    }
  }
}

// Every entry the objects need, and the room for them as users, made before the first joins.
UserRoom ObjectModel::prepareAdmission(const Oid2ObjectMap& index) {
  struct Users {
    std::size_t count = 0;
    bool wide = false;
  };
  std::map<OID, Users> usersPerTarget;
  for (const auto& [id, object] : index) {
    m_Index.prepare(id);
    for (const auto& [name, value] : object->getAssociations()) {
      for (OID target : value) {
        Users& users = usersPerTarget[target];
        ++users.count;
        users.wide = users.wide || !UserList::fitsInline(id);
      }
    }
  }
  UserRoom room;
  for (const auto& [target, users] : usersPerTarget) {
    room.reserve(m_Index, target, users.count, users.wide);
  }
  return room;
}

// Parents come from the compositions, users from the associations; the examination made sure
// that every child is one of the objects, and that each has one parent at most.
void ObjectModel::admit(const Oid2ObjectMap& index, UserRoom& room) noexcept {
  for (const auto& [id, object] : index) {
    object->setOwner(this);
    const ObjectEntry entry = *m_Index.find(id);
    entry.object = object;
    entry.parent = NULL_OID;
  }
  m_ObjectCount += index.size();
  room.install();
  for (const auto& [id, object] : index) {
    for (const auto& [name, value] : object->getCompositions()) {
      for (OID child : value) m_Index.find(child)->parent = id;
    }
    for (const auto& [name, value] : object->getAssociations()) {
      for (OID target : value) enterUser(target, id);
    }
  }
}

}  // namespace om
