// Copying source locations between model objects.
#include "ozm/LocationCopy.h"

#include "ozm/BuilderProtocol.h"
#include "ozm/BuiltinContent.h"

namespace ozm {

void CopyLocation(Location& locd, const Location& other) {
  locd.setBeginColumn(other.getBeginColumn());
  locd.setBeginLine(other.getBeginLine());
  locd.setEndColumn(other.getEndColumn());
  locd.setEndLine(other.getEndLine());
  locd.setColumn(other.getColumn());
  locd.setLine(other.getLine());
  const File& file = other.getFile();
  // Within one model the source's file is the one; from another model it is found by name, so
  // that a location taken from an imported file's model lands on this model's file. (A search by
  // name within one model would make every copy cost the number of files.)
  if (&file.getOwner() == &locd.getOwner()) {
    locd.setFile(file);
  } else {
    locd.setFile(GetFile(locd.getOwner(), file.getName()));
  }
}

void CopyNameAndLocation(Named& named, const Named& other) {
  named.setName(other.getName());
  CopyLocation(named, other);
}

OID UpdateLocation(const OID oid, const Location& loc) {
  // Objects see their model read-only; the model itself is never const (its creator edits it),
  // so writing through the owner is sound.
  om::ObjectModel& OM = const_cast<om::ObjectModel&>(loc.getOwner());
  Location copy(deref<Location>(oid, OM));
  CopyLocation(copy, loc);
  OM.update(copy);
  return oid;
}

}  // namespace ozm
