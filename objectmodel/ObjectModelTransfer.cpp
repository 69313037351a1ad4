// Bulk addition of ownerless object trees and transfer of subtrees between models. Every
// test is made before the first change, so a refused call leaves both models as they were; and
// every index node is made before the first change too, so that running out of memory does not
// leave some objects added and others not.
#include <cassert>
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

/// The index entries of objects about to join the model, all made before the first joins.
struct ObjectModel::Admission {
  Oid2ObjectMap objects;
  OidMap parents;
  Oid2SetMap users;
  ObjectSet roots;
};

void ObjectModel::addObjects(const ObjectVec& vec) {
  Oid2ObjectMap index;
  OidSet roots;
  examineAddition(vec, nullptr, index, roots);
  Admission admission = prepareAdmission(index, roots);
  admit(admission);
}

// The other model gives the tree up only once this one holds everything it needs to take it.
void ObjectModel::takeFrom(ObjectModel& objectModel, OID root) {
  const ObjectVec tree = collectRemovable(objectModel, root);
  Oid2ObjectMap index;
  OidSet roots;
  examineAddition(tree, &objectModel, index, roots);
  Admission admission = prepareAdmission(index, roots);
  objectModel.removeObjectsImpl(tree);
  admit(admission);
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
    m_Objects.erase(oid);
    m_ParentMap.erase(oid);
    m_UserMap.erase(oid);
    m_RootObjects.erase(object);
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

// Parents come from the compositions, users from the associations; the object index is grown
// here as well, so that taking the entries in cannot make it grow.
ObjectModel::Admission ObjectModel::prepareAdmission(const Oid2ObjectMap& index,
                                                     const OidSet& rootObjects) {
  Admission admission;
  admission.objects = index;
  for (const auto& [id, object] : index) {
    admission.users.try_emplace(id);
    for (OID child : object->getAllChildren()) admission.parents.emplace(child, id);
    for (OID target : object->getAllAssociations()) admission.users[target].insert(id);
  }
  for (OID root : rootObjects) {
    admission.parents.emplace(root, NULL_OID);
    admission.roots.insert(index.at(root));
  }
  m_Objects.reserve(m_Objects.size() + index.size());
  return admission;
}

void ObjectModel::admit(Admission& admission) noexcept {
  for (const auto& [id, object] : admission.objects) object->setOwner(this);
  m_Objects.merge(admission.objects);
  m_ParentMap.merge(admission.parents);
  assert(admission.objects.empty() && admission.parents.empty() && "examined as new");
  mergeUserEntries(admission.users);
  m_RootObjects.merge(admission.roots);
}

}  // namespace om
