// Bulk addition of ownerless object trees and transfer of subtrees between models. Every
// test is made before the first change, so a refused call leaves both models as they were.
#include <memory>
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
  addObjectsImpl(index, roots);
}

void ObjectModel::takeFrom(ObjectModel& objectModel, OID root) {
  const ObjectVec tree = collectRemovable(objectModel, root);
  Oid2ObjectMap index;
  OidSet roots;
  examineAddition(tree, &objectModel, index, roots);
  ObjectVec objects;
  objectModel.removeObjects(root, objects);
  addObjectsImpl(index, roots);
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

void ObjectModel::removeObjectsImpl(const ObjectVec& objects) {
  for (Object* object : objects) {
    const OID oid = object->getOid();
    object->setOwner(nullptr);
    m_Objects.erase(oid);
    m_ParentMap.erase(oid);
    m_UserMap.erase(oid);
    m_RootObjects.erase(object);
    // The objects that stay no longer count the departed ones among their users.
    for (OID target : object->getAllAssociations()) {
      auto users = m_UserMap.find(target);
      if (users != m_UserMap.end()) users->second.erase(oid);
    }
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

void ObjectModel::examineElement(const Object& element, const OidSet& seenIds,
                                 OidSet& seenChildren, const Oid2ObjectMap& index,
                                 const ObjectModel* allowedOwner) const {
  const OID id = element.getOid();
  if (id == NULL_OID) throw OMException("Added object cannot have NULL OID");
  if (m_Objects.count(id) != 0) {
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
    if (index.count(target) == 0 && m_Objects.count(target) == 0) {
      throw OMException("Undefined associate reference " + Oid2String(target) +
                        " adding object of class " + element.getClassName());
    }
  }
}

// Each object is registered before its children and attaches them after their own
// subtrees, as a recursive descent would; the explicit stack keeps deep trees off the
// native stack.
void ObjectModel::addObjectsImpl(Oid2ObjectMap& index, const OidSet& rootObjects) {
  struct Frame {
    Object* object;
    OidSet children;
    OidSet::const_iterator next;
  };
  std::vector<std::unique_ptr<Frame>> stack;
  auto enter = [&](OID id) {
    Object* object = index.at(id);
    object->setOwner(this);
    administerObjectAdded(object);
    auto frame = std::make_unique<Frame>(Frame{object, object->getAllChildren(), {}});
    frame->next = frame->children.begin();
    stack.push_back(std::move(frame));
  };
  for (OID root : rootObjects) {
    enter(root);
    while (!stack.empty()) {
      Frame& top = *stack.back();
      if (top.next != top.children.end()) {
        enter(*top.next++);
        continue;
      }
      administerChildrenAddedToObject(*top.object, top.children, false);
      stack.pop_back();
    }
  }
  administerUsers(index);
}

void ObjectModel::administerUsers(const Oid2ObjectMap& index) {
  for (const auto& [id, object] : index) {
    for (OID target : object->getAllAssociations()) m_UserMap[target].insert(id);
  }
}

}  // namespace om
