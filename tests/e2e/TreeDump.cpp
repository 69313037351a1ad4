// Walks a subtree with an explicit stack, so that deep models dump without deep recursion.
#include "tests/e2e/TreeDump.h"

#include <sstream>
#include <utility>
#include <vector>

#include "ozm/AllClasses.g.h"

namespace ozmtest {

namespace {

// An object waiting to be printed, with the name of the composition that holds it and its distance
// from the top. The object is only pointed to, so the tree must outlive the walk.
struct Entry {
  const om::Object* object;
  std::string member;
  int depth;
};

// The checks are independent, so an object that passes several casts gets every flag that is set,
// in this fixed order.
void writeFlags(std::ostream& out, const om::Object& object) {
  if (const auto* model = dynamic_cast<const ozm::ModelDeclaration*>(&object)) {
    if (model->getImported()) out << " imported";
  }
  if (const auto* component = dynamic_cast<const ozm::ComponentDeclaration*>(&object)) {
    if (component->getForeign()) out << " foreign";
  }
  if (const auto* instance = dynamic_cast<const ozm::EventInstance*>(&object)) {
    if (instance->getParentheses()) out << " ()";
  }
  if (const auto* end = dynamic_cast<const ozm::InterfaceInstance*>(&object)) {
    if (end->getWildcard()) out << " wildcard";
  }
}

void writeLine(std::ostream& out, const Entry& entry) {
  const om::Object& object = *entry.object;
  // Two spaces a level: an object at depth 3 starts after six.
  out << std::string(2 * entry.depth, ' ');
  // The top object has no member name, so its line starts with the class.
  if (!entry.member.empty()) out << entry.member << ": ";
  std::string name = object.getClassName();
  if (name.rfind("ozm::", 0) == 0) name.erase(0, 5);
  out << name;
  // The first matching cast decides, so an object prints a name or a constant value, not both.
  if (const auto* named = dynamic_cast<const ozm::Named*>(&object)) {
    out << " '" << named->getName() << "'";
  } else if (const auto* nameExpression = dynamic_cast<const ozm::NameExpression*>(&object)) {
    out << " '" << nameExpression->getName() << "'";
  } else if (const auto* integer = dynamic_cast<const ozm::IntConstantExpression*>(&object)) {
    out << ' ' << integer->getValue();
  } else if (const auto* boolean = dynamic_cast<const ozm::BooleanConstantExpression*>(&object)) {
    out << (boolean->getValue() == ozm::boolTrue ? " true" : " false");
  }
  if (const auto* located = dynamic_cast<const ozm::Location*>(&object)) {
    out << " @";
    // The text's own file is the rule; only a file named by a directive is shown.
    if (located->hasFile() && located->getFile().getName() != "model.ozm") {
      out << located->getFile().getName() << ':';
    }
    out << located->getLine() << ':' << located->getColumn();
  }
  writeFlags(out, object);
  out << '\n';
}

}  // namespace

std::string dumpTree(const om::Object& top) {
  std::ostringstream out;
  std::vector<Entry> pending{{&top, "", 0}};
  while (!pending.empty()) {
    // Taken out before the pop destroys the element; a reference would also dangle once the insert
    // below reallocates the stack.
    const Entry entry = std::move(pending.back());
    pending.pop_back();
    writeLine(out, entry);
    std::vector<Entry> children;
    for (const auto& composition : entry.object->getCompositionDefs()) {
      for (const om::Object* child : entry.object->getCompositionObjects(composition.first)) {
        children.push_back({child, composition.first, entry.depth + 1});
      }
    }
    // The stack gives back its last entry first, so children go on reversed: for A, B the push
    // order is B, A, and A's whole subtree prints before B.
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
  return out.str();
}

}  // namespace ozmtest
