// The root of a model, the built-in content that no model file declares (the global
// namespace, the namespace "ozm", the default interface with its event "illegal", the type
// "bool"), and lookups of files and models by file name.
#pragma once

#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"

namespace ozm {

/// Throws when the model holds no ozm::Root among its parentless objects.
const ozm::Root& GetRoot(const om::ObjectModel& OM);

// Each built-in comes as a pair: the const model only finds it (null when absent), the
// mutable one finds it or creates it, appended at the end of its container.

const ozm::Namespace* GetDefaultNamespace(const om::ObjectModel& OM);
const ozm::Namespace& GetDefaultNamespace(om::ObjectModel& OM);

const ozm::Namespace* GetOzmNamespace(const om::ObjectModel& OM);
const ozm::Namespace& GetOzmNamespace(om::ObjectModel& OM);

const ozm::InterfaceDeclaration* GetDefaultInterface(const om::ObjectModel& OM);
const ozm::InterfaceDeclaration& GetDefaultInterface(om::ObjectModel& OM);

const ozm::EventDeclaration* GetIllegalEvent(const om::ObjectModel& OM);
const ozm::EventDeclaration& GetIllegalEvent(om::ObjectModel& OM);

const ozm::TypeDeclaration& GetBoolTypeDeclaration(om::ObjectModel& OM);

/// By identity with the default interface of intf's own model; creates nothing.
bool IsDefaultInterface(const ozm::InterfaceDeclaration& intf);

/// True when e's event reference is resolved to the illegal event of e's model.
bool IsIllegal(const ozm::EventInstance& e);

/// The first file of that exact name; throws when there is none.
const ozm::File& GetFile(const om::ObjectModel& objectModel, const std::string& fileName);

/// The last model, among those of the root's own namespaces, that stems from fileName.
const ozm::ModelDeclaration* FindModelByFileName(om::ObjectModel& objectModel,
                                                 const std::string& fileName);

/// Every model of the root's own namespaces that stems from fileName, in stored order.
ozm::ConstModelDeclarationVec FindModelsByFileName(om::ObjectModel& objectModel,
                                                   const std::string& fileName);

}  // namespace ozm
