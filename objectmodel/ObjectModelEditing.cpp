// The editing protocol of the object model: creating objects with their required children,
// committing edited copies, and destroying subtrees. These keep the indexes in step.
#include <algorithm>
#include <cassert>
#include <iterator>
#include <memory>
#include <unordered_set>

#include "objectmodel/ObjectModel.h"

namespace om {

namespace {

OidSet difference(const OidSet& from, const OidSet& minus) {
  OidSet result;
  std::set_difference(from.begin(), from.end(), minus.begin(), minus.end(),
                      std::inserter(result, result.end()));
  return result;
}

bool hasAnyChild(const Object& object) {
  for (const auto& entry : object.getCompositions()) {
    if (entry.second.size() != 0) return true;
  }
  return false;
}

}  // namespace

void ObjectModel::administerObjectAdded(Object* o) {
  const OID id = o->getOid();
  m_Objects.emplace(id, o);
  m_UserMap.emplace(id, OidSet());
  m_ParentMap.emplace(id, NULL_OID);
  m_RootObjects.insert(o);
}

void ObjectModel::administerChildrenAddedToObject(const Object& newParent,
                                                  const OidSet& compositionsAdded,
                                                  bool trackUpdate) {
  for (OID child : compositionsAdded) {
    OID& parentEntry = m_ParentMap.emplace(child, NULL_OID).first->second;
    if (parentEntry != NULL_OID) {
      Object& formerParent = findRef(parentEntry);
      if (!trackUpdate) {
        throw OMException(
            "administerChildrenAddedToObject() unexpected: object already had a parent");
      }
      formerParent.removeChild(child);
    } else {
      m_RootObjects.erase(&findRef(child));
    }
    parentEntry = newParent.getOid();
  }
}

// --- creation ---

const Object& ObjectModel::createRecursive(const std::string& className) {
  return createRecursiveImpl(className);
}

const Object& ObjectModel::createRecursiveImpl(const std::string& className) {
  std::unique_ptr<Object> created(m_Factory.create(className));
  assert(created != nullptr && "a factory refuses by throwing");
  Object* object = created.get();
  object->setOwner(this);
  administerObjectAdded(object);
  created.release();

  OidSet children;
  for (const auto& [name, definition] : object->getDefinition().getCompositionDefs()) {
    if (definition.getMultiplicityMin() == 0) continue;
    CompositionValue value;
    for (size_t i = 0; i < definition.getMultiplicityMin(); ++i) {
      const OID child = createRecursiveImpl(definition.getClassName()).getOid();
      value.push_back(child);
      children.insert(child);
    }
    object->setComposition(name, value);
  }
  administerChildrenAddedToObject(*object, children, false);
  return *object;
}

// --- committing an edited copy ---

void ObjectModel::update(const Object& objectCopy) { updateImpl(objectCopy); }

void ObjectModel::updateImpl(const Object& objectCopy) {
  Object& stored = findRef(objectCopy.getOid());
  if (&stored == &objectCopy) {
    throw OMException(
        "The object given to update() should be a clone. Clone the object, THEN change it, and "
        "the call update() on the ObjectModel. At this time, the validity of the Object Model "
        "is no longer guaranteed.");
  }
  if (objectCopy.tryGetOwner() != this) {
    throw OMException("You are not allowed to change the owner of objects");
  }
  if (!stored.getDefinition().isDerivedFrom(objectCopy.getClassName())) {
    throw OMException(
        "You cannot replace an object by one of a different class unless it is a base class (\"" +
        stored.getClassName() + "\" became \"" + objectCopy.getClassName() + "\"");
  }
  const OidSet childrenBefore = stored.getAllChildren();
  const OidSet childrenAfter = objectCopy.getAllChildren();
  const OidSet childrenAdded = difference(childrenAfter, childrenBefore);
  const OidSet childrenRemoved = difference(childrenBefore, childrenAfter);
  // Every lookup that can fail is made here, so that a refused update changes nothing.
  checkUpdate(stored, childrenAdded, childrenRemoved);

  updateUsers(stored.getOid(), stored.getAllAssociations(), objectCopy.getAllAssociations());
  administerChildrenAddedToObject(stored, childrenAdded, true);
  releaseChildren(childrenRemoved);
  stored.conservativeAssign(objectCopy, false);
  for (OID child : childrenRemoved) destroyRecursiveImpl(child);
}

void ObjectModel::checkUpdate(const Object& stored, const OidSet& childrenAdded,
                              const OidSet& childrenRemoved) const {
  auto requireHeld = [this](OID id) {
    if (tryFind(id) == nullptr) {
      throw OMException("findRef: Object with id " + Oid2String(id) + " not found");
    }
  };
  for (OID child : childrenAdded) {
    auto entry = m_ParentMap.find(child);
    const OID formerParent = entry == m_ParentMap.end() ? NULL_OID : entry->second;
    requireHeld(formerParent != NULL_OID ? formerParent : child);
  }
  for (OID child : childrenRemoved) requireHeld(child);

  // Taking on an ancestor (or the object itself) would close a cycle of parents: the
  // subtree would drop out of the root set and every tree walk over it would be unbounded.
  for (OID child : childrenAdded) {
    const Object* candidate = tryFind(child);
    if (child != stored.getOid() && (candidate == nullptr || !hasAnyChild(*candidate))) continue;
    for (OID ancestor = stored.getOid(); ancestor != NULL_OID;) {
      if (ancestor == child) {
        throw OMException("Cannot make object " + Oid2String(child) + " a child of object " +
                          Oid2String(stored.getOid()) + ": it would become its own ancestor");
      }
      auto entry = m_ParentMap.find(ancestor);
      ancestor = entry == m_ParentMap.end() ? NULL_OID : entry->second;
    }
  }
}

void ObjectModel::updateUsers(OID user, const OidSet& before, const OidSet& after) {
  for (OID target : difference(before, after)) m_UserMap[target].erase(user);
  for (OID target : difference(after, before)) m_UserMap[target].insert(user);
}

void ObjectModel::releaseChildren(const OidSet& childrenRemoved) {
  for (OID child : childrenRemoved) {
    m_ParentMap[child] = NULL_OID;
    m_RootObjects.insert(&findRef(child));
  }
}

// --- destruction ---

void ObjectModel::destroyRecursive(OID id) {
  findRef(id);
  const OID parentId = getParentOid(id);
  if (parentId != NULL_OID) {
    const Object& parent = find(parentId);
    const std::string composition = parent.findCompositionWithObject(id);
    const CompositionValue& value = parent.getComposition(composition);
    const CompositionDefinition& definition =
        parent.getDefinition().getCompositionDef(composition);
    if (definition.getMultiplicityMin() == value.size()) {
      throw OMException("Cannot remove object " + Oid2String(id) +
                        " because its parent cannot lose another child without becoming invalid");
    }
  }
  destroyRecursiveImpl(id);
}

void ObjectModel::destroyRecursiveImpl(OID id) {
  const ObjectVec subtree = collectObjectRefsRecursive(id);
  std::unordered_set<OID> subtreeIds;
  for (const Object* object : subtree) subtreeIds.insert(object->getOid());

  // Users outside the subtree forget the objects that go.
  for (const Object* object : subtree) {
    const OidSet users = m_UserMap[object->getOid()];
    for (OID user : users) {
      if (subtreeIds.count(user) == 0) findRef(user).removeAssociation(object->getOid());
    }
  }
  const OID parentId = m_ParentMap[id];
  if (parentId != NULL_OID) findRef(parentId).removeChild(id);

  for (Object* object : subtree) {
    const OID oid = object->getOid();
    m_ParentMap.erase(oid);
    m_UserMap.erase(oid);
    m_RootObjects.erase(object);
    m_Objects.erase(oid);
    for (OID target : object->getAllAssociations()) {
      auto users = m_UserMap.find(target);
      if (users != m_UserMap.end()) users->second.erase(oid);
    }
  }
  for (Object* object : subtree) delete object;
}

}  // namespace om
