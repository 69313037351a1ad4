// A small object model for the query tests: declarations are built by hand with
// createRecursive and copy-then-update, and references are bound directly, so that the
// queries can be tested without the parser and the resolver.
#pragma once

#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"

namespace ozm::testing {

// Builds object models by hand from one repeated step: create an object with its required
// children, copy it, change the copy, commit it, and look the object up again by its identity. The
// add methods finish the child first, then edit the owner to hold it, and return the stored child
// so that it can be passed to the next call. A model is therefore built from the top down:
// namespace, then interface or component, then types, events, ports and behaviour. All objects
// belong to the one model held here, so the references handed out must not outlive this object.
class QueryTestModel {
 public:
  QueryTestModel() : m_Root(create<Root>()) {}

  om::ObjectModel& model() { return m_OM; }

  template <typename T>
  const T& create() {
    // The required children come into being with the object, which is why eventInstance and
    // makePort can edit a child reference straight after creation.
    return m_OM.createRecursiveAndCast<T>();
  }

  template <typename T>
  const T& stored(const T& object) const {
    // The lookup goes by identity, so the argument may be a local copy; the result is the object
    // that the model holds.
    return om::AsType<T>(m_OM.find(object.getOid()));
  }

  /// Copies the object, applies the change and commits the copy.
  template <typename T, typename Change>
  const T& edit(const T& object, Change change) {
    // The change works on a local copy, so if it throws, update is not reached and the object's
    // stored state is kept.
    T copy(object);
    change(copy);
    m_OM.update(copy);
    return stored(object);
  }

  template <typename T>
  const T& named(const std::string& name) {
    return edit(create<T>(), [&](T& copy) { copy.setName(name); });
  }

  const Namespace& addNamespace(const std::string& name) {
    const Namespace& ns = named<Namespace>(name);
    // The root is looked up before it is copied, so that the copy starts from the namespaces added
    // by earlier calls.
    edit(stored(m_Root), [&](Root& copy) { copy.addToNamespaces(ns.getOid()); });
    return stored(ns);
  }

  const InterfaceDeclaration& addInterface(const Namespace& ns, const std::string& name) {
    const InterfaceDeclaration& i = named<InterfaceDeclaration>(name);
    // The copy starts from the reference passed in, so callers must pass the model's own namespace
    // and not an older copy of it.
    edit(ns, [&](Namespace& copy) { copy.addToModels(i.getOid()); });
    return stored(i);
  }

  const ComponentDeclaration& addComponent(const Namespace& ns, const std::string& name) {
    const ComponentDeclaration& c = named<ComponentDeclaration>(name);
    // Components go into the same list of models as interfaces, in the order of the calls.
    edit(ns, [&](Namespace& copy) { copy.addToModels(c.getOid()); });
    return stored(c);
  }

  template <typename Owner>
  const EnumTypeDeclaration& addEnum(const Owner& owner, const std::string& name,
                                     const std::vector<std::string>& values) {
    const EnumTypeDeclaration& type = named<EnumTypeDeclaration>(name);
    OidVec ids;
    // The identities are collected in the order of the names, and the tests index by it: with red
    // and green, getValues()[1] is green.
    for (const std::string& value : values)
      ids.push_back(named<EnumValueDeclaration>(value).getOid());
    edit(type, [&](EnumTypeDeclaration& copy) { copy.addToValues(ids); });
    // Overload resolution picks the addType for the owner, so an owner that is neither a namespace
    // nor an interface does not compile.
    addType(owner, type);
    return stored(type);
  }

  template <typename Owner>
  const IntTypeDeclaration& addSubint(const Owner& owner, const std::string& name, int min,
                                      int max) {
    const IntTypeDeclaration& type = edit(create<IntTypeDeclaration>(), [&](auto& copy) {
      copy.setName(name);
      // The bounds are stored without a check, so that a test can ask for an empty subrange such
      // as 1 to 0.
      copy.setMinValue(min);
      copy.setMaxValue(max);
    });
    addType(owner, type);
    return stored(type);
  }

  template <typename Owner>
  const DataTypeDeclaration& addExtern(const Owner& owner, const std::string& name) {
    const DataTypeDeclaration& type = named<DataTypeDeclaration>(name);
    addType(owner, type);
    return stored(type);
  }

  template <typename Owner>
  const TypeDeclaration& addBool(const Owner& owner) {
    // A plain TypeDeclaration named bool stands for the boolean type. A second call would make a
    // second declaration, so tests share the one returned.
    const TypeDeclaration& type = named<TypeDeclaration>("bool");
    addType(owner, type);
    return stored(type);
  }

  const EventDeclaration& addEvent(const InterfaceDeclaration& i, const std::string& name,
                                   EventDirection direction,
                                   const TypeDeclaration* returnType = nullptr) {
    const EventDeclaration& e = edit(create<EventDeclaration>(), [&](EventDeclaration& copy) {
      copy.setName(name);
      copy.setDirection(direction);
      // The type reference is created and committed while the event's copy is still open, which
      // works because they are different objects. Without a return type nothing is set, and the
      // event counts as void.
      if (returnType) copy.setReturnType(typeReference(*returnType));
    });
    edit(i, [&](InterfaceDeclaration& copy) { copy.addToEvents(e.getOid()); });
    return stored(e);
  }

  /// A port typed by `i`; a null interface leaves the reference unresolved.
  const PortDeclaration& addPort(const ComponentDeclaration& c, const std::string& name,
                                 PortDirection direction, const InterfaceDeclaration* i) {
    const PortDeclaration& port = makePort<PortDeclaration>(name, direction, i);
    edit(c, [&](ComponentDeclaration& copy) { copy.addToPorts(port.getOid()); });
    return stored(port);
  }

  template <typename Model>
  const Behaviour& addBehaviour(const Model& model) {
    const Behaviour& b = create<Behaviour>();
    // Model is deduced, so this serves whichever declaration class has a setBehaviour; the lambda
    // needs that same class for its copy.
    edit(model, [&](Model& copy) { copy.setBehaviour(b); });
    return stored(b);
  }

  const InternalDeclaration& addInternal(const Behaviour& b, const std::string& name,
                                         const InterfaceDeclaration* i) {
    // An internal is given no provided or required side, hence the unknown direction.
    const InternalDeclaration& internal = makePort<InternalDeclaration>(name, idirUnknown, i);
    edit(b, [&](Behaviour& copy) { copy.addToInternals(internal.getOid()); });
    return stored(internal);
  }

  /// An event instance written as `text`; the references are bound when declarations are given.
  const EventInstance& eventInstance(const std::string& text, const EventDeclaration* event,
                                     const PortDeclaration* port = nullptr, bool withPort = false) {
    // The text is stored as the name and not parsed: "p.a" refers to port p and event a only when
    // both declarations are passed too.
    const EventInstance& instance = named<EventInstance>(text);
    if (event) {
      edit(instance.getEvent(), [&](EventReference& copy) { copy.setDeclaration(*event); });
    }
    // The port reference is optional in an instance, so it is made on demand. Passing withPort
    // without a port gives a reference that is present but unbound.
    if (port || withPort) {
      const PortReference& reference = create<PortReference>();
      if (port) edit(reference, [&](PortReference& copy) { copy.setDeclaration(*port); });
      edit(instance, [&](EventInstance& copy) { copy.setPort(reference); });
    }
    return stored(instance);
  }

  /// Replaces the placeholder child of a 1..1 composition, or fills a 0..1 one.
  template <typename Owner, typename Child, typename Setter>
  const Owner& setChild(const Owner& owner, const Child& child, Setter setter) {
    return edit(owner, [&](Owner& copy) { (copy.*setter)(child); });
  }

  template <typename... Statements>
  const CompoundStatement& compound(const Statements&... statements) {
    // The comma fold adds the statements from left to right, which keeps the argument order; with
    // no arguments the compound stays empty.
    return edit(create<CompoundStatement>(),
                [&](CompoundStatement& copy) { (copy.addToStatements(statements.getOid()), ...); });
  }

 private:
  const TypeReference& typeReference(const TypeDeclaration& type) {
    return edit(create<TypeReference>(), [&](TypeReference& copy) {
      copy.setName(type.getName());
      copy.setDeclaration(type);
    });
  }

  void addType(const Namespace& owner, const TypeDeclaration& type) {
    edit(owner, [&](Namespace& copy) { copy.addToTypes(type.getOid()); });
  }
  void addType(const InterfaceDeclaration& owner, const TypeDeclaration& type) {
    edit(owner, [&](InterfaceDeclaration& copy) { copy.addToTypes(type.getOid()); });
  }

  template <typename Port>
  const Port& makePort(const std::string& name, PortDirection direction,
                       const InterfaceDeclaration* i) {
    const Port& port = edit(create<Port>(), [&](Port& copy) {
      copy.setName(name);
      copy.setDirection(direction);
    });
    if (i) {
      // The interface reference is an object of its own, so it is edited separately from the port.
      // Name and declaration are set together, to leave it as a resolved reference would be.
      edit(port.getInterface(), [&](InterfaceReference& copy) {
        copy.setName(i->getName());
        copy.setDeclaration(i->getOid());
      });
    }
    return stored(port);
  }

  // Members are initialized in this order: the model needs the factory, and the root is created
  // through the model. Moving m_Root up would use the model before it is constructed.
  Factory m_Factory;
  om::ObjectModel m_OM{m_Factory};
  const Root& m_Root;
};

}  // namespace ozm::testing
