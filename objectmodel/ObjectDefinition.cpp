// The base class definition and the member-definition registry of a class.
#include "objectmodel/ObjectDefinition.h"

#include "objectmodel/OMException.h"
#include "objectmodel/Object.h"

namespace om {

namespace {

template <class Map>
const typename Map::mapped_type& lookup(const Map& map, std::string_view name, const char* what) {
  auto it = map.find(name);
  if (it == map.end()) throw OMException(std::string(what) + "\"" + std::string(name) + "\"");
  return it->second;
}

template <class Map>
void define(Map& map, std::string_view name, const typename Map::mapped_type& def,
            const char* kind) {
  if (map.count(name) != 0) {
    throw OMException(std::string("A") + kind + " named \"" + std::string(name) +
                      "\" already exists");
  }
  map.emplace(name, def);
}

}  // namespace

ObjectDefinition::ObjectDefinition() = default;
ObjectDefinition::~ObjectDefinition() = default;

const std::string& ObjectDefinition::getClassName() const {
  // Made at the first question, inside the run, where a refused allocation is reported.
  static const std::string name(Object::ClassName);
  return name;
}

bool ObjectDefinition::isDerivedFrom(std::string_view className) const {
  return className == Object::ClassName;
}

const std::string& ObjectDefinition::getClassNameForSerialization() const {
  return getClassName();
}

const PropertyDefinition& ObjectDefinition::getPropertyDef(std::string_view name) const {
  return lookup(m_PropertyDefs, name, "getPropertyDef(): property not found: ");
}

const AssociationDefinition& ObjectDefinition::getAssociationDef(std::string_view name) const {
  return lookup(m_AssociationDefs, name, "getAssociationDef(): association not found: ");
}

const CompositionDefinition& ObjectDefinition::getCompositionDef(std::string_view name) const {
  return lookup(m_CompositionDefs, name, "getCompositionDef(): composition not found: ");
}

void ObjectDefinition::defineProperty(std::string_view name, const PropertyDefinition& def) {
  define(m_PropertyDefs, name, def, " property");
}

void ObjectDefinition::defineAssociation(std::string_view name, const AssociationDefinition& def) {
  define(m_AssociationDefs, name, def, "n association");
}

void ObjectDefinition::defineComposition(std::string_view name, const CompositionDefinition& def) {
  define(m_CompositionDefs, name, def, " composition");
}

}  // namespace om
