// The parser base's services for the semantic passes: types of expressions, built-in events,
// the triggers of a model and the algebra of event-instance lists.

#include <memory>

#include "objectmodel/OMException.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/ParentOfClass.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Classification.h"
#include "ozm/EventInstanceBuilders.h"
#include "ozm/Visit.g.h"
#include "parser/ParserBase.h"
#include "parser/Triggers.h"

namespace language {

namespace {

// Views, so that a test of a name compares lengths before any character.
constexpr std::string_view OptionalEventName = "optional";
constexpr std::string_view InevitableEventName = "inevitable";
constexpr std::string_view IllegalEventName = "illegal";

template <typename T>
const T& stored(const om::ObjectModel& om, OID oid) {
  // The same checked lookup as deref, for code that has a model and no parser at hand.
  return om::AsType<T>(om.find(oid));
}

const ozm::TypeDeclaration* declarationOf(const ozm::TypeReference* type) {
  // A missing type reference and an unresolved one both end as null, so callers cannot tell them
  // apart.
  return type ? type->tryGetDeclaration() : nullptr;
}

const ozm::TypeDeclaration* typeOfVariable(const ozm::VariableExpression& expr) {
  // Two references are followed, from the expression to the variable and from the variable to its
  // type; either may be unresolved.
  const ozm::VariableDeclaration* variable = expr.getVariable().tryGetDeclaration();
  return variable ? variable->getType().tryGetDeclaration() : nullptr;
}

const ozm::TypeDeclaration* typeOfAction(const ozm::ActionExpression& expr) {
  const ozm::EventDeclaration* event = expr.getEvent().getEvent().tryGetDeclaration();
  // An event without a return type gives null, just as an unresolved event does.
  return event ? declarationOf(event->tryGetReturnType()) : nullptr;
}

const ozm::TypeDeclaration* typeOfCall(const ozm::FunctionCallExpression& expr) {
  const ozm::FunctionDeclaration* function = expr.getFunction().tryGetDeclaration();
  return function ? declarationOf(function->tryGetReturnType()) : nullptr;
}

const ozm::TypeDeclaration* typeOfEnumConstant(const ozm::EnumConstantExpression& expr) {
  const ozm::EnumValueDeclaration* value = expr.getValue().tryGetDeclaration();
  if (value == nullptr) return nullptr;
  // The enum type is found as the parent of the value, so a value not yet placed under its type
  // has no type here.
  const om::Object* parent = value->tryGetParent();
  return parent ? om::TryCast<ozm::EnumTypeDeclaration>(parent) : nullptr;
}

/// Arithmetic yields an integer, comparisons and logic a boolean.
bool yieldsInteger(ozm::BinaryOperatorKind kind) {
  using B = ozm::BinaryOperatorKind;
  // There is no default case, so a compiler that checks switches over enums can point out a new
  // kind that is not sorted here.
  switch (kind) {
    case B::PlusExpression:
    case B::MinusExpression:
      return true;
    case B::BooleanAndExpression:
    case B::BooleanOrExpression:
    case B::IsEqualExpression:
    case B::IsNotEqualExpression:
    case B::IsLessExpression:
    case B::IsLessEqualExpression:
    case B::IsGreaterExpression:
    case B::IsGreaterEqualExpression:
      return false;
  }
  ozm::unreachableKind();
}

}  // namespace

ozm::BooleanValue ParserBase::getBooleanValue(const Name& name) {
  // The comparison is case-sensitive: "False" gives boolTrue.
  return name.id == "false" ? ozm::boolFalse : ozm::boolTrue;
}

bool ParserBase::isBooleanType(const ozm::TypeDeclaration& typ) {
  return typ.getName() == "bool";
}

bool ParserBase::isEqualType(const ozm::TypeDeclaration& typ1, const ozm::TypeDeclaration& typ2) {
  // One and the same object is equal whatever its class; for enum types and others outside the two
  // families below, this is the only way to be equal.
  if (typ1.getOid() == typ2.getOid()) return true;
  const bool int1 = typ1.asIntTypeDeclaration() != nullptr;
  const bool int2 = typ2.asIntTypeDeclaration() != nullptr;
  // One integer type is enough to settle the answer: 0..3 against 0..7 is true, an integer against
  // a data type is false.
  if (int1 || int2) return int1 && int2;
  const bool data1 = typ1.asDataTypeDeclaration() != nullptr;
  const bool data2 = typ2.asDataTypeDeclaration() != nullptr;
  if (data1 || data2) return data1 && data2;
  return false;
}

// The fresh types are built aside and stored once: they need no children, so a creation and a
// committed copy would take the same identity for twice the work.
const ozm::TypeDeclaration& ParserBase::getIntType() const {
  auto type = std::make_unique<ozm::IntTypeDeclaration>();
  type->setOwner(&m_OM);
  type->setName("int");
  // The range 0..0 does not narrow comparisons, since isEqualType looks at the class of an integer
  // type and not at its bounds.
  type->setMinValue(0);
  type->setMaxValue(0);
  // The pointer is given away here, so the reference returned is taken from the result of the
  // insertion.
  return om::AsType<ozm::TypeDeclaration>(m_OM.insert(std::move(type)));
}

const ozm::TypeDeclaration& ParserBase::getIntType(const ozm::Expression&) const {
  return getIntType();
}

const ozm::TypeDeclaration& ParserBase::getDataType() const {
  auto type = std::make_unique<ozm::DataTypeDeclaration>();
  type->setOwner(&m_OM);
  // isEqualType goes by class, so this name plays no part in recognising a data type.
  type->setName("$data$");
  type->setValue("");
  return om::AsType<ozm::TypeDeclaration>(m_OM.insert(std::move(type)));
}

const ozm::TypeDeclaration& ParserBase::getDataType(const ozm::Expression&) const {
  return getDataType();
}

bool ParserBase::isIntType(const ozm::TypeDeclaration& typ) const {
  // The comparison needs a second type, so even this question adds an integer type to the model.
  // The method can be const because m_OM is a reference, and constness does not extend to what it
  // refers to.
  return isEqualType(typ, getIntType());
}

bool ParserBase::isDataType(const ozm::TypeDeclaration& typ) const {
  return isEqualType(typ, getDataType());
}

const ozm::TypeDeclaration* ParserBase::tryGetType(const ozm::Expression& expr) const {
  using Type = const ozm::TypeDeclaration*;
  // The class of the expression selects the branch. References are followed one level by the
  // helpers above; operands are not visited, so there is no recursion.
  return ozm::visit(
      expr,
      ozm::Overloaded{
          [this](const ozm::VariableExpression& e) -> Type { return typeOfVariable(e); },
          [this](const ozm::ActionExpression& e) -> Type { return typeOfAction(e); },
          [this](const ozm::FunctionCallExpression& e) -> Type { return typeOfCall(e); },
          [this](const ozm::EnumConstantExpression& e) -> Type { return typeOfEnumConstant(e); },
          [this](const ozm::AnyOf<ozm::EnumVariableValueExpression, ozm::BooleanConstantExpression,
                                  ozm::BooleanNotExpression> auto&) -> Type {
            // The operand is not examined, so the result is a type even when a name inside it is
            // unresolved.
            return &ozm::GetBoolTypeDeclaration(m_OM);
          },
          [this](const ozm::BinaryOperator auto& binary) -> Type {
            // The operator alone decides: a sum gets a fresh integer type and a comparison the
            // boolean type, whatever their operands are.
            if (yieldsInteger(ozm::binaryOperatorKindOf(binary))) return &getIntType();
            return &ozm::GetBoolTypeDeclaration(m_OM);
          },
          [this](const ozm::IntConstantExpression&) -> Type { return &getIntType(); },
          [this](const ozm::DataExpression&) -> Type { return &getDataType(); },
          [](const ozm::AnyOf<ozm::Expression, ozm::AssignmentExpression, ozm::NameExpression> auto&
                 other) -> Type {
            // Thrown instead of returning null, because null already means an unresolved reference
            // or a missing type.
            throw om::OMException("unexpected expression type: " + other.getClassName());
          },
      });
}

bool ParserBase::isBuiltin(std::string_view name) {
  return name == IllegalEventName || name == OptionalEventName || name == InevitableEventName;
}

bool ParserBase::isBuiltin(const ozm::EventInstance& inst) {
  return isBuiltin(inst.getEvent().getName());
}

const ozm::EventDeclaration* ParserBase::tryGetBuiltinEvent(const ozm::EventInstance& inst) const {
  const std::string& name = inst.getEvent().getName();
  // Handled first because this event needs no interface, so it is found for an instance placed
  // anywhere.
  if (name == IllegalEventName) return &ozm::GetIllegalEvent(m_OM);
  // Past this check the name can only be "optional" or "inevitable", which the two-way choice at
  // the end relies on.
  if (!isBuiltin(name)) throw om::OMException("Not a built-in event: " + name);
  // The search climbs from the instance through its parents, so the instance must already have its
  // place in the model; one without a parent gives null.
  const auto* intf = om::tryGetParentOfClass<ozm::InterfaceDeclaration>(inst);
  if (intf == nullptr) return nullptr;
  // Either call may add the event to the interface, so this lookup can change the model.
  return name == OptionalEventName ? &getOptionalEvent(*intf) : &getInevitableEvent(*intf);
}

const ozm::EventDeclaration& ParserBase::getOptionalEvent(
    const ozm::InterfaceDeclaration& intf) const {
  return getInterfaceEvent(intf, std::string(OptionalEventName));
}

const ozm::EventDeclaration& ParserBase::getInevitableEvent(
    const ozm::InterfaceDeclaration& intf) const {
  return getInterfaceEvent(intf, std::string(InevitableEventName));
}

const ozm::EventDeclaration& ParserBase::getInterfaceEvent(const ozm::InterfaceDeclaration& intf,
                                                           const std::string& name) const {
  for (const ozm::EventDeclaration* event : intf.getEvents()) {
    // Only the name is compared, so an event of that name that the interface already has is
    // returned whatever its direction. This is also what makes a second call return the event that
    // the first one added.
    if (event->getName() == name) return *event;
  }
  // Built aside and appended in place: a copy of the interface would be committed with all its
  // events.
  auto event = std::make_unique<ozm::EventDeclaration>();
  event->setOwner(&m_OM);
  event->setDirection(ozm::edirIn);
  event->setName(name);
  // The event has no text of its own and takes the place of its interface. This happens before the
  // insertion, so if the file is not registered the exception leaves nothing behind in the model.
  setLocation(*event, getLocation(intf));
  // The pointer is empty after the move, so the OID is kept to link the event and to find it
  // again.
  const OID added = m_OM.insert(std::move(event)).getOid();
  m_OM.appendChildren(intf.getOid(), ozm::InterfaceDeclaration::EventsComposition, {added});
  return deref<ozm::EventDeclaration>(added);
}

ozm::ConstEventInstanceVec ParserBase::GetAllTriggers(const ozm::ModelDeclaration& model) const {
  ozm::ConstEventInstanceVec triggers;
  forEachTrigger(model, [&](const ozm::EventDeclaration& event, const ozm::PortDeclaration* port) {
    // An event that comes with a port needs an instance naming both; one without a port is named
    // by the event alone.
    const OID instance = port != nullptr ? ozm::ConstructEventInstance(m_OM, event, *port)
                                         : ozm::ConstructEventInstance(m_OM, event);
    // The list holds pointers to stored instances and owns none of them; they stay in the model
    // until ClearAllTriggers is given the list.
    triggers.push_back(&stored<ozm::EventInstance>(m_OM, instance));
  });
  return triggers;
}

void ParserBase::ClearAllTriggers(ozm::ConstEventInstanceVec triggers) const {
  // Each instance must be in the list once, since a repeated pointer would lead to an object
  // already removed. Pass the list from GetAllTriggers, not a result of vecUnion or
  // vecIntersection, which can repeat elements.
  for (const ozm::EventInstance* trigger : triggers) ozm::DestructEventInstance(m_OM, *trigger);
  // This empties the parameter, which is a copy; the vector of the caller keeps its pointers to
  // the removed instances.
  triggers.clear();
}

bool ParserBase::vecIsMember(const ozm::EventInstance& ei, const ozm::ConstEventInstanceVec& vec) {
  for (const ozm::EventInstance* element : vec) {
    // Equality is asked of the instances, not of the pointers, so an unresolved instance is not
    // found even in a list that holds that very pointer.
    if (ozm::IsEqual(ei, *element)) return true;
  }
  return false;
}

ozm::ConstEventInstanceVec ParserBase::vecIntersection(const ozm::ConstEventInstanceVec& vec1,
                                                       const ozm::ConstEventInstanceVec& vec2) {
  ozm::ConstEventInstanceVec result;
  for (const ozm::EventInstance* element : vec1) {
    for (const ozm::EventInstance* other : vec2) {
      // The inner loop goes on after a match: [a, b] with [b, b] gives [b, b], both taken from
      // vec1.
      if (ozm::IsEqual(*element, *other)) result.push_back(element);
    }
  }
  return result;
}

ozm::ConstEventInstanceVec ParserBase::vecUnion(const ozm::ConstEventInstanceVec& vec1,
                                                const ozm::ConstEventInstanceVec& vec2) {
  ozm::ConstEventInstanceVec result(vec1);
  for (const ozm::EventInstance* element : vec2) {
    // Tested against vec1 and not against the growing result: [a] with [a, b, b] gives [a, b, b].
    if (!vecIsMember(*element, vec1)) result.push_back(element);
  }
  return result;
}

ozm::ConstEventInstanceVec ParserBase::vecDifference(const ozm::ConstEventInstanceVec& vec1,
                                                     const ozm::ConstEventInstanceVec& vec2) {
  ozm::ConstEventInstanceVec result;
  for (const ozm::EventInstance* element : vec1) {
    // Order and repetitions of vec1 are kept: [a, a, b] without [b] gives [a, a]. Unresolved
    // elements stay, as they are members of no list.
    if (!vecIsMember(*element, vec2)) result.push_back(element);
  }
  return result;
}

ozm::ConstEventInstanceVec ParserBase::vecRemove(const ozm::EventInstance& ei,
                                                 const ozm::ConstEventInstanceVec& vec) {
  ozm::ConstEventInstanceVec result;
  for (const ozm::EventInstance* element : vec) {
    // Every equal element is left out, not just the first; an unresolved ei leaves out none. Only
    // the new list is shorter, while the instances stay in the model.
    if (!ozm::IsEqual(*element, ei)) result.push_back(element);
  }
  return result;
}

}  // namespace language
