// List writers of the generated 0..* composition accessors.
#include "ozm/MemberAccess.h"

#include <algorithm>
#include <cstddef>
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

// A builder fills a fresh list with a few children. With the room made first and duplicates
// found by scanning, appending in place allocates nothing and cannot stop half-way, so the list
// needs no copy; a refused identity goes the long way, which refuses it before any change.
void addToList(om::CompositionValue& list, const OidVec& ids) {
  constexpr std::size_t kScannedInPlace = 16;
  const bool refused = std::find(ids.begin(), ids.end(), NULL_OID) != ids.end();
  if (refused || list.size() + ids.size() > kScannedInPlace) {
    insertAll(list, ids);
    return;
  }
  list.reserveMore(ids.size());
  for (OID id : ids) {
    if (!list.contains(id)) list.appendAbsent(id);
  }
}

void removeFromList(om::CompositionValue& list, OID id) {
  om::CompositionValue built(list);
  built.erase(id);
  list = built;
}

}  // namespace ozm
