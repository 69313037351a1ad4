// The parser base's file register and the copying of locations between parser ranges and
// model objects, with the override of the location directives.
#include <algorithm>
#include <cassert>
#include <limits>
#include <memory>

#include "objectmodel/OMException.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "parser/ParserBase.h"

namespace language {

namespace {

/// The six numbers of a model location, as the override turns them.
struct LocationNumbers {
  location::counter_type beginLine, beginColumn, line, column, endLine, endColumn;
};

/// A model object holds its numbers as int: one beyond that range keeps the nearest it can hold.
int saturated(location::counter_type number) {
  return static_cast<int>(std::clamp<location::counter_type>(
      number, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void store(ozm::Location& locd, const LocationNumbers& numbers, const ozm::File& file) {
  locd.setBeginLine(saturated(numbers.beginLine));
  locd.setBeginColumn(saturated(numbers.beginColumn));
  locd.setLine(saturated(numbers.line));
  locd.setColumn(saturated(numbers.column));
  locd.setEndLine(saturated(numbers.endLine));
  locd.setEndColumn(saturated(numbers.endColumn));
  locd.setFile(file);
}

}  // namespace

void ParserBase::addFile(const std::string& fileName) {
  ozm::Root root(ozm::GetRoot(m_OM));
  ozm::File file(create<ozm::File>());
  file.setName(fileName);
  m_OM.update(file);
  root.addToFiles(file.getOid());
  m_OM.update(root);
  m_Files->add(deref<ozm::File>(file.getOid()));
}

void ParserBase::Files::add(const ozm::File& file) {
  m_InOrder.reserve(m_InOrder.size() + 1);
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
  const std::string* name = &locd.getFile().getName();
  return location(position(name, locd.getLine(), locd.getColumn()),
                  position(name, locd.getEndLine(), locd.getEndColumn()));
}

Name ParserBase::copyName(const ozm::Named& named) {
  return Name(named.getName(), getLocation(named));
}

void ParserBase::setLocation(ozm::Location& locd, const location& beginLoc, const location& endLoc,
                             const location& loc) const {
  assert(loc.begin.filename && "parser locations always name their text");
  const std::string& parsed = *loc.begin.filename;
  const bool shifted = overrideInForce(parsed);
  auto lineOf = [&](location::counter_type line) {
    return shifted ? lineUnderOverride(line) : line;
  };
  const LocationNumbers numbers{lineOf(beginLoc.begin.line), beginLoc.begin.column,
                                lineOf(loc.begin.line),      loc.begin.column,
                                lineOf(endLoc.end.line),     endLoc.end.column};
  store(locd, numbers, GetFile(shifted ? m_LocationFile : parsed));
}

void ParserBase::setLocation(ozm::Location& locd, const location& loc) const {
  setLocation(locd, loc, loc, loc);
}

void ParserBase::setLocation(ozm::Location& locd, const ozm::Location& other) const {
  const std::string& otherFile = other.getFile().getName();
  const bool shifted = overrideInForce(otherFile);
  auto lineOf = [&](location::counter_type line) {
    return shifted ? lineUnderOverride(line) : line;
  };
  const LocationNumbers numbers{lineOf(other.getBeginLine()), other.getBeginColumn(),
                                lineOf(other.getLine()),      other.getColumn(),
                                lineOf(other.getEndLine()),   other.getEndColumn()};
  store(locd, numbers, GetFile(shifted ? m_LocationFile : otherFile));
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
  std::unique_ptr<ozm::Location> copy(static_cast<ozm::Location*>(locd.clone()));
  setLocation(*copy, beginLoc, endLoc, loc);
  m_OM.update(*copy);
  return copy->getOid();
}

OID ParserBase::updateLocation(const ozm::Location& locd, const location& loc) {
  return updateLocation(locd, loc, loc, loc);
}

OID ParserBase::updateLocation(OID oid, const location& beginLoc, const location& endLoc,
                               const location& loc) {
  return updateLocation(deref<ozm::Location>(oid), beginLoc, endLoc, loc);
}

OID ParserBase::updateLocation(OID oid, const location& loc) {
  return updateLocation(deref<ozm::Location>(oid), loc, loc, loc);
}

OID ParserBase::updateLocation(const ozm::Location& locd, const ozm::Location& other) {
  std::unique_ptr<ozm::Location> copy(static_cast<ozm::Location*>(locd.clone()));
  setLocation(*copy, other);
  m_OM.update(*copy);
  return copy->getOid();
}

OID ParserBase::updateLocation(OID oid, OID other) {
  return updateLocation(deref<ozm::Location>(oid), deref<ozm::Location>(other));
}

}  // namespace language
