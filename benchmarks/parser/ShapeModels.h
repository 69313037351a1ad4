// Model texts of one shape and a given size each: the shapes whose load cost may grow faster
// than their size (deep nesting, long chains, many functions, events, ports or instances).
#pragma once

#include <string>
#include <vector>

namespace bench {

/// One family of the load ladder: `text(units)` is a model of `units` repetitions of the
/// shape's unit (one nesting level, one function, one event, ...), about one line each.
struct Shape {
  const char* name;
  const char* unit;
  std::string (*text)(int units);
  std::vector<int> sizes;       // measured by default
  std::vector<int> largeSizes;  // measured on request only: too slow for a default run today
};

const std::vector<Shape>& loadShapes();

/// A model of at least `lines` lines: pairs of an interface and a component using it, with
/// guards, handlers, replies and expressions in their behaviours.
std::string mixedLines(int lines);

}  // namespace bench
