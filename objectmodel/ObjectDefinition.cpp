// The base class definition and the member-definition registry of a class.
#include "objectmodel/ObjectDefinition.h"

#include "objectmodel/OMException.h"
#include "objectmodel/Object.h"

namespace om {

namespace {

template <class Map>
const typename Map::mapped_type& lookup(const Map& map, const std::string& name, const char* what) {
  auto it = map.find(name);
  if (it == map.end()) throw OMException(std::string(what) + "\"" + name + "\"");
  return it->second;
}

template <class Map>
void define(Map& map, const std::string& name, const typename Map::mapped_type& def,
            const char* kind) {
  if (map.count(name) != 0) {
    throw OMException(std::string("A") + kind + " named \"" + name + "\" already exists");
  }
  map.emplace(name, def);
}

}  // namespace

ObjectDefinition::ObjectDefinition() = default;
ObjectDefinition::~ObjectDefinition() = default;

const std::string& ObjectDefinition::getClassName() const {
  return Object::ClassName;
}

bool ObjectDefinition::isDerivedFrom(const std::string& className) const {
  return className == Object::ClassName;
}

const std::string& ObjectDefinition::getClassNameForSerialization() const {
  return getClassName();
}

const PropertyDefinition& ObjectDefinition::getPropertyDef(const std::string& name) const {
  return lookup(m_PropertyDefs, name, "getPropertyDef(): property not found: ");
}

const AssociationDefinition& ObjectDefinition::getAssociationDef(const std::string& name) const {
  return lookup(m_AssociationDefs, name, "getAssociationDef(): association not found: ");
}

const CompositionDefinition& ObjectDefinition::getCompositionDef(const std::string& name) const {
  return lookup(m_CompositionDefs, name, "getCompositionDef(): composition not found: ");
}

void ObjectDefinition::defineProperty(const std::string& name, const PropertyDefinition& def) {
  define(m_PropertyDefs, name, def, " property");
}

void ObjectDefinition::defineAssociation(const std::string& name,
                                         const AssociationDefinition& def) {
  define(m_AssociationDefs, name, def, "n association");
}

void ObjectDefinition::defineComposition(const std::string& name,
                                         const CompositionDefinition& def) {
  define(m_CompositionDefs, name, def, " composition");
}

}  // namespace om
