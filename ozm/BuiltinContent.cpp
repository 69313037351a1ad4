// The root of a model, its built-in content, and lookups by file name.
#include "ozm/BuiltinContent.h"

#include <utility>

#include "ozm/BuilderProtocol.h"

namespace ozm {

namespace {

const std::string GlobalNamespaceName;
const std::string OzmNamespaceName = "ozm";
const std::string DefaultInterfaceName;
const std::string IllegalEventName = "illegal";
const std::string BoolTypeName = "bool";

/// The first element of a view whose name is exactly name, or null.
template <typename View>
auto findByName(const View& view, const std::string& name) -> typename View::value_type {
  for (auto element : view) {
    if (element->getName() == name) return element;
  }
  return nullptr;
}

/// A committed new built-in; the empty name is the class default and is not written.
template <typename T>
OID createBuiltin(om::ObjectModel& OM, const std::string& name) {
  T copy(create<T>(OM));
  if (!name.empty()) copy.setName(name);
  OM.update(copy);
  return copy.getOid();
}

bool stemsFrom(const ModelDeclaration& model, const std::string& fileName) {
  return model.hasFile() && model.getFile().getName() == fileName;
}

}  // namespace

const Root& GetRoot(const om::ObjectModel& OM) {
  // Asked for by every location and built-in lookup, while a parse holds a parentless object
  // for each declaration not yet filed: the root found last is checked before any search.
  thread_local std::pair<const om::ObjectModel*, OID> last{nullptr, NULL_OID};
  if (last.first == &OM) {
    const om::Object* known = OM.tryFind(last.second);
    if (known != nullptr && om::IsType<Root>(*known) && OM.tryGetParent(*known) == nullptr) {
      return om::AsType<Root>(*known);
    }
  }
  for (const om::Object* object : OM.getRootObjectsVec()) {
    if (om::IsType<Root>(*object)) {
      last = {&OM, object->getOid()};
      return om::AsType<Root>(*object);
    }
  }
  throw om::OMException("ObjectModel does not seem to contain a root object");
}

const Namespace* GetDefaultNamespace(const om::ObjectModel& OM) {
  return findByName(GetRoot(OM).getNamespaces(), GlobalNamespaceName);
}

const Namespace& GetDefaultNamespace(om::ObjectModel& OM) {
  if (const Namespace* found = findByName(GetRoot(OM).getNamespaces(), GlobalNamespaceName))
    return *found;
  const OID created = createBuiltin<Namespace>(OM, GlobalNamespaceName);
  Root root(GetRoot(OM));
  root.addToNamespaces(created);
  OM.update(root);
  return deref<Namespace>(created, OM);
}

const Namespace* GetOzmNamespace(const om::ObjectModel& OM) {
  const Namespace* global = GetDefaultNamespace(OM);
  return global ? findByName(global->getNamespaces(), OzmNamespaceName) : nullptr;
}

const Namespace& GetOzmNamespace(om::ObjectModel& OM) {
  Namespace global(GetDefaultNamespace(OM));
  if (const Namespace* found = findByName(global.getNamespaces(), OzmNamespaceName)) return *found;
  const OID created = createBuiltin<Namespace>(OM, OzmNamespaceName);
  global.addToNamespaces(created);
  OM.update(global);
  return deref<Namespace>(created, OM);
}

const InterfaceDeclaration* GetDefaultInterface(const om::ObjectModel& OM) {
  const Namespace* global = GetDefaultNamespace(OM);
  return global ? findByName(global->getObjInterfaceDeclaration(), DefaultInterfaceName) : nullptr;
}

const InterfaceDeclaration& GetDefaultInterface(om::ObjectModel& OM) {
  Namespace global(GetDefaultNamespace(OM));
  if (const InterfaceDeclaration* found =
          findByName(global.getObjInterfaceDeclaration(), DefaultInterfaceName)) {
    return *found;
  }
  const OID created = createBuiltin<InterfaceDeclaration>(OM, DefaultInterfaceName);
  global.addToModels(created);
  OM.update(global);
  return deref<InterfaceDeclaration>(created, OM);
}

const EventDeclaration* GetIllegalEvent(const om::ObjectModel& OM) {
  const InterfaceDeclaration* intf = GetDefaultInterface(OM);
  return intf ? findByName(intf->getEvents(), IllegalEventName) : nullptr;
}

const EventDeclaration& GetIllegalEvent(om::ObjectModel& OM) {
  InterfaceDeclaration intf(GetDefaultInterface(OM));
  if (const EventDeclaration* found = findByName(intf.getEvents(), IllegalEventName)) return *found;
  EventDeclaration event(create<EventDeclaration>(OM));
  event.setName(IllegalEventName);
  event.setDirection(edirOut);
  OM.update(event);
  intf.addToEvents(event.getOid());
  OM.update(intf);
  return deref<EventDeclaration>(event.getOid(), OM);
}

const TypeDeclaration& GetBoolTypeDeclaration(om::ObjectModel& OM) {
  // Asked for once per interface by the passes: find it without copying the namespace.
  const Namespace& existing = GetDefaultNamespace(OM);
  if (const TypeDeclaration* found = findByName(existing.getTypes(), BoolTypeName)) return *found;
  Namespace global(existing);
  const OID created = createBuiltin<TypeDeclaration>(OM, BoolTypeName);
  global.addToTypes(created);
  OM.update(global);
  return deref<TypeDeclaration>(created, OM);
}

bool IsDefaultInterface(const InterfaceDeclaration& intf) {
  // Asked for each interface: one with another name is not it, without a search of the models.
  if (intf.getName() != DefaultInterfaceName) return false;
  const InterfaceDeclaration* defaultInterface =
      GetDefaultInterface(std::as_const(intf.getOwner()));
  return defaultInterface && defaultInterface->getOid() == intf.getOid();
}

bool IsIllegal(const EventInstance& e) {
  const EventDeclaration* illegal = GetIllegalEvent(std::as_const(e.getOwner()));
  if (!illegal) return false;
  const EventReference& event = e.getEvent();
  return event.hasDeclaration() && event.getDeclarationOid() == illegal->getOid();
}

const File& GetFile(const om::ObjectModel& objectModel, const std::string& fileName) {
  // By identity, up to the first match: building the list of every file for each lookup made
  // copying locations quadratic in the number of files.
  for (OID id : GetRoot(objectModel).getComposition(Root::FilesComposition)) {
    const File& file = om::AsType<File>(objectModel.find(id));
    if (file.getName() == fileName) return file;
  }
  throw om::OMException("ObjectModel does not seem to contain File object with name " + fileName);
}

const ModelDeclaration* FindModelByFileName(om::ObjectModel& objectModel,
                                            const std::string& fileName) {
  const ModelDeclaration* last = nullptr;
  for (const ModelDeclaration* model : GetRoot(objectModel).getNamespaces().getModels()) {
    if (stemsFrom(*model, fileName)) last = model;
  }
  return last;
}

ConstModelDeclarationVec FindModelsByFileName(om::ObjectModel& objectModel,
                                              const std::string& fileName) {
  ConstModelDeclarationVec found;
  for (const ModelDeclaration* model : GetRoot(objectModel).getNamespaces().getModels()) {
    if (stemsFrom(*model, fileName)) found.push_back(model);
  }
  return found;
}

}  // namespace ozm
