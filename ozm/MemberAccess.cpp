// List writers of the generated 0..* composition accessors.
#include "ozm/MemberAccess.h"

#include <unordered_set>

#include "objectmodel/OMException.h"

namespace ozm {

namespace {

// Long lists are built by appending many children at once: one pass, no scan per child.
void insertAll(om::CompositionValue& list, const OidVec& ids) {
  om::CompositionValue built(list);
  built.insert(ids);
  list = built;
}

}  // namespace

void setList(om::CompositionValue& list, const OidVec& ids) {
  std::unordered_set<OID> distinct;
  for (OID id : ids) {
    if (id == NULL_OID) throw om::OMException("id may not be NULL_OID");
    if (!distinct.insert(id).second) throw om::OMException("id not unique");
  }
  om::CompositionValue built;
  built.insert(ids);
  list = built;
}

void addToList(om::CompositionValue& list, OID id) {
  om::CompositionValue built(list);
  built.insert(id);
  list = built;
}

void addToList(om::CompositionValue& list, const OidSet& ids) {
  insertAll(list, OidVec(ids.begin(), ids.end()));
}

void addToList(om::CompositionValue& list, const OidVec& ids) {
  insertAll(list, ids);
}

void removeFromList(om::CompositionValue& list, OID id) {
  om::CompositionValue built(list);
  built.erase(id);
  list = built;
}

}  // namespace ozm
