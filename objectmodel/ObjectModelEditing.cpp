// The editing protocol of the object model: creating objects with their required children,
// committing edited copies, and destroying subtrees. These keep the indexes in step.
//
// Running out of memory leaves the store whole: what an edit needs (index entries, room in user
// lists, room for the object's new member values) is made before its first change, and the
// changes after it only write entries, assign into that room and free. So no entry keeps an
// object that was freed, and no object that the model owns drops out of the index. Registration is
// all or nothing, and so is an update, but for the object's plain property values, which it assigns
// first; destruction needs no memory at all.
#include <algorithm>
#include <boost/container/small_vector.hpp>
#include <cassert>
#include <iterator>
#include <memory>
#include <unordered_set>

#include "objectmodel/ObjectModel.h"

namespace om {

namespace {

/// Identities that an edit reads: most objects hold a few (a located object names its file), and
/// those stay out of the heap; a model's root holds thousands of children.
using HeldIds = boost::container::small_vector<OID, 4>;

/// The buffer seen as the span the store's steps read.
OidSpan span(const HeldIds& ids) {
  return {ids.data(), ids.size()};
}

/// Every identity that the member values hold, ascending and each once. Values mostly hold their
/// identities in ascending order already, and a vector then costs far less than a set.

void sortUniqueMany(HeldIds& ids) {
  if (!std::is_sorted(ids.begin(), ids.end())) std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

/// Most objects hold one identity or none: those need no sorting at all.
inline void sortUnique(HeldIds& ids) {
  if (ids.size() > 1) sortUniqueMany(ids);
}

/// Calls `visit` for each identity of the value in order; a value of one, the common case, is
/// read without an iterator.
template <class Value, class Visit>
void forEachHeld(const Value& value, Visit visit) {
  const std::size_t size = value.size();
  if (size == 1) {
    visit(value.get());
  } else if (size > 1) {
    for (OID id : value) visit(id);
  }
}

template <class ValueMap>
HeldIds heldIds(const ValueMap& values) {
  HeldIds ids;
  for (const auto& entry : values) {
    const auto& value = entry.second;
    if (value.size() == 0) continue;
    ids.reserve(ids.size() + value.size());
    for (OID id : value) ids.push_back(id);
  }
  sortUnique(ids);
  return ids;
}

HeldIds difference(const HeldIds& from, const HeldIds& minus) {
  HeldIds result;
  std::set_difference(from.begin(), from.end(), minus.begin(), minus.end(),
                      std::back_inserter(result));
  return result;
}

/// The identities that after holds and before does not, and the other way round; each ascending.
struct HeldChange {
  HeldIds added;
  HeldIds removed;
};

/// Most round trips change a property or one member: members that hold the same identities in
/// the same order need no sets built.
template <class ValueMap>
bool holdSame(const ValueMap& before, const ValueMap& after) {
  return std::equal(before.begin(), before.end(), after.begin(), after.end(),
                    [](const auto& was, const auto& is) {
                      return sameName(was.first, is.first) &&
                             std::equal(was.second.begin(), was.second.end(), is.second.begin(),
                                        is.second.end());
                    });
}

template <class ValueMap>
HeldChange heldChange(const ValueMap& before, const ValueMap& after) {
  if (holdSame(before, after)) return {};
  const HeldIds was = heldIds(before);
  const HeldIds is = heldIds(after);
  return {difference(is, was), difference(was, is)};
}

/// Whether a member of `values` other than `changed` holds `id`.
template <class ValueMap, class Value>
bool othersHold(const ValueMap& values, const Value& changed, OID id) {
  for (const auto& entry : values) {
    if (&entry.second != &changed && entry.second.contains(id)) return true;
  }
  return false;
}

/// The identities of `from` that neither `minus` nor another member than `changed` holds,
/// ascending and each once.
template <class ValueMap, class Value>
HeldIds onlyIn(const Value& from, const Value& minus, const ValueMap& values,
               const Value& changed) {
  HeldIds result;
  for (OID id : from) {
    if (!minus.contains(id) && !othersHold(values, changed, id)) result.push_back(id);
  }
  std::sort(result.begin(), result.end());
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

/// heldChangeOfOne for a member that holds at most one identity before and after: a declaration
/// written or rewritten. Each of the two targets changes unless another member names it too.
template <class ValueMap, class Value>
HeldChange changeOfSole(const ValueMap& values, const Value& changed, const Value& value) {
  HeldChange change;
  const OID was = changed.size() == 0 ? NULL_OID : changed.get();
  const OID is = value.size() == 0 ? NULL_OID : value.get();
  if (was != is) {
    if (is != NULL_OID && !othersHold(values, changed, is)) change.added.push_back(is);
    if (was != NULL_OID && !othersHold(values, changed, was)) change.removed.push_back(was);
  }
  return change;
}

/// The change of held identities when the member `changed` of `values` becomes `value`. A
/// location's file, the common case, is one identity: compared in place, no set is built.
template <class ValueMap, class Value>
HeldChange heldChangeOfOne(const ValueMap& values, const Value& changed, const Value& value) {
  if (changed.size() <= 1 && value.size() <= 1) return changeOfSole(values, changed, value);
  if (changed.size() + value.size() <= 4) {
    return {onlyIn(value, changed, values, changed), onlyIn(changed, value, values, changed)};
  }
  HeldIds was = heldIds(values);
  HeldIds is;
  is.reserve(was.size() + value.size());
  for (const auto& entry : values) {
    const Value& held = &entry.second == &changed ? value : entry.second;
    for (OID id : held) is.push_back(id);
  }
  std::sort(is.begin(), is.end());
  is.erase(std::unique(is.begin(), is.end()), is.end());
  return {difference(is, was), difference(was, is)};
}

// One walk over the compositions checks them and gathers what they hold. An object the model
// does not hold yet is no one's ancestor: of the checks of a commit, only that each child (or
// the parent it leaves) is held remains, which the caller makes next.
HeldIds checkedChildren(const Object& built, const ObjectDefinition& definition) {
  HeldIds ids;
  const char* object = reinterpret_cast<const char*>(&built);
  for (const auto& slot : definition.getCompositionSlots()) {
    const CompositionValue& value = CompositionValueMap::valueAt(object, slot);
    const std::size_t size = value.size();
    const std::size_t most = slot.definition->getMultiplicityMax();
    // The definition words a refusal; a value that fits needs no words.
    if (size < slot.definition->getMultiplicityMin() || (most != 0 && size > most)) {
      slot.definition->check(nullptr, value);
    }
    forEachHeld(value, [&](OID id) { ids.push_back(id); });
  }
  sortUnique(ids);
  return ids;
}

/// The slot of the object's composition that holds `child`. A parent entry whose object does
/// not hold the child (only unchecked in-place edits make one) is refused as a composition of no
/// name, as a search by the holding composition's name would refuse it.
const MemberSlot<CompositionDefinition>& compositionSlotHolding(const Object& object, OID child) {
  const char* base = reinterpret_cast<const char*>(&object);
  for (const auto& slot : object.getDefinition().getCompositionSlots()) {
    if (CompositionValueMap::valueAt(base, slot).contains(child)) return slot;
  }
  object.getDefinition().getCompositionDef(std::string_view());
  throw OMException("getCompositionDef(): composition not found: \"\"");
}

bool hasAnyChild(const Object& object) {
  for (const auto& entry : object.getCompositions()) {
    if (entry.second.size() != 0) return true;
  }
  return false;
}

}  // namespace

void ObjectModel::administerObjectAdded(Object* o) {
  // Making the entry is the one step that can fail; a root is an entry without a parent. A user
  // list that the identity has as a target named before stays.
  const ObjectEntry entry = m_Index.prepare(o->getOid());
  entry.object = o;
  entry.parent = NULL_OID;
  ++m_ObjectCount;
}

// A child is an object of the model, so its entry exists: attaching allocates nothing.
void ObjectModel::administerChildrenAddedToObject(const Object& newParent,
                                                  OidSpan compositionsAdded, bool trackUpdate) {
  for (OID child : compositionsAdded) {
    const std::optional<ObjectEntry> found = m_Index.find(child);
    if (!found || found->object == nullptr) throwNotFound("findRef: Object with id ", child);
    const ObjectEntry& entry = *found;
    if (entry.parent != NULL_OID) {
      Object& formerParent = findRef(entry.parent);
      if (!trackUpdate) {
        throw OMException(
            "administerChildrenAddedToObject() unexpected: object already had a parent");
      }
      formerParent.removeChild(child);
    }
    entry.parent = newParent.getOid();
  }
}

// --- creation ---

const Object& ObjectModel::createRecursive(std::string_view className) {
  return adoptCreated(std::unique_ptr<Object>(m_Factory.create(className)));
}

const Object& ObjectModel::createRecursive(ClassId id) {
  return adoptCreated(std::unique_ptr<Object>(m_Factory.create(id)));
}

Object* ObjectModel::createTarget(const CompositionDefinition& definition) {
  const ClassRange target = definition.getClassIds();
  return target.numbered() ? m_Factory.create(target.first)
                           : m_Factory.create(definition.getClassName());
}

const Object& ObjectModel::adoptCreated(std::unique_ptr<Object> created) {
  assert(created != nullptr && "a factory refuses by throwing");
  if (tryFind(created->getOid()) != nullptr) {
    // Registering it would leave an object that no index owns.
    throw OMException("createRecursive(): the factory returned an object with identity " +
                      Oid2String(created->getOid()) + ", which the model already holds");
  }
  Object* object = created.get();
  object->setOwner(this);
  administerObjectAdded(object);
  created.release();

  // Each composition's children are attached as soon as it holds them, so that the indexes
  // agree with the member values wherever a later child fails to come into being.
  for (const auto& slot : object->getDefinition().getCompositionSlots()) {
    const CompositionDefinition& definition = *slot.definition;
    if (definition.getMultiplicityMin() == 0) continue;
    CompositionValue value;
    OidVec children;
    for (size_t i = 0; i < definition.getMultiplicityMin(); ++i) {
      const OID child = adoptCreated(std::unique_ptr<Object>(createTarget(definition))).getOid();
      value.push_back(child);
      children.push_back(child);
    }
    definition.check(nullptr, value);
    MemberValues<CompositionValue>::valueAt(reinterpret_cast<char*>(object), slot) = value;
    administerChildrenAddedToObject(*object, children, false);
  }
  return *object;
}

// --- committing an edited copy ---

void ObjectModel::update(const Object& objectCopy) {
  updateImpl(objectCopy);
}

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
  if (&stored.getDefinition() != &objectCopy.getDefinition() &&
      !stored.getDefinition().isDerivedFrom(objectCopy.getDefinition())) {
    throw OMException(
        "You cannot replace an object by one of a different class unless it is a base class (\"" +
        stored.getClassName() + "\" became \"" + objectCopy.getClassName() + "\"");
  }
  // A copy of a base class carries that class's members only; the others stay as they are.
  const ObjectDefinition& shared = objectCopy.getDefinition();
  const HeldChange children =
      heldChange(stored.compositionsOf(shared), objectCopy.getCompositions());
  // Every lookup that can fail is made here, so that a refused update changes nothing.
  checkUpdate(stored, span(children.added), span(children.removed));

  // Everything that needs memory is made before the first change.
  const HeldChange targets =
      heldChange(stored.associationsOf(shared), objectCopy.getAssociations());
  UserRoom room = userRoomFor(stored.getOid(), span(targets.removed), span(targets.added));
  stored.reserveMembersFor(objectCopy);

  // The properties are assigned first: they are the one part that can still fail, and only
  // plain values change until they are done. Everything after allocates nothing.
  stored.conservativeAssign(objectCopy, false);
  enterUserChange(stored.getOid(), span(targets.removed), span(targets.added), room);
  administerChildrenAddedToObject(stored, span(children.added), true);
  // A child given up is destroyed at once; it never becomes a root.
  for (OID child : children.removed) destroyRecursiveImpl(child);
}

// --- storing an object built aside ---

// One entry for the object where creating it and committing its copy would make the object, its
// placeholder children, a copy and the placeholders' destruction.
const Object& ObjectModel::insert(std::unique_ptr<Object> built) {
  assert(built != nullptr && "insert stores an object");
  const ObjectDefinition& definition = built->getDefinition();
  requireNewHere(*built);
  const HeldIds children = checkedChildren(*built, definition);
  requireChildrenHeld(span(children));
  return admitBuilt(std::move(built), definition, span(children));
}

Object& ObjectModel::admitBuilt(std::unique_ptr<Object> built, const ObjectDefinition& definition,
                                OidSpan children) {
  // Everything that needs memory is made before the first change.
  const ObjectEntry entry = m_Index.prepare(built->getOid());
  const auto enter = [&]() -> Object& {
    Object& object = *built.release();
    entry.object = &object;
    entry.parent = NULL_OID;
    ++m_ObjectCount;
    return object;
  };
  const AssociationValueMap associations(reinterpret_cast<const char*>(built.get()),
                                         definition.getAssociationSlots());
  if (UserList* soleList = roomInSoleTargetList(built->getOid(), associations)) {
    Object& object = enter();
    soleList->insert(object.getOid());
    administerChildrenAddedToObject(object, children, true);
    return object;
  }
  const HeldIds targets = heldIds(associations);
  UserRoom room = userRoomFor(built->getOid(), {}, span(targets));
  Object& object = enter();
  enterUserChange(object.getOid(), {}, span(targets), room);
  administerChildrenAddedToObject(object, children, true);
  return object;
}

// Most objects a load stores name one target, their file or a declaration, which the model holds:
// the user then joins its list with one lookup and no bookkeeping of the edit's own.
UserList* ObjectModel::roomInSoleTargetList(OID user, const AssociationValueMap& associations) {
  OID sole = NULL_OID;
  bool several = false;
  for (const auto& entry : associations) {
    forEachHeld(entry.second, [&](OID target) {
      several = several || (sole != NULL_OID && target != sole);
      sole = target;
    });
    if (several) return nullptr;
  }
  if (sole == NULL_OID) return nullptr;
  const std::optional<ObjectEntry> target = m_Index.find(sole);
  // An object is listed in the user index already: its list may grow in place.
  if (!target || (target->object == nullptr && !target->users.listed())) return nullptr;
  target->users.reserveMore(1, !UserList::fitsInline(user));
  return &target->users;
}

// A rewrite in place: the parent keeps its other children where they are, so no copy of it is
// made, compared and committed.
const Object& ObjectModel::insertInPlaceOf(OID old, std::unique_ptr<Object> built) {
  assert(built != nullptr && "insertInPlaceOf stores an object");
  const ObjectDefinition& definition = built->getDefinition();
  requireNewHere(*built);
  const HeldIds children = checkedChildren(*built, definition);
  requireChildrenHeld(span(children));
  const Place place = checkReplaceable(old, *built, span(children));
  Object& object = admitBuilt(std::move(built), definition, span(children));
  Object& parent = findRef(place.parent);
  CompositionValue& holder =
      MemberValues<CompositionValue>::valueAt(reinterpret_cast<char*>(&parent), *place.slot);
  holder.at(holder.indexOf(old)) = object.getOid();
  m_Index.find(object.getOid())->parent = place.parent;
  // Detached first, so that its destruction leaves the parent's list alone.
  m_Index.find(old)->parent = NULL_OID;
  destroyRecursiveImpl(old);
  return object;
}

ObjectModel::Place ObjectModel::checkReplaceable(OID old, const Object& built,
                                                 OidSpan children) const {
  requireHeld(old);
  const OID parentId = heldParentOid(old);
  if (parentId == NULL_OID) {
    throw OMException("insertInPlaceOf(): object " + Oid2String(old) + " has no parent");
  }
  if (std::binary_search(children.begin(), children.end(), old)) {
    throw OMException("insertInPlaceOf(): object " + Oid2String(old) +
                      " cannot be a child of the object that replaces it");
  }
  const Object& parent = find(parentId);
  const MemberSlot<CompositionDefinition>* slot = &compositionSlotHolding(parent, old);
  const CompositionDefinition& definition = *slot->definition;
  const ClassRange accepted = definition.getClassIds();
  const bool fits = accepted.numbered()
                        ? accepted.contains(built.getClassId())
                        : built.getDefinition().isDerivedFrom(definition.getClassName());
  if (!fits) {
    throw OMException("insertInPlaceOf(): a " + built.getClassName() +
                      " cannot stand in composition " + std::string(slot->name) + " of " +
                      parent.getClassName());
  }
  // The new object's children must not include an ancestor of the place it takes.
  checkUpdate(parent, children, {});
  return {parentId, slot};
}

void ObjectModel::requireNewHere(const Object& built) const {
  if (built.tryGetOwner() != this) {
    throw OMException("You are not allowed to change the owner of objects");
  }
  if (tryFind(built.getOid()) != nullptr) {
    throw OMException("insert(): the model already holds an object with identity " +
                      Oid2String(built.getOid()));
  }
}

// --- setting one member in place ---

void ObjectModel::setProperty(OID id, std::string_view name, const PropertyValueBase& value) {
  // A property's store checks the value before it writes, and touches no index.
  findRef(id).setProperty(name, value);
}

void ObjectModel::setAssociation(OID id, std::string_view name, const AssociationValue& value) {
  Object& stored = findRef(id);
  const auto [slot, definition] = stored.associationMember(name);
  AssociationValue& held = *slot;
  definition->check(nullptr, value);
  if (held == value) return;
  // As in an update, everything that needs memory is made before the first change.
  const HeldChange targets = heldChangeOfOne(stored.getAssociations(), held, value);
  UserRoom room = userRoomFor(id, span(targets.removed), span(targets.added));
  held.reserveFor(value);
  held = value;
  enterUserChange(id, span(targets.removed), span(targets.added), room);
}

void ObjectModel::appendChildren(OID id, std::string_view name, const OidVec& children) {
  Object& stored = findRef(id);
  const auto [slot, definition] = stored.compositionMember(name);
  CompositionValue& held = *slot;
  if (std::find(children.begin(), children.end(), NULL_OID) != children.end()) {
    throw OMException("id may not be NULL_OID");
  }
  const OidVec appended = notYetIn(held, id, children);
  if (appended.empty()) return;
  const std::size_t most = definition->getMultiplicityMax();
  if (most != 0 && held.size() + appended.size() > most) {
    throw OMException("Too many elements in composition");
  }
  // A child that another list of the object holds already keeps its parent.
  OidVec adopted;
  for (OID child : appended) {
    if (heldParentOid(child) != id) adopted.push_back(child);
  }
  checkUpdate(stored, adopted, {});
  held.reserveMore(appended.size());
  for (OID child : appended) held.appendAbsent(child);
  administerChildrenAddedToObject(stored, adopted, true);
}

// Only a child whose parent is the owner can be in the list already: the list is searched for
// those alone, so that appending to a long list does not scan it.
OidVec ObjectModel::notYetIn(const CompositionValue& held, OID owner,
                             const OidVec& children) const {
  std::unordered_set<OID> seen;
  OidVec result;
  for (OID child : children) {
    if (children.size() > 1 && !seen.insert(child).second) continue;
    if (heldParentOid(child) == owner && held.contains(child)) continue;
    result.push_back(child);
  }
  return result;
}

void ObjectModel::requireHeld(OID id) const {
  if (tryFind(id) == nullptr) {
    throw OMException("findRef: Object with id " + Oid2String(id) + " not found");
  }
}

// A child taken from another parent is that parent's to give: it must be held, as a new child
// must be.
void ObjectModel::requireChildrenHeld(OidSpan children) const {
  for (OID child : children) {
    const std::optional<ObjectEntry> entry = m_Index.find(child);
    const OID formerParent = entry ? entry->parent : NULL_OID;
    const bool held = formerParent == NULL_OID ? entry && entry->object != nullptr
                                               : tryFind(formerParent) != nullptr;
    if (!held) requireHeld(formerParent != NULL_OID ? formerParent : child);
  }
}

void ObjectModel::checkUpdate(const Object& stored, OidSpan childrenAdded,
                              OidSpan childrenRemoved) const {
  requireChildrenHeld(childrenAdded);
  for (OID child : childrenRemoved) requireHeld(child);

  // Taking on an ancestor (or the object itself) would close a cycle of parents: the
  // subtree would drop out of the root set and every tree walk over it would be unbounded.
  for (OID child : childrenAdded) {
    const Object* candidate = tryFind(child);
    if (child != stored.getOid() && (candidate == nullptr || !hasAnyChild(*candidate))) continue;
    if (isAncestorOrSelf(child, stored.getOid())) {
      throw OMException("Cannot make object " + Oid2String(child) + " a child of object " +
                        Oid2String(stored.getOid()) + ": it would become its own ancestor");
    }
  }
}

/// Whether `child` is `stored` or one of its ancestors, by the parent entries. The walk up from
/// `stored` takes one step per level, and can stop once it has taken more steps than `child`'s
/// subtree has objects: an ancestor d levels up has at least d + 1. So it walks that subtree
/// beside it, one object per step; a rewrite deep in a model (a small fresh subtree) and a
/// builder (large subtrees into a fresh root) each take a few steps.
bool ObjectModel::isAncestorOrSelf(OID child, OID stored) const {
  if (child == stored) return true;
  OID above = stored;
  OidVec unvisited{child};
  for (;;) {
    above = heldParentOid(above);
    if (above == child) return true;
    if (above == NULL_OID || unvisited.empty()) return false;
    const OID next = unvisited.back();
    unvisited.pop_back();
    const Object* object = tryFind(next);
    if (object == nullptr) continue;
    // Only the children that the parent entries give to `next`: the relation the walk up follows.
    for (const auto& [name, value] : object->getCompositions()) {
      for (OID grandchild : value) {
        if (heldParentOid(grandchild) == next) unvisited.push_back(grandchild);
      }
    }
  }
}

// Room for the user in every new target, and an entry for a dropped target that has none, as
// the index keeps one for every target.
UserRoom ObjectModel::userRoomFor(OID user, OidSpan dropped, OidSpan added) {
  UserRoom room;
  const bool wide = !UserList::fitsInline(user);
  for (OID target : dropped) room.reserve(m_Index, target, 0, false);
  for (OID target : added) room.reserve(m_Index, target, 1, wide);
  return room;
}

void ObjectModel::enterUserChange(OID user, OidSpan dropped, OidSpan added,
                                  UserRoom& room) noexcept {
  room.install();
  for (OID target : dropped) dropUser(target, user);
  for (OID target : added) enterUser(target, user);
}

void ObjectModel::enterUser(OID target, OID user) noexcept {
  m_Index.find(target)->users.insert(user);
}

void ObjectModel::dropUser(OID target, OID user) noexcept {
  const std::optional<ObjectEntry> entry = m_Index.find(target);
  if (entry) entry->users.erase(user);
}

void ObjectModel::forgetAsUser(const Object& object) noexcept {
  for (const auto& [name, value] : object.getAssociations()) {
    for (OID target : value) dropUser(target, object.getOid());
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
    const CompositionDefinition& definition = parent.getDefinition().getCompositionDef(composition);
    if (definition.getMultiplicityMin() == value.size()) {
      throw OMException("Cannot remove object " + Oid2String(id) +
                        " because its parent cannot lose another child without becoming invalid");
    }
  }
  destroyRecursiveImpl(id);
}

// The subtree is taken apart leaf by leaf, walking down through the compositions and back up
// through the parent index, so that destruction needs no memory: it cannot stop half-way, and
// it can clean up while an exception unwinds. A composition entry whose parent entry names
// another object (only unchecked in-place edits make one) is dropped without following it, so
// that such an object is neither freed twice nor walked in a cycle.
void ObjectModel::destroyRecursiveImpl(OID id) noexcept {
  if (Object* parent = findHeld(heldParentOid(id))) parent->removeChild(id);
  OID current = id;
  for (;;) {
    Object* object = findHeld(current);
    assert(object != nullptr && "the walk only enters objects of the model");
    const OID child = popOwnChild(*object);
    if (child != NULL_OID) {
      current = child;
      continue;
    }
    const OID above = heldParentOid(current);
    forgetAndDelete(*object);
    if (current == id) return;
    current = above;
  }
}

// Pops entries off the end of the object's last non-empty composition until one names a child
// of the object itself, which it returns; NULL_OID when none is left.
OID ObjectModel::popOwnChild(Object& object) noexcept {
  const auto compositions = object.compositionValues();
  for (auto composition = compositions.end(); composition != compositions.begin();) {
    CompositionValue& value = (*--composition).second;
    while (!value.empty()) {
      const OID child = value.at(value.size() - 1);
      value.eraseAt(value.size() - 1);
      if (heldParentOid(child) == object.getOid()) return child;
    }
  }
  return NULL_OID;
}

// Takes the object out of every index, and out of the associations of its users, then frees it.
void ObjectModel::forgetAndDelete(Object& object) noexcept {
  const OID oid = object.getOid();
  m_Index.find(oid)->users.forEach([&](OID user) {
    if (Object* holder = findHeld(user)) holder->removeAssociation(oid);
  });
  dropEntry(oid);
  forgetAsUser(object);
  delete &object;
}

void ObjectModel::dropEntry(OID id) noexcept {
  const std::optional<ObjectEntry> entry = m_Index.find(id);
  assert(entry && entry->object != nullptr && "only an object of the model is dropped");
  entry->object = nullptr;
  entry->parent = NULL_OID;
  entry->users.reset();
  --m_ObjectCount;
}

}  // namespace om
