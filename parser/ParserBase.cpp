// The parts of the parser base that need no model objects: construction and the name helpers.
#include "parser/ParserBase.h"

namespace language {

namespace {

using NameIter = NameSpan::iterator;

/// Joins the parts [first, last) by "."; the range runs from the first's begin to the last's end.
Name joinParts(NameIter first, NameIter last) {
  if (first == last) return Name();
  Name joined(first->id, location(first->loc.begin, (last - 1)->loc.end));
  for (NameIter part = first + 1; part != last; ++part) {
    joined.id += '.';
    joined.id += part->id;
  }
  return joined;
}

}  // namespace

ParserBase::ParserBase(om::ObjectModel& om)
    : m_OM(om), m_Files(nullptr), m_OwnedFiles(std::make_unique<Files>()) {
  m_Files = m_OwnedFiles.get();
}

ParserBase::ParserBase(om::ObjectModel& om, Files* files) : m_OM(om), m_Files(files) {}

ParserBase::~ParserBase() = default;

Name ParserBase::concatNames(const Name& a, const Name& b) {
  return Name(a.id + "." + b.id, location(a.loc.begin, b.loc.end));
}

Name ParserBase::concatNames(NameSpan names) {
  return joinParts(names.begin(), names.end());
}

std::string ParserBase::concatNameIds(NameSpan names) {
  return concatNames(names).id;
}

Name ParserBase::firstName(NameSpan names) {
  return names.empty() ? Name() : names.front();
}

Name ParserBase::lastName(NameSpan names) {
  return names.empty() ? Name() : names.back();
}

Name ParserBase::prepartName(NameSpan names) {
  if (names.size() < 2) return Name();
  return joinParts(names.begin(), names.end() - 1);
}

Name ParserBase::tailName(NameSpan names) {
  if (names.size() < 2) return Name();
  return joinParts(names.begin() + 1, names.end());
}

NameVec ParserBase::tail(NameSpan names) {
  if (names.size() < 2) return NameVec();
  return NameVec(names.begin() + 1, names.end());
}

}  // namespace language
