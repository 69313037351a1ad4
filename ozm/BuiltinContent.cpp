// The root of a model, its built-in content, and lookups by file name.
#include "ozm/BuiltinContent.h"

#include <string>
#include <string_view>
#include <utility>

#include "ozm/BuilderProtocol.h"

namespace ozm {

namespace {

constexpr std::string_view GlobalNamespaceName;
constexpr std::string_view OzmNamespaceName = "ozm";
constexpr std::string_view DefaultInterfaceName;
constexpr std::string_view IllegalEventName = "illegal";
constexpr std::string_view BoolTypeName = "bool";

/// The first element of a view whose name is exactly name, or null.
template <typename View>
auto findByName(const View& view, std::string_view name) -> typename View::value_type {
  for (auto element : view) {
    if (element->getName() == name) return element;
  }
  return nullptr;
}

/// A built-in found before, by identity, with the model it was found in: the passes ask for the
/// built-ins once per object, and finding one by name scans a list that grows with the model.
struct Remembered {
  const om::ObjectModel* model = nullptr;
  OID id = NULL_OID;
};

/// The remembered object while it is still a T of that name held by `container`, else null.
template <typename T>
const T* recall(const Remembered& known, const om::ObjectModel& OM, const om::Object& container,
                std::string_view name) {
  if (known.model != &OM) return nullptr;
  const om::Object* object = OM.tryFind(known.id);
  if (object == nullptr || !om::IsType<T>(*object)) return nullptr;
  const T& found = om::AsType<T>(*object);
  if (found.getName() != name || OM.tryGetParent(*object) != &container) return nullptr;
  return &found;
}

/// The first element of `viewOf()` named `name`, remembered in `known`; the view is built only
/// when the remembered one is gone.
template <typename T, typename ViewOf>
const T* findBuiltin(Remembered& known, const om::ObjectModel& OM, const om::Object& container,
                     std::string_view name, ViewOf viewOf) {
  if (const T* recalled = recall<T>(known, OM, container, name)) return recalled;
  const T* found = findByName(viewOf(), name);
  if (found != nullptr) known = {&OM, found->getOid()};
  return found;
}

/// A committed new built-in; the empty name is the class default and is not written.
template <typename T>
OID createBuiltin(om::ObjectModel& OM, std::string_view name) {
  T copy(create<T>(OM));
  if (!name.empty()) copy.setName(std::string(name));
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
  thread_local Remembered known;
  const Root& root = GetRoot(OM);
  return findBuiltin<Namespace>(known, OM, root, GlobalNamespaceName,
                                [&] { return root.getNamespaces(); });
}

const Namespace& GetDefaultNamespace(om::ObjectModel& OM) {
  if (const Namespace* found = GetDefaultNamespace(std::as_const(OM))) return *found;
  const OID created = createBuiltin<Namespace>(OM, GlobalNamespaceName);
  Root root(GetRoot(OM));
  root.addToNamespaces(created);
  OM.update(root);
  return deref<Namespace>(created, OM);
}

const Namespace* GetOzmNamespace(const om::ObjectModel& OM) {
  thread_local Remembered known;
  const Namespace* global = GetDefaultNamespace(OM);
  if (global == nullptr) return nullptr;
  return findBuiltin<Namespace>(known, OM, *global, OzmNamespaceName,
                                [&] { return global->getNamespaces(); });
}

const Namespace& GetOzmNamespace(om::ObjectModel& OM) {
  if (const Namespace* found = GetOzmNamespace(std::as_const(OM))) return *found;
  Namespace global(GetDefaultNamespace(OM));
  const OID created = createBuiltin<Namespace>(OM, OzmNamespaceName);
  global.addToNamespaces(created);
  OM.update(global);
  return deref<Namespace>(created, OM);
}

const InterfaceDeclaration* GetDefaultInterface(const om::ObjectModel& OM) {
  thread_local Remembered known;
  const Namespace* global = GetDefaultNamespace(OM);
  if (global == nullptr) return nullptr;
  return findBuiltin<InterfaceDeclaration>(known, OM, *global, DefaultInterfaceName,
                                           [&] { return global->getObjInterfaceDeclaration(); });
}

const InterfaceDeclaration& GetDefaultInterface(om::ObjectModel& OM) {
  if (const InterfaceDeclaration* found = GetDefaultInterface(std::as_const(OM))) return *found;
  Namespace global(GetDefaultNamespace(OM));
  const OID created = createBuiltin<InterfaceDeclaration>(OM, DefaultInterfaceName);
  global.addToModels(created);
  OM.update(global);
  return deref<InterfaceDeclaration>(created, OM);
}

const EventDeclaration* GetIllegalEvent(const om::ObjectModel& OM) {
  thread_local Remembered known;
  const InterfaceDeclaration* intf = GetDefaultInterface(OM);
  if (intf == nullptr) return nullptr;
  return findBuiltin<EventDeclaration>(known, OM, *intf, IllegalEventName,
                                       [&] { return intf->getEvents(); });
}

const EventDeclaration& GetIllegalEvent(om::ObjectModel& OM) {
  if (const EventDeclaration* found = GetIllegalEvent(std::as_const(OM))) return *found;
  InterfaceDeclaration intf(GetDefaultInterface(OM));
  EventDeclaration event(create<EventDeclaration>(OM));
  event.setName(std::string(IllegalEventName));
  event.setDirection(edirOut);
  OM.update(event);
  intf.addToEvents(event.getOid());
  OM.update(intf);
  return deref<EventDeclaration>(event.getOid(), OM);
}

const TypeDeclaration& GetBoolTypeDeclaration(om::ObjectModel& OM) {
  thread_local Remembered known;
  const Namespace& existing = GetDefaultNamespace(OM);
  if (const TypeDeclaration* found = findBuiltin<TypeDeclaration>(
          known, OM, existing, BoolTypeName, [&] { return existing.getTypes(); })) {
    return *found;
  }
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
  // Asked for every event instance: one resolved to an event of another name is not it.
  const EventReference& event = e.getEvent();
  if (!event.hasDeclaration()) return false;
  const om::ObjectModel& OM = std::as_const(e.getOwner());
  const om::Object* declaration = OM.tryFind(event.getDeclarationOid());
  if (declaration == nullptr || !om::IsType<EventDeclaration>(*declaration) ||
      om::AsType<EventDeclaration>(*declaration).getName() != IllegalEventName) {
    return false;
  }
  const EventDeclaration* illegal = GetIllegalEvent(OM);
  return illegal != nullptr && illegal->getOid() == declaration->getOid();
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
