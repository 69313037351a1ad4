// Copying source locations between model objects.
#include "ozm/LocationCopy.h"

#include "ozm/BuilderProtocol.h"
#include "ozm/BuiltinContent.h"

namespace ozm {

LocationNumbers NumbersOf(const Location& loc) {
  return {loc.getBeginLine(), loc.getBeginColumn(), loc.getLine(),
          loc.getColumn(),    loc.getEndLine(),     loc.getEndColumn()};
}

namespace {

void SetNumbers(Location& locd, const LocationNumbers& numbers) {
  locd.setBeginLine(numbers.beginLine);
  locd.setBeginColumn(numbers.beginColumn);
  locd.setLine(numbers.line);
  locd.setColumn(numbers.column);
  locd.setEndLine(numbers.endLine);
  locd.setEndColumn(numbers.endColumn);
}

}  // namespace

void SetLocation(Location& locd, const LocationNumbers& numbers, const File& file) {
  SetNumbers(locd, numbers);
  locd.setFile(file);
}

Placement PlacementOf(const Location& loc) {
  return {NumbersOf(loc), &loc.getFile()};
}

void Place(Location& built, const Placement& at) {
  if (at.file == nullptr) return;
  SetLocation(built, at.numbers, *at.file);
}

void CopyLocation(Location& locd, const Location& other) {
  const File& file = other.getFile();
  // Within one model the source's file is the one; from another model it is found by name, so
  // that a location taken from an imported file's model lands on this model's file. (A search by
  // name within one model would make every copy cost the number of files.)
  const bool sameModel = &file.getOwner() == &locd.getOwner();
  SetLocation(locd, NumbersOf(other), sameModel ? file : GetFile(locd.getOwner(), file.getName()));
}

void CopyNameAndLocation(Named& named, const Named& other) {
  named.setName(other.getName());
  CopyLocation(named, other);
}

void StoreLocation(om::ObjectModel& OM, const Location& stored, const LocationNumbers& numbers,
                   const File& file) {
  const OID oid = stored.getOid();
  OM.find(file.getOid());
  OM.editProperties<Location>(oid, [&](Location& located) { SetNumbers(located, numbers); });
  if (stored.getFileOid() != file.getOid()) {
    om::AssociationValue value;
    value.push_back(file.getOid());
    OM.setAssociation(oid, Location::FileAssociation, value);
  }
}

OID UpdateLocation(const OID oid, const Location& loc) {
  // Objects see their model read-only; the model itself is never const (its creator edits it),
  // so writing through the owner is sound.
  om::ObjectModel& OM = const_cast<om::ObjectModel&>(loc.getOwner());
  StoreLocation(OM, deref<Location>(oid, OM), NumbersOf(loc), loc.getFile());
  return oid;
}

}  // namespace ozm
