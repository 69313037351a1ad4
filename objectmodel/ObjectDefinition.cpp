// The base class definition and the member-definition registry of a class.
#include "objectmodel/ObjectDefinition.h"

#include "objectmodel/OMException.h"
#include "objectmodel/Object.h"

namespace om {

namespace {

// The map's transparent comparison lets the search take the view as it is, without building a
// std::string. The prefix in what runs up to the quoted name, so a missing "size" reads:
// getPropertyDef(): property not found: "size".
template <class Map>
const typename Map::mapped_type& lookup(const Map& map, std::string_view name, const char* what) {
  auto it = map.find(name);
  if (it == map.end()) throw OMException(std::string(what) + "\"" + std::string(name) + "\"");
  return it->second;
}

// The kind is glued to the letter A, article included: " property" gives "A property named" and "n
// association" gives "An association named".
template <class Map>
const typename Map::mapped_type& define(Map& map, std::string_view name,
                                        const typename Map::mapped_type& def, const char* kind) {
  // Tested first because emplace would quietly keep the old definition and hand that one back.
  if (map.count(name) != 0) {
    throw OMException(std::string("A") + kind + " named \"" + std::string(name) +
                      "\" already exists");
  }
  // The result refers to the map's own copy, and std::map never moves its nodes, so the address
  // holds while later members are defined.
  return map.emplace(name, def).first->second;
}

/// Keeps the slots in name order; the room is made before the definition is entered, so that a
/// refused allocation leaves both as they were.
template <class Map, class Slots>
void defineSlot(Map& map, Slots& slots, std::string_view name, const typename Map::mapped_type& def,
                std::uint32_t offset, const char* kind) {
  slots.reserve(slots.size() + 1);
  // The slot must point at this stored copy, since def belongs to the caller and may be gone after
  // the call.
  const auto& stored = define(map, name, def, kind);
  // Stops at the first name not less than the new one: with slots a and c, b stops at c and goes
  // in before it. Equal names were refused above, so the order is strict.
  auto place = slots.begin();
  while (place != slots.end() && place->name < name) ++place;
  slots.insert(place, {name, offset, &stored});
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

// The call is virtual, so a definition that overrides only getClassName is serialized under that
// name too.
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

// Properties enter the name map alone; no slot is kept for them, hence no offset.
void ObjectDefinition::defineProperty(std::string_view name, const PropertyDefinition& def) {
  define(m_PropertyDefs, name, def, " property");
}

void ObjectDefinition::defineAssociation(std::string_view name, const AssociationDefinition& def,
                                         std::uint32_t offset) {
  defineSlot(m_AssociationDefs, m_AssociationSlots, name, def, offset, "n association");
}

void ObjectDefinition::defineComposition(std::string_view name, const CompositionDefinition& def,
                                         std::uint32_t offset) {
  defineSlot(m_CompositionDefs, m_CompositionSlots, name, def, offset, " composition");
}

}  // namespace om
