// Names, roles, ports and the lookup of trace names of an interpreted instance.
#include "interpreter/ModelInstance.h"

// Answers what an interpreted instance is called, which role it plays and which ports it has, for
// a whole model or for one port seen through its interface. A null port_instance marks the whole
// model, and the naming and role queries branch on it. Lookups of trace names go to the shared
// tables, built here from the same model.
ModelInstance::ModelInstance(const ozm::ModelDeclaration& model, StepKeeping keeping)
    : model(model),
      port_instance(nullptr),
      keeping(keeping),
      modelIsComponent(model.asComponentDeclaration() != nullptr),
      modelIsInterface(model.asInterfaceDeclaration() != nullptr),
      tables(std::make_shared<InstanceTables>(model)) {}

// The flags and tables read this->model, which is already bound because the class declares it
// ahead of them. Keeping stays at its default, so a port instance keeps all steps.
ModelInstance::ModelInstance(const ozm::PortDeclaration& port)
    : model(port.getInterface().getDeclaration()),
      port_instance(&port),
      modelIsComponent(this->model.asComponentDeclaration() != nullptr),
      modelIsInterface(this->model.asInterfaceDeclaration() != nullptr),
      tables(std::make_shared<InstanceTables>(this->model)) {}

std::string ModelInstance::getName() const {
  return port_instance != nullptr ? port_instance->getName() : model.getName();
}

std::string ModelInstance::getRoleName() const {
  // Without a port the role follows from the kind of model; with one, only its direction and, for
  // a required port, the external mark count.
  if (port_instance == nullptr) {
    if (isComponent()) return "component";
    if (isInterface()) return "interface";
    return "unknown";
  }
  if (port_instance->getDirection() == ozm::idirRequired) {
    return port_instance->getExternal() ? "required external" : "required";
  }
  if (port_instance->getDirection() == ozm::idirProvided) return "provided";
  return "unknown";
}

bool ModelInstance::isRequiredPort() const {
  return port_instance != nullptr && port_instance->getDirection() == ozm::idirRequired;
}

bool ModelInstance::isProvidedPort() const {
  return port_instance != nullptr && port_instance->getDirection() == ozm::idirProvided;
}

bool ModelInstance::isExternalPort() const {
  return port_instance != nullptr && port_instance->getExternal();
}

ozm::ConstPortDeclarationVec ModelInstance::getPorts() const {
  const ozm::ComponentDeclaration* component = model.asComponentDeclaration();
  // Anything but a component yields an empty list, so callers can loop without checking the kind
  // first.
  return component != nullptr ? component->getPorts() : ozm::ConstPortDeclarationVec();
}

ozm::ConstPortDeclarationVec ModelInstance::getProvidesPorts() const {
  ozm::ConstPortDeclarationVec provided;
  for (const ozm::PortDeclaration* port : getPorts()) {
    // Provided ports keep the order in which getPorts lists them.
    if (port->getDirection() == ozm::idirProvided) provided.push_back(port);
  }
  return provided;
}

ozm::PortEvent ModelInstance::getPortEvent(const std::string& portEventName) const {
  return tables->portEventNamed(portEventName);
}

bool ModelInstance::isOutputEvent(const std::string& portEventName) const {
  return tables->isOutputEvent(portEventName);
}

bool ModelInstance::isInputEvent(const std::string& portEventName) const {
  return tables->isInputEvent(portEventName);
}
