// What the interpreter looks up about one model again and again while it steps: trace names of
// the instance's events, and which compound statements choose declaratively. Built once per
// instance, since the model does not change while it is interpreted.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "ozm/AllClasses.g.h"
#include "ozm/Utilities.h"

class InstanceTables {
 public:
  explicit InstanceTables(const ozm::ModelDeclaration& model);

  /// The observable or internal event that a trace name stands for; null when none.
  const ozm::PortEvent* findEvent(const std::string& name) const;
  bool isOutputEvent(const std::string& name) const { return outputs.count(name) != 0; }
  bool isInputEvent(const std::string& name) const { return inputs.count(name) != 0; }
  /// The same answer as ozm::IsDeclarative, remembered for every compound of a nested chain.
  bool isDeclarative(const ozm::CompoundStatement& compound);

 private:
  std::unordered_map<std::string, ozm::PortEvent> events;
  std::unordered_set<std::string> outputs;
  std::unordered_set<std::string> inputs;
  std::unordered_map<const ozm::CompoundStatement*, bool> declarative;
};
