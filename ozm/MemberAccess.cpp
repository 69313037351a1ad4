// List writers of the generated 0..* composition accessors.
#include "ozm/MemberAccess.h"

namespace ozm {

namespace {

template <class Ids>
void insertAll(om::Object& self, const std::string& name, const Ids& ids) {
  om::CompositionValue list(self.getComposition(name));
  for (OID id : ids) list.insert(id);
  self.setComposition(name, list);
}

}  // namespace

void setList(om::Object& self, const std::string& name, const OidVec& ids) {
  om::CompositionValue list;
  for (OID id : ids) list.push_back(id);
  self.setComposition(name, list);
}

void addToList(om::Object& self, const std::string& name, OID id) {
  insertAll(self, name, OidVec{id});
}

void addToList(om::Object& self, const std::string& name, const OidSet& ids) {
  insertAll(self, name, ids);
}

void addToList(om::Object& self, const std::string& name, const OidVec& ids) {
  insertAll(self, name, ids);
}

void removeFromList(om::Object& self, const std::string& name, OID id) {
  om::CompositionValue list(self.getComposition(name));
  list.erase(id);
  self.setComposition(name, list);
}

}  // namespace ozm
