// Values that the grammar carries: identifiers with their ranges, dotted names, call forms and
// port directions.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "parser/ModelTypes.h"
#include "parser/location.h"

namespace language {

/// An identifier, or several joined by ".", with its source range (file names borrowed).
struct Name {
  Name() = default;
  Name(std::string text, const location& where) : id(std::move(text)), loc(where) {}

  std::string id;
  location loc;
};

/// A dotted name: one Name per part, in reading order; a leading "." is an empty first part.
using NameVec = std::vector<Name>;

/// The parts of a dotted name where the caller holds them: a NameVec, the grammar's stack, or a
/// braced list, which lives until the end of the call it is written in.
class NameSpan : public std::span<const Name> {
 public:
  NameSpan() = default;
  NameSpan(std::span<const Name> parts) : span(parts) {}
  NameSpan(const NameVec& parts) : span(parts) {}
  NameSpan(std::initializer_list<Name> parts) : span(parts.begin(), parts.size()) {}
};

using OidSpan = std::span<const OID>;

/// A dotted name that may carry a parenthesised argument list of expressions, both held by the
/// caller.
struct Compound {
  Compound() = default;
  explicit Compound(NameSpan dotted) : names(dotted) {}
  /// Written with parentheses, even when the list is empty.
  Compound(NameSpan dotted, OidSpan arguments) : names(dotted), hasargs(true), args(arguments) {}

  NameSpan names;
  bool hasargs = false;
  OidSpan args;
  OidVec copiedArgs() const { return OidVec(args.begin(), args.end()); }
};

/// The direction keywords of a port declaration.
struct Direction {
  Direction() = default;
  Direction(ozm::PortDirection dir, bool isInjected, bool isExternal)
      : direction(dir), injected(isInjected), external(isExternal) {}

  ozm::PortDirection direction = ozm::idirProvided;
  bool injected = false;
  bool external = false;
};

}  // namespace language
