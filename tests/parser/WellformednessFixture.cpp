// Binding of declaration references by name for the well-formedness tests: enough of name
// resolution for small models whose names are unique.
#include "tests/parser/WellformednessFixture.h"

namespace parsertest {

namespace {

// Looks up the declaration for each reference in a parsed model by its simple name and binds the
// two. bindReferences() drives the work in three passes over one list of objects, while
// findNamed(), findPort() and findEvent() choose the target. The passes depend on each other: a
// port is found through its instance's component, and an event through its port's interface.
// Namespaces are ignored for interfaces and types, where this function cuts "N.I" down to "I", so
// a model with two declarations of the same name would get the first one found.
std::string lastPart(const std::string& dotted) {
  const std::size_t dot = dotted.rfind('.');
  return dot == std::string::npos ? dotted : dotted.substr(dot + 1);
}

}  // namespace

// Returns the first match in tree order, or null. The class must derive from Named, as the name is
// read through that type.
const om::Object* WellformednessFixture::findNamed(std::string_view className,
                                                   const std::string& name,
                                                   const om::Object* within) const {
  // A null scope means the whole model, so a caller with a failed lookup must not pass its null
  // on.
  if (within == nullptr) within = &ozm::GetRoot(model);
  for (const om::Object* object : model.getTreeVec(*within)) {
    // Accepts derived classes, so asking for TypeDeclaration also finds its more specific kinds.
    if (!object->getDefinition().isDerivedFrom(className)) continue;
    if (om::AsType<ozm::Named>(*object).getName() == name) return object;
  }
  return nullptr;
}

const ozm::PortDeclaration* WellformednessFixture::findPort(
    const ozm::PortReference& reference) const {
  // A port named without an instance belongs to the component around the reference.
  const om::Object* scope = reference.tryGetParentOfType(ozm::ComponentDeclaration::ClassName);
  const om::Object& parent = reference.getParent();
  if (const auto* side = dynamic_cast<const ozm::InterfaceInstance*>(&parent)) {
    if (const ozm::ComponentInstanceReference* instance = side->tryGetComponent()) {
      const ozm::ComponentInstanceDeclaration* declaration = instance->tryGetDeclaration();
      // With an instance the enclosing component no longer applies, even if the instance is
      // unresolved.
      scope = declaration ? declaration->getComponent().tryGetDeclaration() : nullptr;
    }
  }
  // Without this, findNamed() would search the whole model and could return a port of the same
  // name from another component.
  if (scope == nullptr) return nullptr;
  const om::Object* port = findNamed(ozm::PortDeclaration::ClassName, reference.getName(), scope);
  return port ? &om::AsType<ozm::PortDeclaration>(*port) : nullptr;
}

const om::Object* WellformednessFixture::findEvent(const ozm::EventReference& reference) {
  const auto& instance = om::AsType<ozm::EventInstance>(reference.getParent());
  if (language::ParserBase::isBuiltin(reference.getName()))
    return parser.tryGetBuiltinEvent(instance);
  // Without a port the event belongs to the interface around it, as in an interface's own
  // behaviour.
  const om::Object* scope = instance.tryGetParentOfType(ozm::InterfaceDeclaration::ClassName);
  if (const ozm::PortReference* port = instance.tryGetPort()) {
    const ozm::PortDeclaration* declaration = port->tryGetDeclaration();
    scope = declaration ? declaration->getInterface().tryGetDeclaration() : nullptr;
  }
  if (scope == nullptr) return nullptr;
  for (const ozm::EventDeclaration* event :
       om::AsType<ozm::InterfaceDeclaration>(*scope).getEvents()) {
    if (event->getName() == reference.getName()) return event;
  }
  return nullptr;
}

void WellformednessFixture::bindReferences() {
  // Taken once and used by all three passes, which read through these pointers what the earlier
  // passes have bound.
  const om::ConstObjectVec all = model.getTreeVec(ozm::GetRoot(model));
  for (const om::Object* object : all) {
    if (const auto* intf = dynamic_cast<const ozm::InterfaceReference*>(object)) {
      bind(*intf, findNamed(ozm::InterfaceDeclaration::ClassName, lastPart(intf->getName())));
    } else if (const auto* comp = dynamic_cast<const ozm::ComponentReference*>(object)) {
      bind(*comp, findNamed(ozm::ComponentDeclaration::ClassName, comp->getName()));
    } else if (const auto* typ = dynamic_cast<const ozm::TypeReference*>(object)) {
      bind(*typ, typ->getName() == "bool"
                     ? &ozm::GetBoolTypeDeclaration(model)
                     : findNamed(ozm::TypeDeclaration::ClassName, lastPart(typ->getName())));
    } else if (const auto* function = dynamic_cast<const ozm::FunctionReference*>(object)) {
      bind(*function, findNamed(ozm::FunctionDeclaration::ClassName, function->getName()));
    } else if (const auto* instance =
                   dynamic_cast<const ozm::ComponentInstanceReference*>(object)) {
      // Instance names are looked up only within the enclosing system, so two systems may use the
      // same ones.
      bind(*instance, findNamed(ozm::ComponentInstanceDeclaration::ClassName, instance->getName(),
                                instance->tryGetParentOfType(ozm::System::ClassName)));
    }
  }
  // Ports need the instances and interfaces above; events need the ports.
  for (const om::Object* object : all) {
    if (const auto* port = dynamic_cast<const ozm::PortReference*>(object))
      bind(*port, findPort(*port));
  }
  for (const om::Object* object : all) {
    if (const auto* event = dynamic_cast<const ozm::EventReference*>(object))
      bind(*event, findEvent(*event));
  }
}

}  // namespace parsertest
