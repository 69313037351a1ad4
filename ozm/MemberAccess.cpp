// List writers of the generated 0..* composition accessors.
#include "ozm/MemberAccess.h"

#include <unordered_set>

#include "objectmodel/OMException.h"

namespace ozm {

namespace {

// Long lists are built by appending many children at once: one pass, no scan per child.
void insertAll(om::Object& self, std::string_view name, const OidVec& ids) {
  om::CompositionValue list(self.getComposition(name));
  list.insert(ids);
  self.setComposition(name, list);
}

}  // namespace

void setList(om::Object& self, std::string_view name, const OidVec& ids) {
  std::unordered_set<OID> distinct;
  for (OID id : ids) {
    if (id == NULL_OID) throw om::OMException("id may not be NULL_OID");
    if (!distinct.insert(id).second) throw om::OMException("id not unique");
  }
  om::CompositionValue list;
  list.insert(ids);
  self.setComposition(name, list);
}

void addToList(om::Object& self, std::string_view name, OID id) {
  om::CompositionValue list(self.getComposition(name));
  list.insert(id);
  self.setComposition(name, list);
}

void addToList(om::Object& self, std::string_view name, const OidSet& ids) {
  insertAll(self, name, OidVec(ids.begin(), ids.end()));
}

void addToList(om::Object& self, std::string_view name, const OidVec& ids) {
  insertAll(self, name, ids);
}

void removeFromList(om::Object& self, std::string_view name, OID id) {
  om::CompositionValue list(self.getComposition(name));
  list.erase(id);
  self.setComposition(name, list);
}

}  // namespace ozm
