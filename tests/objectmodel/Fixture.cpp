// Definitions, property protocol and factory of the test metamodel.
#include "tests/objectmodel/Fixture.h"

namespace fx {

namespace {

// Takes the default as a PropertyValue so that callers can pass a plain "" or 0 and have it
// converted. Every fixture property is serialized and always undoable.
om::PropertyDefinition propertyDef(ozm::PropertyType type, const ozm::PropertyValue& deflt) {
  return om::PropertyDefinition(type, om::PropertyValueBase(deflt),
                                om::PropertyDefinition::sfSerialized,
                                om::PropertyDefinition::ufAlwaysUndoable);
}

// A max of 0 leaves the number of children unbounded; a min of 1 makes a child mandatory.
om::CompositionDefinition compositionDef(std::string_view target, size_t min, size_t max) {
  return om::CompositionDefinition(target, min, max, om::CompositionDefinition::sfSerialized);
}

// One definition class serves every fixture class; `base` is the definition of the
// direct base class, null for classes derived from om::Object.
class FxDefinition : public om::ObjectDefinition {
 public:
  // Keeps a reference to the name and a bare pointer to the base, copying neither, so both must
  // outlive the definition. Callers pass static strings and definitions held in function-local
  // statics; a temporary string would leave the reference dangling.
  FxDefinition(const std::string& className, const om::ObjectDefinition* base)
      : m_ClassName(className), m_Base(base) {}
  const std::string& getClassName() const override { return m_ClassName; }
  const std::string& getClassNameForSerialization() const override { return m_ClassName; }
  // Climbs the chain of bases until a name matches. For SubLeaf, "fx::SubLeaf" matches at once and
  // "fx::Leaf" one step up; a name matched by neither is settled by om::ObjectDefinition at the
  // root.
  bool isDerivedFrom(std::string_view className) const override {
    if (className == m_ClassName) return true;
    return m_Base ? m_Base->isDerivedFrom(className)
                  : om::ObjectDefinition::isDerivedFrom(className);
  }
  using om::ObjectDefinition::defineAssociation;
  using om::ObjectDefinition::defineComposition;
  using om::ObjectDefinition::defineProperty;

 private:
  const std::string& m_ClassName;
  const om::ObjectDefinition* m_Base;
};

// Returns a mutable definition so that the properties can be added before leafDefinition publishes
// it as const.
FxDefinition* makeLeafDefinition() {
  auto* def = new FxDefinition(Leaf::ClassName, nullptr);
  def->defineProperty(Leaf::NameProperty, propertyDef(ozm::btString, ""));
  return def;
}

// Built once, on the first call. Leaf and SubLeaf both go through this function, so the base
// pointer in SubLeaf's definition is the very object that Leaf reports as its own.
const om::ObjectDefinition& leafDefinition() {
  static const om::ObjectDefinition* definition = makeLeafDefinition();
  return *definition;
}

}  // namespace

// The definitions refer to the class names in place and are built on demand, so these strings have
// to be initialized before a definition is first requested.
const std::string Leaf::ClassName = "fx::Leaf";
const std::string Leaf::NameProperty = "Name";
const std::string SubLeaf::ClassName = "fx::SubLeaf";
const std::string SubLeaf::WeightProperty = "Weight";
const std::string Box::ClassName = "fx::Box";
const std::string Box::LidComposition = "Lid";
const std::string Box::ItemsComposition = "Items";
const std::string Box::LinkAssociation = "Link";
const std::string Box::OthersAssociation = "Others";
const std::string Crate::ClassName = "fx::Crate";
const std::string Crate::InnerComposition = "Inner";
const std::string Crate::HandleComposition = "Handle";
const std::string Shelf::ClassName = "fx::Shelf";
const std::string Shelf::TopComposition = "Top";
const std::string Shelf::BottomComposition = "Bottom";

// --- Leaf ---

Leaf::Leaf(bool noDefinitions) : om::Object(noDefinitions), m_Name(new ozm::PropertyValue("")) {}

// Delegates to the constructor that SubLeaf also uses, so m_Name is set up in one place for both
// classes.
Leaf::Leaf() : Leaf(true) {}

// Copies no member itself: the work goes to om::Object, and the code that transfers m_Name is in
// tryAssignProperties.
Leaf& Leaf::operator=(const Leaf& other) {
  om::Object::operator=(other);
  return *this;
}

const om::ObjectDefinition& Leaf::getDefinition() const {
  return leafDefinition();
}

// Each class answers for its own property and passes other names to its base, so om::Object
// decides what happens to an unknown name.
const om::PropertyValueBase& Leaf::getProperty(std::string_view name) const {
  if (name == NameProperty) return m_Name;
  return om::Object::getProperty(name);
}

void Leaf::setProperty(std::string_view name, const om::PropertyValueBase& value) {
  if (name != NameProperty) return om::Object::setProperty(name, value);
  // The new text is fetched before m_Name is touched, so a failure while reading the value leaves
  // the old name in place.
  const std::string& text = ozm::PropCast(value)->getString();
  *ozm::PropCastRef(m_Name) = text;
}

// A source that is not a Leaf leaves the name as it was. A SubLeaf counts as a Leaf, so its name
// is taken over.
void Leaf::tryAssignProperties(const om::Object& other, bool ignore) {
  om::Object::tryAssignProperties(other, ignore);
  if (om::IsType<Leaf>(other)) m_Name = om::AsType<Leaf>(other).m_Name;
}

// The type test comes first because AsType throws on an object of another class.
bool Leaf::propertiesEqual(const om::Object& other) const {
  if (!om::IsType<Leaf>(other)) return false;
  if (m_Name != om::AsType<Leaf>(other).m_Name) return false;
  return om::Object::propertiesEqual(other);
}

// --- SubLeaf ---

SubLeaf::SubLeaf() : Leaf(true), m_Weight(new ozm::PropertyValue(0)) {}

const om::ObjectDefinition& SubLeaf::getDefinition() const {
  static const om::ObjectDefinition* definition = [] {
    auto* def = new FxDefinition(SubLeaf::ClassName, &leafDefinition());
    // Name is defined again because FxDefinition uses its base for isDerivedFrom alone and takes
    // over none of the base's properties.
    def->defineProperty(Leaf::NameProperty, propertyDef(ozm::btString, ""));
    def->defineProperty(WeightProperty, propertyDef(ozm::btInt, 0));
    return def;
  }();
  return *definition;
}

const om::PropertyValueBase& SubLeaf::getProperty(std::string_view name) const {
  if (name == WeightProperty) return m_Weight;
  return Leaf::getProperty(name);
}

void SubLeaf::setProperty(std::string_view name, const om::PropertyValueBase& value) {
  if (name != WeightProperty) return Leaf::setProperty(name, value);
  const int weight = ozm::PropCast(value)->getInt();
  *ozm::PropCastRef(m_Weight) = weight;
}

// Leaf handles the name first. Assigning from a plain Leaf therefore changes the name and keeps
// the current weight.
void SubLeaf::tryAssignProperties(const om::Object& other, bool ignore) {
  Leaf::tryAssignProperties(other, ignore);
  if (om::IsType<SubLeaf>(other)) m_Weight = om::AsType<SubLeaf>(other).m_Weight;
}

// A plain Leaf is rejected here even if its name matches, since it has no weight to compare.
bool SubLeaf::propertiesEqual(const om::Object& other) const {
  if (!om::IsType<SubLeaf>(other)) return false;
  if (m_Weight != om::AsType<SubLeaf>(other).m_Weight) return false;
  return Leaf::propertiesEqual(other);
}

// --- Box, Crate, Shelf ---

Box::Box() : om::Object(true) {}

// Links and children are registered with the offset of the member that stores them, so Box needs
// no accessor overrides of the kind Leaf has for its property. A new member has to be registered
// here with its own offset.
const om::ObjectDefinition& Box::getDefinition() const {
  static const om::ObjectDefinition* definition = [] {
    auto* def = new FxDefinition(Box::ClassName, nullptr);
    def->defineAssociation(
        LinkAssociation,
        om::AssociationDefinition(Leaf::ClassName, om::AssociationDefinition::atZeroOne, 1,
                                  om::AssociationDefinition::sfSerialized),
        OM_MEMBER_OFFSET(Box, m_Link));
    // Ordered with a maximum of 0: any number of leaves, and the same leaf may appear more than
    // once.
    def->defineAssociation(
        OthersAssociation,
        om::AssociationDefinition(Leaf::ClassName, om::AssociationDefinition::atOrdered, 0,
                                  om::AssociationDefinition::sfSerialized),
        OM_MEMBER_OFFSET(Box, m_Others));
    // The lid is mandatory and single, while Items below may be empty or hold any number of
    // leaves.
    def->defineComposition(LidComposition, compositionDef(Leaf::ClassName, 1, 1),
                           OM_MEMBER_OFFSET(Box, m_Lid));
    def->defineComposition(ItemsComposition, compositionDef(Leaf::ClassName, 0, 0),
                           OM_MEMBER_OFFSET(Box, m_Items));
    return def;
  }();
  return *definition;
}

Crate::Crate() : om::Object(true) {}

// Both children are mandatory, so a complete crate is four objects: the crate, its box, that box's
// lid and the handle.
const om::ObjectDefinition& Crate::getDefinition() const {
  static const om::ObjectDefinition* definition = [] {
    auto* def = new FxDefinition(Crate::ClassName, nullptr);
    def->defineComposition(InnerComposition, compositionDef(Box::ClassName, 1, 1),
                           OM_MEMBER_OFFSET(Crate, m_Inner));
    def->defineComposition(HandleComposition, compositionDef(Leaf::ClassName, 1, 1),
                           OM_MEMBER_OFFSET(Crate, m_Handle));
    return def;
  }();
  return *definition;
}

Shelf::Shelf() : om::Object(true) {}

const om::ObjectDefinition& Shelf::getDefinition() const {
  static const om::ObjectDefinition* definition = [] {
    auto* def = new FxDefinition(Shelf::ClassName, nullptr);
    // With om::Object as the target class a shelf can hold any object, other shelves included; the
    // deep chain test nests shelves through Top.
    def->defineComposition(TopComposition, compositionDef(om::Object::ClassName, 0, 0),
                           OM_MEMBER_OFFSET(Shelf, m_Top));
    def->defineComposition(BottomComposition, compositionDef(om::Object::ClassName, 0, 0),
                           OM_MEMBER_OFFSET(Shelf, m_Bottom));
    return def;
  }();
  return *definition;
}

// --- Factory ---

bool Factory::canCreate(std::string_view className) const {
  // Must list the same classes as create below; a class added to one has to be added to the other.
  return className == Leaf::ClassName || className == SubLeaf::ClassName ||
         className == Box::ClassName || className == Crate::ClassName ||
         className == Shelf::ClassName;
}

// Returns a newly allocated object through a raw pointer, so the receiver takes over ownership. An
// unlisted name, om::Object among them, throws and does not yield null.
om::Object* Factory::create(std::string_view className) {
  if (className == Leaf::ClassName) return new Leaf();
  if (className == SubLeaf::ClassName) return new SubLeaf();
  if (className == Box::ClassName) return new Box();
  if (className == Crate::ClassName) return new Crate();
  if (className == Shelf::ClassName) return new Shelf();
  throw om::OMException("Unkown class name \"" + std::string(className) + "\"");
}

}  // namespace fx
