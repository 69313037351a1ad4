// Graph view of one system: which component instances take part in a cycle of "requires"
// bindings, and whether the system contains itself through the systems of its components.
#pragma once

#include <map>
#include <set>

#include "ozm/AllClasses.g.h"

namespace language {

/// Built from one resolved system, which it only reads; unresolved instances and bindings are
/// left out.
class SystemGraph {
 public:
  enum CyclicStatus { Unknown = 0, Pending = 1, NonCyclic = 2, Cyclic = 3 };

  struct CompInst {
    const ozm::ComponentInstanceDeclaration* inst = nullptr;
    CyclicStatus status = Unknown;
    /// The instances that this one requires through bindings of its requires ports.
    std::set<CompInst*> required;
  };

  struct Sys {
    const ozm::System* system = nullptr;
    CyclicStatus status = Unknown;
  };

  explicit SystemGraph(const ozm::System& system);
  SystemGraph(const SystemGraph&) = delete;
  SystemGraph& operator=(const SystemGraph&) = delete;

  /// inst must be an instance of the system the graph was built from.
  bool isCyclic(const ozm::ComponentInstanceDeclaration& inst) const;
  /// system must be the system the graph was built from.
  bool isRecursive(const ozm::System& system) const;

  /// Cyclic when the instance lies on a cycle of requirements or requires one that does.
  CyclicStatus traverse(CompInst& node);
  /// Cyclic when expanding the system meets a system that is still being expanded.
  CyclicStatus recurse(Sys& node);

  // Keyed by the model objects' addresses; map nodes never move, so pointers to them stay valid.
  std::map<const ozm::ComponentInstanceDeclaration*, CompInst> instances;
  std::map<const ozm::System*, Sys> systems;

 private:
  void addRequirements(const ozm::System& system);
  Sys& systemNode(const ozm::System& system);
};

}  // namespace language
