// System graph. Both searches keep their path on an explicit stack: chains of bindings and the
// nesting of systems are as deep as the model text makes them.
#include "parser/SystemGraph.h"

#include <cassert>
#include <vector>

namespace language {

namespace {

/// The instance and port an end of a binding names, when both references are resolved.
struct BoundEnd {
  // Both pointers start as null, so a caller has to test each before use.
  const ozm::ComponentInstanceDeclaration* inst = nullptr;
  const ozm::PortDeclaration* port = nullptr;
};

// A missing reference on either side leaves both pointers null. When both references are present,
// each is looked up separately, so one can be null while the other is set.
BoundEnd boundEnd(const ozm::InterfaceInstance& end) {
  BoundEnd bound;
  if (!end.hasComponent() || !end.hasPort()) return bound;
  bound.inst = end.getComponent().tryGetDeclaration();
  bound.port = end.getPort().tryGetDeclaration();
  return bound;
}

/// The system of the instance's component, when the component is resolved and has one.
const ozm::System* nestedSystem(const ozm::ComponentInstanceDeclaration& inst) {
  // Null covers both an unresolved component and one without a system; recurse treats either as
  // having nothing to expand.
  const ozm::ComponentDeclaration* component = inst.getComponent().tryGetDeclaration();
  if (component == nullptr || !component->hasSystem()) return nullptr;
  return &component->getSystem();
}

}  // namespace

// The order matters: addRequirements links only instances that already have a node, and traverse
// needs the links complete before it gives a verdict. The queries afterwards just read the stored
// statuses.
SystemGraph::SystemGraph(const ozm::System& system) {
  Sys& root = systemNode(system);
  for (const ozm::ComponentInstanceDeclaration* inst : system.getInstances())
    instances.try_emplace(inst, CompInst{inst, Unknown, {}});
  addRequirements(system);
  for (auto& [inst, node] : instances) traverse(node);
  recurse(root);
}

// There is one node for each system, however many instances lead to it. An existing node comes
// back with its status untouched, which lets recurse recognise a system that is still open.
SystemGraph::Sys& SystemGraph::systemNode(const ozm::System& system) {
  return systems.try_emplace(&system, Sys{&system, Unknown}).first->second;
}

// A link runs from the instance with the requires port to the one at the other end. Each end is
// judged by itself: if a's port is required and b's is not, only a requires b; if both are
// required, the links run both ways and form a cycle. Repeated bindings add nothing to the set.
void SystemGraph::addRequirements(const ozm::System& system) {
  for (const ozm::BindingStatement* binding : system.getObjBindingStatement()) {
    const ozm::InterfaceInstance& left = binding->getLeft();
    const ozm::InterfaceInstance& right = binding->getRight();
    if (left.getWildcard() || right.getWildcard()) continue;
    BoundEnd l = boundEnd(left);
    BoundEnd r = boundEnd(right);
    if (l.inst == nullptr || l.port == nullptr || r.inst == nullptr || r.port == nullptr) continue;
    auto lNode = instances.find(l.inst);
    auto rNode = instances.find(r.inst);
    // An instance of another system is no node of this graph.
    if (lNode == instances.end() || rNode == instances.end()) continue;
    if (l.port->getDirection() == ozm::idirRequired) lNode->second.required.insert(&rNode->second);
    if (r.port->getDirection() == ozm::idirRequired) rNode->second.required.insert(&lNode->second);
  }
}

// An instance without a node answers false.
bool SystemGraph::isCyclic(const ozm::ComponentInstanceDeclaration& inst) const {
  auto found = instances.find(&inst);
  return found != instances.end() && found->second.status == Cyclic;
}

bool SystemGraph::isRecursive(const ozm::System& system) const {
  auto found = systems.find(&system);
  return found != systems.end() && found->second.status == Cyclic;
}

// A depth-first search in which Pending means "on the current path". With a requiring b and b
// requiring a, the step from b finds a Pending and marks both Cyclic. If c requires a and is
// visited later, it becomes Cyclic too, without lying on the cycle.
SystemGraph::CyclicStatus SystemGraph::traverse(CompInst& start) {
  struct Frame {
    CompInst* node;
    std::set<CompInst*>::const_iterator next;
  };
  if (start.status == Pending) start.status = Cyclic;
  if (start.status != Unknown) return start.status;
  start.status = Pending;
  std::vector<Frame> path{{&start, start.required.begin()}};
  while (!path.empty()) {
    Frame& top = path.back();
    if (top.next == top.node->required.end()) {
      // The node is copied out because pop_back destroys the frame that top refers to.
      CompInst* done = top.node;
      // Only a node still Pending is cleared; a Cyclic mark set while it was open must survive.
      if (done->status == Pending) done->status = NonCyclic;
      path.pop_back();
      if (!path.empty() && done->status == Cyclic) path.back().node->status = Cyclic;
      continue;
    }
    // The iterator moves on before any push, since push_back may reallocate the path and leave top
    // dangling.
    CompInst* child = *top.next++;
    if (child->status == Unknown) {
      child->status = Pending;
      path.push_back(Frame{child, child->required.begin()});
      continue;
    }
    if (child->status == Pending) child->status = Cyclic;
    if (child->status == Cyclic) top.node->status = Cyclic;
  }
  return start.status;
}

// The complete verdict is the starting system's. If A holds B, B holds C and C holds A, then A and
// C become Cyclic while B ends NonCyclic. If A merely holds a B that holds itself, A stays
// NonCyclic.
SystemGraph::CyclicStatus SystemGraph::recurse(Sys& start) {
  struct Frame {
    Sys* node;
    ozm::ConstComponentInstanceDeclarationVec insts;
    std::size_t next;
  };
  if (start.status == Pending) start.status = Cyclic;
  if (start.status != Unknown) return start.status;
  start.status = Pending;
  // The frame keeps the instance list itself and an index into it, which stays valid when the path
  // grows and its frames are moved.
  std::vector<Frame> path{{&start, start.system->getInstances(), 0}};
  while (!path.empty()) {
    Frame& top = path.back();
    if (top.next == top.insts.size()) {
      if (top.node->status == Pending) top.node->status = NonCyclic;
      path.pop_back();
      continue;
    }
    const ozm::System* nested = nestedSystem(*top.insts[top.next++]);
    if (nested == nullptr) continue;
    Sys& child = systemNode(*nested);
    if (child.status == Pending) {
      child.status = Cyclic;
      top.node->status = Cyclic;
    } else if (child.status == Unknown) {
      // A nested system's verdict is not passed up: only the system found still open counts.
      child.status = Pending;
      path.push_back(Frame{&child, nested->getInstances(), 0});
    }
  }
  return start.status;
}

}  // namespace language
