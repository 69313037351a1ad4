// Copying source locations between model objects, possibly of different object models:
// the file is looked up by name in the target's model.
#pragma once

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"

namespace ozm {

/// Copies the six location numbers and re-targets the file by name; writes locd in place.
void CopyLocation(ozm::Location& locd, const ozm::Location& other);

void CopyNameAndLocation(ozm::Named& named, const ozm::Named& other);

/// The six numbers of a location.
struct LocationNumbers {
  int beginLine, beginColumn, line, column, endLine, endColumn;
};

LocationNumbers NumbersOf(const Location& loc);

/// Gives an object that is not stored yet these numbers and `file`.
void SetLocation(Location& locd, const LocationNumbers& numbers, const File& file);

/// Where a builder puts the object it makes: the numbers and the file of its model. Without a
/// file it stays where a new object is, at zero in no file.
struct Placement {
  LocationNumbers numbers{};
  const File* file = nullptr;
};

/// The placement of `loc`, within loc's own model.
Placement PlacementOf(const Location& loc);

/// Gives an object that is not stored yet its placement, so that storing it makes it a user of
/// its file at once: a location written afterwards costs a second edit of the user index.
void Place(Location& built, const Placement& at);

/// Gives `stored`, an object of OM, these numbers and `file` (of OM) in place: no copy of it is
/// made and committed, which every object the parser builds would otherwise cost.
void StoreLocation(om::ObjectModel& OM, const Location& stored, const LocationNumbers& numbers,
                   const File& file);

/// Gives the stored object oid the location of loc (in loc's model) and returns oid.
OID UpdateLocation(const OID oid, const ozm::Location& loc);

}  // namespace ozm
