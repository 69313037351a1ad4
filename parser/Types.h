// Values that the grammar carries: identifiers with their ranges, dotted names, call forms and
// port directions.
#pragma once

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

/// A dotted name that may carry a parenthesised argument list of expressions.
struct Compound {
  Compound() = default;
  explicit Compound(NameVec dotted) : names(std::move(dotted)) {}
  /// Written with parentheses, even when the list is empty.
  Compound(NameVec dotted, OidVec arguments)
      : names(std::move(dotted)), hasargs(true), args(std::move(arguments)) {}

  NameVec names;
  bool hasargs = false;
  OidVec args;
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
