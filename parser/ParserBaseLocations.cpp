// The parser base's file register and the copying of locations between parser ranges and
// model objects, with the override of the location directives.
#include <algorithm>
#include <cassert>
#include <limits>
#include <memory>

#include "objectmodel/OMException.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/LocationCopy.h"
#include "parser/ParserBase.h"
#include "parser/RoomForOneMore.h"

namespace language {

namespace {

/// A model object holds its numbers as int: one beyond that range keeps the nearest it can hold.
int saturated(location::counter_type number) {
  // The clamp comes before the cast, so the cast is only given a number that an int can hold. With
  // a 32-bit int, 2147483650 becomes 2147483647.
  return static_cast<int>(std::clamp<location::counter_type>(
      number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// The root gains the file in place: a copy of it would cost every file registered before.
void ParserBase::addFile(const std::string& fileName) {
  const OID root = ozm::GetRoot(m_OM).getOid();
  // The name is set on a local copy, and the update commits that copy under the same OID.
  ozm::File file(create<ozm::File>());
  file.setName(fileName);
  m_OM.update(file);
  m_OM.appendChildren(root, ozm::Root::FilesComposition, {file.getOid()});
  // The register keeps a pointer, so it needs the stored object; the local copy ends with this
  // function. The name must be committed by now, because it becomes the key of the register.
  m_Files->add(deref<ozm::File>(file.getOid()));
}

void ParserBase::Files::add(const ozm::File& file) {
  // Room first, so that the push after the map's entry cannot fail.
  reserveOneMore(m_InOrder);
  // An existing entry is left as it is: adding files named "a", "b", "a" gives three files in
  // order but two map entries, and "a" still leads to the first. The key is a copy of the name, so
  // a later renaming would not reach it.
  m_FirstByName.try_emplace(file.getName(), &file);
  m_InOrder.push_back(&file);
}

const ozm::File* ParserBase::Files::first(const std::string& name) const {
  auto file = m_FirstByName.find(name);
  return file == m_FirstByName.end() ? nullptr : file->second;
}

const ozm::File& ParserBase::GetFile(const std::string& fileName) const {
  if (const ozm::File* file = m_Files->first(fileName)) return *file;
  throw om::OMException("ObjectModel does not seem to contain File object with name " + fileName);
}

location ParserBase::getLocation(const ozm::Location& locd) {
  // The positions get the address of the name held by the File, not a copy of the text, so the
  // result must not outlive that name.
  const std::string* name = &locd.getFile().getName();
  return location(position(name, locd.getLine(), locd.getColumn()),
                  position(name, locd.getEndLine(), locd.getEndColumn()));
}

Name ParserBase::copyName(const ozm::Named& named) {
  return Name(named.getName(), getLocation(named));
}

ozm::Placement ParserBase::placementIn(const std::string& file, const SourceNumbers& source) const {
  // Decided once for all six numbers and the file, so that shifted lines cannot be paired with the
  // unshifted file or the reverse.
  const bool shifted = overrideInForce(file);
  auto lineOf = [&](location::counter_type line) {
    // The shift is applied to the number as read, and only its result is narrowed to int.
    return saturated(shifted ? lineUnderOverride(line) : line);
  };
  // The override moves lines only; columns pass through with nothing but the clamp.
  const ozm::LocationNumbers numbers{lineOf(source.beginLine), saturated(source.beginColumn),
                                     lineOf(source.line),      saturated(source.column),
                                     lineOf(source.endLine),   saturated(source.endColumn)};
  // GetFile throws when the chosen name is not registered, so addFile must have run for it before
  // any location is placed there.
  return {numbers, &GetFile(shifted ? m_LocationFile : file)};
}

ozm::Placement ParserBase::placementOf(const location& beginLoc, const location& endLoc,
                                       const location& loc) const {
  assert(loc.begin.filename && "parser locations always name their text");
  // Each argument gives one point, and only loc names the file. With beginLoc 3:1-3:5, loc 4:2-4:8
  // and endLoc 6:1-6:3, the object begins at 3:1, has its main position at 4:2 and ends at 6:3.
  return placementIn(*loc.begin.filename,
                     {beginLoc.begin.line, beginLoc.begin.column, loc.begin.line, loc.begin.column,
                      endLoc.end.line, endLoc.end.column});
}

ozm::Placement ParserBase::placementOf(const ozm::Location& other) const {
  return placementIn(other.getFile().getName(),
                     {other.getBeginLine(), other.getBeginColumn(), other.getLine(),
                      other.getColumn(), other.getEndLine(), other.getEndColumn()});
}

void ParserBase::setLocation(ozm::Location& locd, const location& beginLoc, const location& endLoc,
                             const location& loc) const {
  // The placement is complete before the object is touched, so an unregistered file throws with
  // locd unchanged.
  const ozm::Placement placement = placementOf(beginLoc, endLoc, loc);
  ozm::SetLocation(locd, placement.numbers, *placement.file);
}

void ParserBase::setLocation(ozm::Location& locd, const location& loc) const {
  // With one range for all three roles, the begin and the main position coincide.
  setLocation(locd, loc, loc, loc);
}

void ParserBase::setLocation(ozm::Location& locd, const ozm::Location& other) const {
  const ozm::Placement placement = placementOf(other);
  ozm::SetLocation(locd, placement.numbers, *placement.file);
}

void ParserBase::setNameAndLocation(ozm::Named& named, const std::string& name,
                                    const location& beginLoc, const location& endLoc,
                                    const location& loc) const {
  named.setName(name);
  setLocation(named, beginLoc, endLoc, loc);
}

void ParserBase::setNameAndLocation(ozm::Named& named, const Name& name) const {
  setNameAndLocation(named, name.id, name.loc, name.loc, name.loc);
}

OID ParserBase::updateLocation(const ozm::Location& locd, const location& beginLoc,
                               const location& endLoc, const location& loc) {
  // Only the OID of locd counts: the stored object is changed, and a local copy passed in keeps
  // its old numbers.
  return updateLocation(locd.getOid(), beginLoc, endLoc, loc);
}

OID ParserBase::updateLocation(const ozm::Location& locd, const location& loc) {
  return updateLocation(locd.getOid(), loc, loc, loc);
}

OID ParserBase::updateLocation(OID oid, const location& beginLoc, const location& endLoc,
                               const location& loc) {
  // Looked up first, so a missing object or one that is no Location throws before anything is
  // stored.
  const auto& stored = deref<ozm::Location>(oid);
  const ozm::Placement placement = placementOf(beginLoc, endLoc, loc);
  ozm::StoreLocation(m_OM, stored, placement.numbers, *placement.file);
  return oid;
}

OID ParserBase::updateLocation(OID oid, const location& loc) {
  return updateLocation(oid, loc, loc, loc);
}

OID ParserBase::updateLocation(const ozm::Location& locd, const ozm::Location& other) {
  const ozm::Placement placement = placementOf(other);
  ozm::StoreLocation(m_OM, deref<ozm::Location>(locd.getOid()), placement.numbers, *placement.file);
  return locd.getOid();
}

OID ParserBase::updateLocation(OID oid, OID other) {
  // Both objects are looked up before the update begins, so a bad OID on either side leaves the
  // model as it was.
  return updateLocation(deref<ozm::Location>(oid), deref<ozm::Location>(other));
}

}  // namespace language
