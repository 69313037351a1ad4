// The object model: owner and index of all objects of one model (parents, users and roots by
// identity), its queries, the copy-then-update editing protocol and bulk transfer.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "objectmodel/AsIs.h"
#include "objectmodel/Object.h"
#include "objectmodel/ObjectModelIndex.h"

namespace om {

using Oid2ObjectMap = std::unordered_map<OID, Object*>;
/// Identities an edit reads, from a list or from a short buffer of its own.
using OidSpan = std::span<const OID>;

class ObjectModel {
 public:
  /// The factory must outlive the model.
  explicit ObjectModel(FactoryBase& factory);
  ~ObjectModel();

  void clear();
  FactoryBase& getFactory() const { return m_Factory; }
  bool equalUpToId(const ObjectModel& other) const;
  bool operator==(const ObjectModel& other) const { return equalUpToId(other); }

  /// Inline: identities are dense, so a lookup is two indexed loads, and every pass makes many.
  const Object* tryFind(OID id) const { return m_Index.findObject(id); }
  const Object& find(OID id) const {
    const Object* object = tryFind(id);
    if (object == nullptr) throwNotFound("find: Object with id ", id);
    return *object;
  }

  OID getParentOid(OID id) const;
  OID getParentOid(const Object& object) const;
  OID getParentOid(const Object* object) const;
  const Object& getParent(OID id) const;
  const Object& getParent(const Object& object) const;
  const Object& getParent(const Object* object) const;
  const Object* tryGetParent(OID id) const;
  const Object* tryGetParent(const Object& object) const;
  const Object* tryGetParent(const Object* object) const;
  OID getParentOfTypeOid(OID id, std::string_view className) const;
  OID getParentOfTypeOid(const Object& object, std::string_view className) const;
  OID getParentOfTypeOid(const Object* object, std::string_view className) const;
  const Object& getParentOfType(OID id, std::string_view className) const;
  const Object& getParentOfType(const Object& object, std::string_view className) const;
  const Object& getParentOfType(const Object* object, std::string_view className) const;
  const Object* tryGetParentOfType(OID id, std::string_view className) const;
  const Object* tryGetParentOfType(const Object& object, std::string_view className) const;
  const Object* tryGetParentOfType(const Object* object, std::string_view className) const;
  OidSet getUserOids(OID id) const;
  OidSet getUserOids(const Object& object) const;
  OidSet getUserOids(const Object* object) const;
  ConstObjectSet getUsers(OID id) const;
  ConstObjectSet getUsers(const Object& object) const;
  ConstObjectSet getUsers(const Object* object) const;
  /// The object and its descendants, pre-order, compositions in name order.
  ConstObjectVec getTreeVec(OID id) const;
  ConstObjectVec getTreeVec(const Object& object) const;
  ConstObjectVec getTreeVec(const Object* object) const;
  OidSet getTreeOids(OID id) const;
  OidSet getTreeOids(const Object& object) const;
  OidSet getTreeOids(const Object* object) const;
  ConstObjectSet getTreeSet(OID id) const;
  ConstObjectSet getTreeSet(const Object& object) const;
  ConstObjectSet getTreeSet(const Object* object) const;

  OidSet getRootOids() const;
  ConstObjectVec getRootObjectsVec() const;
  ConstObjectSet getRootObjectsSet() const;

  /// A new root of that class with every child its class requires, created depth-first.
  const Object& createRecursive(std::string_view className);
  /// The same by class number: no name is looked up, here or for the children.
  const Object& createRecursive(ClassId id);
  template <class T>
  const T& createRecursiveAndCast() {
    if constexpr (NumberedClass<T>) {
      return AsType<T>(createRecursive(T::ClassIds.first));
    } else {
      return AsType<T>(createRecursive(T::ClassName));
    }
  }
  /// Commits an edited copy of a stored object; children the copy gave up are destroyed.
  void update(const Object& objectCopy);
  /// Stores a new object that was built aside with its members set, as creating it and
  /// committing a copy with those members would: its children join it (one that another object
  /// held moves), its targets count it among their users. It must name this model as its owner
  /// and meet its compositions' multiplicities; a refused object throws, and is freed, and
  /// nothing changes.
  const Object& insert(std::unique_ptr<Object> built);
  /// Stores a new object built aside, as insert does, in the place of `old` in its parent's
  /// composition, which keeps its order; `old` and what it still holds are destroyed, as
  /// committing the parent with the new object instead would. The new object must fit that
  /// composition and must not hold `old` or an ancestor of it; a refused object throws, and is
  /// freed, and nothing changes.
  const Object& insertInPlaceOf(OID old, std::unique_ptr<Object> built);
  /// Sets one property of a stored object in place, as committing a copy with that one change
  /// would; a value the property refuses throws and changes nothing.
  void setProperty(OID id, std::string_view name, const PropertyValueBase& value);
  /// Hands the stored object `id`, seen as T, to `edit`, which writes its plain properties in
  /// place through their typed members: they touch no index, so no copy needs committing. The
  /// members that link objects are not `edit`'s to write. Another class throws.
  template <class T, class Edit>
  void editProperties(OID id, Edit edit) {
    edit(const_cast<T&>(AsType<T>(findRef(id))));
  }
  /// Sets one association of a stored object in place, with the user index kept in step; a
  /// refused value throws and changes nothing.
  void setAssociation(OID id, std::string_view name, const AssociationValue& value);
  /// Appends children to one composition of a stored object in place, as committing a copy with
  /// them appended would: each child not in the list yet joins its end, in order, and one that
  /// another object held moves; a refused child throws and changes nothing. It costs the
  /// children, not the list's length: a model's root and global namespace grow with every file.
  void appendChildren(OID id, std::string_view name, const OidVec& children);
  void destroyRecursive(OID id);

  /// Adds ownerless objects with the parent relations their compositions describe.
  void addObjects(const ObjectVec& vec);
  /// Moves a root and its subtree from `objectModel` into this model.
  void takeFrom(ObjectModel& objectModel, OID root);

 protected:
  /// Takes the root `root` and its subtree out without deleting them; the caller owns them.
  void removeObjects(OID root, ObjectVec& objects);

 private:
  ObjectModel();
  ObjectModel(const ObjectModel&);
  ObjectModel& operator=(const ObjectModel&);

  [[noreturn]] static void throwNotFound(const char* beginning, OID id);
  Object& findRef(OID id);
  /// The object, or null; never throws.
  Object* findHeld(OID id) const noexcept;
  /// The parent of an object of the model; NULL_OID for a root or an identity it does not hold.
  OID heldParentOid(OID id) const noexcept;
  static OID oidOf(const Object* object);

  void administerObjectAdded(Object* o);
  void administerChildrenAddedToObject(const Object& newParent, OidSpan compositionsAdded,
                                       bool trackUpdate);
  ObjectVec collectObjectRefsRecursive(OID id);
  /// Pre-order walk shared by the tree queries; `visit` receives each object once.
  template <class Lookup, class Visit>
  static void walkTree(OID id, Lookup lookup, Visit visit);

  /// Registers a newly made object and creates its required children.
  const Object& adoptCreated(std::unique_ptr<Object> created);
  /// A new object of the class that a composition's children have.
  Object* createTarget(const CompositionDefinition& definition);
  /// When the associations of `user`, a built object, name exactly one target and that target
  /// has a user list: the list, with room for one more user. Null otherwise, and nothing is
  /// reserved.
  UserList* roomInSoleTargetList(OID user, const AssociationValueMap& associations);
  /// The first checks of insert: the object names this model as its owner, and the model holds
  /// no object of its identity.
  void requireNewHere(const Object& built) const;
  /// Where a child stands: its parent, and the slot of the parent's composition that holds it.
  struct Place {
    OID parent;
    const MemberSlot<CompositionDefinition>* slot;
  };
  /// The checks that insertInPlaceOf adds to those of insert; the place of `old`.
  Place checkReplaceable(OID old, const Object& built, OidSpan children) const;
  /// The changes of insert, after its checks; `definition` is the built object's.
  Object& admitBuilt(std::unique_ptr<Object> built, const ObjectDefinition& definition,
                     OidSpan children);
  void requireHeld(OID id) const;
  /// Each child, or the parent it leaves, is held.
  void requireChildrenHeld(OidSpan children) const;
  void updateImpl(const Object& objectCopy);
  void checkUpdate(const Object& stored, OidSpan childrenAdded, OidSpan childrenRemoved) const;
  bool isAncestorOrSelf(OID child, OID stored) const;
  /// The children that `held`, a list of `owner`, does not hold yet, in order and each once.
  OidVec notYetIn(const CompositionValue& held, OID owner, const OidVec& children) const;
  /// The room for `user` when it drops the targets `dropped` and names the targets `added`.
  UserRoom userRoomFor(OID user, OidSpan dropped, OidSpan added);
  void enterUserChange(OID user, OidSpan dropped, OidSpan added, UserRoom& room) noexcept;
  /// `target` counts `user` among its users; requires the room a UserRoom made.
  void enterUser(OID target, OID user) noexcept;
  /// `target` no longer counts `user` among its users.
  void dropUser(OID target, OID user) noexcept;
  /// The targets of the object's associations no longer count it among their users.
  void forgetAsUser(const Object& object) noexcept;
  void destroyRecursiveImpl(OID id) noexcept;
  OID popOwnChild(Object& object) noexcept;
  void forgetAndDelete(Object& object) noexcept;
  /// Takes the object's own entry out of the index: object, parent and user list.
  void dropEntry(OID id) noexcept;

  ObjectVec collectRemovable(ObjectModel& source, OID root) const;
  void examineAddition(const ObjectVec& vec, const ObjectModel* allowedOwner, Oid2ObjectMap& index,
                       OidSet& roots) const;
  void examineElement(const Object& element, const OidSet& seenIds, OidSet& seenChildren,
                      const Oid2ObjectMap& index, const ObjectModel* allowedOwner) const;
  UserRoom prepareAdmission(const Oid2ObjectMap& index);
  void admit(const Oid2ObjectMap& index, UserRoom& room) noexcept;
  void removeObjectsImpl(const ObjectVec& objects) noexcept;

  FactoryBase& m_Factory;
  ObjectIndex m_Index;
  std::size_t m_ObjectCount = 0;
};

void createIndex(const ObjectVec& vec, Oid2ObjectMap& index);
void createChild2ParentMap(const ObjectVec& vec, OidMap& child2parent);
void createRootObjectsSet(const ObjectVec& vec, const OidMap& child2parent, OidSet& roots);

}  // namespace om
