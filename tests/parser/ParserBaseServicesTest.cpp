// The parser base's services for the semantic passes, on small models built by hand with their
// references bound in the fixture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ozm/BuiltinContent.h"
#include "parser/ParserBase.h"
#include "tests/ozm/QueryTestModel.h"

namespace language {
namespace {

using ::testing::ElementsAre;
using namespace ozm;

// Tests the type, built-in event, trigger and list services of ParserBase without parsing any
// text. The fixture builds a small model through QueryTestModel and gives the same model to the
// parser base, so objects that a service creates show up in the model's counts. Derived fixtures
// add builders for expressions, for triggers and for event-instance lists. Objects are changed
// through edit and read again through stored, so that a test looks at what the model holds after a
// change.
class ServicesTest : public ::testing::Test {
 public:
  ozm::testing::QueryTestModel m;
  // Members are initialised in the order of declaration: the base needs the model in m, and
  // located, called for i, needs file.
  ParserBase base{m.model()};
  const File& file = m.named<File>("m.ozm");
  const Namespace& global = m.addNamespace("");
  const TypeDeclaration& boolType = m.addBool(global);
  const InterfaceDeclaration& i = located(m.addInterface(global, "I"));
  // Colour and Shade have the same value name on purpose, so type equality cannot be decided by
  // comparing values.
  const EnumTypeDeclaration& colour = m.addEnum(i, "Colour", {"red"});
  const EnumTypeDeclaration& shade = m.addEnum(i, "Shade", {"red"});
  // The two ranges differ in both bounds, which lets the tests show that bounds play no part in
  // comparing integer types.
  const IntTypeDeclaration& small = m.addSubint(i, "S", 0, 3);
  const IntTypeDeclaration& large = m.addSubint(i, "L", -5, 50);
  const DataTypeDeclaration& handle = m.addExtern(i, "Handle");
  const DataTypeDeclaration& other = m.addExtern(i, "Other");

  // There are two registers of files, the list in the model's root and the parser base's own, and
  // the file is entered in both.
  ServicesTest() {
    m.edit(GetRoot(m.model()), [&](Root& copy) { copy.addToFiles(file.getOid()); });
    base.getFiles()->add(m.stored(file));
  }

  // The begin column 1 and the main column 11 differ, so a test can tell which of the two was
  // copied to an event made from this interface.
  const InterfaceDeclaration& located(const InterfaceDeclaration& intf) {
    return m.edit(intf, [&](InterfaceDeclaration& copy) {
      copy.setBeginLine(2);
      copy.setBeginColumn(1);
      copy.setLine(2);
      copy.setColumn(11);
      copy.setEndLine(9);
      copy.setEndColumn(2);
      copy.setFile(file);
    });
  }

  /// Declarations that instances are made from carry a file, as every parsed one does.
  template <typename T>
  const T& inFile(const T& object) {
    return m.edit(object, [&](T& copy) { copy.setFile(file); });
  }

  const EventDeclaration& event(const InterfaceDeclaration& intf, const std::string& name,
                                EventDirection direction) {
    return inFile(m.addEvent(intf, name, direction));
  }

  // Services that create temporary objects leave them without a parent, so the difference between
  // two counts tells how many were added or removed.
  std::size_t parentless() { return m.model().getRootOids().size(); }

  /// An instance whose event reference is written `name` and left unresolved.
  const EventInstance& written(const std::string& name) {
    const EventInstance& inst = m.named<EventInstance>(name);
    // Just the name is set on the reference. Built-in events are recognised by this text, before
    // any declaration is bound.
    m.edit(inst.getEvent(), [&](EventReference& copy) { copy.setName(name); });
    return m.stored(inst);
  }

  /// An on-event handler of `name` in the behaviour of `model`; returns its trigger.
  template <typename Model>
  const EventInstance& triggerInside(const Model& model, const std::string& name) {
    const Behaviour& behaviour = m.addBehaviour(model);
    const EventInstance& inst = written(name);
    // The instance hangs under a handler, the handler under the behaviour's compound statement,
    // and that under the model. This chain of parents is what leads from a trigger to its
    // enclosing interface or component.
    const OnEventStatement& handler =
        m.edit(m.create<OnEventStatement>(), [&](auto& copy) { copy.addToEvents(inst.getOid()); });
    m.edit(behaviour.getStatement(),
           [&](CompoundStatement& copy) { copy.addToStatements(handler.getOid()); });
    return m.stored(inst);
  }
};

// ---- Types

TEST_F(ServicesTest, BooleanLiteralIsFalseOnlyForExactFalse) {
  // There is no check for valid literals: anything other than the exact text "false", even "False"
  // or an empty text, counts as true.
  const std::vector<std::pair<std::string, BooleanValue>> cases = {
      {"false", boolFalse}, {"False", boolTrue}, {"true", boolTrue}, {"", boolTrue}};
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(ParserBase::getBooleanValue(Name(text, location())), expected) << text;
  }
}

TEST_F(ServicesTest, BooleanTypeByNameAlone) {
  EXPECT_TRUE(ParserBase::isBooleanType(boolType));
  // An enumeration that merely carries the name "bool" passes, although it is not the declaration
  // made by addBool.
  EXPECT_TRUE(ParserBase::isBooleanType(m.named<EnumTypeDeclaration>("bool")));
  EXPECT_FALSE(ParserBase::isBooleanType(colour));
}

TEST_F(ServicesTest, TypeEquality) {
  struct Case {
    const TypeDeclaration& a;
    const TypeDeclaration& b;
    bool equal;
  };
  // A second Boolean type in another scope. It is named alike but is another object, and so is not
  // equal to the first.
  const TypeDeclaration& secondBool = m.addBool(i);
  // Two integer types are equal whatever their bounds, and two data types are equal whatever their
  // names. Enumerations, the Boolean type included, are equal only to themselves, and types of
  // different kinds are unequal.
  const Case cases[] = {
      {small, large, true},    {small, small, true},          {handle, other, true},
      {small, handle, false},  {handle, small, false},        {colour, shade, false},
      {colour, colour, true},  {boolType, secondBool, false}, {boolType, small, false},
      {colour, handle, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParserBase::isEqualType(c.a, c.b), c.equal) << c.a.getName() << " " << c.b.getName();
  }
}

TEST_F(ServicesTest, EveryFreshTypeIsANewParentlessObject) {
  const std::size_t before = parentless();
  const TypeDeclaration& int1 = base.getIntType();
  const TypeDeclaration& int2 = base.getIntType(m.create<IntConstantExpression>());
  // Two requests give two objects, so callers must compare such types with isEqualType and not by
  // identity.
  EXPECT_NE(int1.getOid(), int2.getOid());
  for (const TypeDeclaration* type : {&int1, &int2}) {
    const IntTypeDeclaration* range = type->asIntTypeDeclaration();
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->getName(), "int");
    // The bounds 0 and 0 say nothing about the values an expression can take; isEqualType ignores
    // them.
    EXPECT_EQ(range->getMinValue(), 0);
    EXPECT_EQ(range->getMaxValue(), 0);
    EXPECT_FALSE(type->hasParent());
  }
  const DataTypeDeclaration* data = base.getDataType().asDataTypeDeclaration();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->getName(), "$data$");
  EXPECT_EQ(data->getValue(), "");
  // The expression given to getIntType is one more parentless object.
  EXPECT_EQ(parentless(), before + 4);
}

TEST_F(ServicesTest, IntAndDataTestsByClassEachAddingAType) {
  const std::size_t before = parentless();
  EXPECT_TRUE(base.isIntType(small));
  EXPECT_FALSE(base.isIntType(colour));
  EXPECT_TRUE(base.isDataType(handle));
  EXPECT_FALSE(base.isDataType(small));
  // Each of the four calls leaves one new type in the model, whether its answer was true or false.
  EXPECT_EQ(parentless(), before + 4);
}

// ---- Type of an expression

class TypeOfExpressionTest : public ServicesTest {
 public:
  const VariableDeclaration& variable(const TypeDeclaration* type) {
    const VariableDeclaration& v = m.create<VariableDeclaration>();
    // A null type leaves the variable's type reference unresolved, which is how the tests build
    // the failing step in a chain of references.
    if (type) m.edit(v.getType(), [&](TypeReference& copy) { copy.setDeclaration(*type); });
    return m.stored(v);
  }

  const Expression& variableExpression(const VariableDeclaration* v) {
    const VariableExpression& expr = m.create<VariableExpression>();
    if (v) m.edit(expr.getVariable(), [&](VariableReference& copy) { copy.setDeclaration(*v); });
    return m.stored(expr);
  }

  const TypeReference& returning(const TypeDeclaration* type) {
    const TypeReference& ref = m.create<TypeReference>();
    if (type) m.edit(ref, [&](TypeReference& copy) { copy.setDeclaration(*type); });
    return m.stored(ref);
  }

  /// An action on an event; `bound` false leaves the event reference unresolved.
  const Expression& action(bool bound, const TypeReference* returnType) {
    const EventDeclaration& event = m.addEvent(i, "e", edirIn);
    // The reference becomes a child of the event, so a null returnType means an event with no
    // return type at all. That differs from a return type whose reference is unresolved.
    if (returnType) m.setChild(event, *returnType, &EventDeclaration::setReturnType);
    const ActionExpression& expr = m.create<ActionExpression>();
    if (bound) {
      m.edit(expr.getEvent().getEvent(), [&](EventReference& c) { c.setDeclaration(event); });
    }
    return m.stored(expr);
  }

  const Expression& call(bool bound, const TypeReference* returnType) {
    const FunctionDeclaration& function = m.create<FunctionDeclaration>();
    if (returnType) m.setChild(function, *returnType, &FunctionDeclaration::setReturnType);
    const FunctionCallExpression& expr = m.create<FunctionCallExpression>();
    if (bound) {
      // An action reaches its event through a nested reference, while a call holds the function
      // reference directly.
      m.edit(expr.getFunction(),
             [&](FunctionReference& c) { c.setDeclaration(m.stored(function)); });
    }
    return m.stored(expr);
  }

  const Expression& enumConstant(const EnumValueDeclaration* value) {
    const EnumConstantExpression& expr = m.create<EnumConstantExpression>();
    if (value) m.edit(expr.getValue(), [&](EnumValueReference& c) { c.setDeclaration(*value); });
    return m.stored(expr);
  }
};

TEST_F(TypeOfExpressionTest, DeclaredTypesThroughResolvedReferences) {
  // The type of an enumeration constant is the enumeration that encloses the value, so the value
  // must come from Colour itself.
  const EnumValueDeclaration& red = *colour.getValues().front();
  const TypeReference& toColour = returning(&colour);
  struct Case {
    const char* what;
    const Expression& expr;
    const TypeDeclaration* expected;
  };
  // Each break in the chain gives null and no exception: an unresolved reference, a missing return
  // type, a return type that is itself unresolved, or a value that has no enclosing enumeration.
  const Case cases[] = {
      {"variable", variableExpression(&variable(&small)), &small},
      {"unresolved variable", variableExpression(nullptr), nullptr},
      {"variable of unresolved type", variableExpression(&variable(nullptr)), nullptr},
      {"action", action(true, &toColour), &colour},
      {"action on unresolved event", action(false, &returning(&colour)), nullptr},
      {"action without return type", action(true, nullptr), nullptr},
      {"action of unresolved return type", action(true, &returning(nullptr)), nullptr},
      {"call", call(true, &returning(&handle)), &handle},
      {"unresolved call", call(false, &returning(&handle)), nullptr},
      {"call without return type", call(true, nullptr), nullptr},
      {"call of unresolved return type", call(true, &returning(nullptr)), nullptr},
      {"enum constant", enumConstant(&red), &colour},
      {"unresolved enum constant", enumConstant(nullptr), nullptr},
      {"value outside an enumeration", enumConstant(&m.named<EnumValueDeclaration>("x")), nullptr},
  };
  for (const Case& c : cases) {
    const TypeDeclaration* found = base.tryGetType(c.expr);
    if (c.expected == nullptr) {
      EXPECT_EQ(found, nullptr) << c.what;
    } else {
      ASSERT_NE(found, nullptr) << c.what;
      // Identity is compared by object id, since a declared type must be the very declaration and
      // not just an equal one.
      EXPECT_EQ(found->getOid(), c.expected->getOid()) << c.what;
    }
  }
}

template <typename T>
const Expression& make(ozm::testing::QueryTestModel& model) {
  // One function per class with the same signature, so that the table can hold creation of
  // different classes as plain function pointers.
  return model.create<T>();
}

TEST_F(TypeOfExpressionTest, ValueAndOperatorExpressionsHaveTheirFixedTypes) {
  using Make = const Expression& (*)(ozm::testing::QueryTestModel&);
  const std::vector<std::pair<Make, std::string>> cases = {
      {&make<EnumVariableValueExpression>, "bool"},
      {&make<BooleanConstantExpression>, "bool"},
      {&make<BooleanNotExpression>, "bool"},
      {&make<BooleanAndExpression>, "bool"},
      {&make<BooleanOrExpression>, "bool"},
      {&make<IsEqualExpression>, "bool"},
      {&make<IsNotEqualExpression>, "bool"},
      {&make<IsLessExpression>, "bool"},
      {&make<IsLessEqualExpression>, "bool"},
      {&make<IsGreaterExpression>, "bool"},
      {&make<IsGreaterEqualExpression>, "bool"},
      {&make<IntConstantExpression>, "int"},
      {&make<PlusExpression>, "int"},
      {&make<MinusExpression>, "int"},
      {&make<DataExpression>, "$data$"},
  };
  // Boolean expressions share the model's one Boolean declaration and are checked by id. Integer
  // and data types are created anew on request, so they are checked by name and class.
  const OID globalBool = GetBoolTypeDeclaration(m.model()).getOid();
  for (const auto& [make, expected] : cases) {
    // Here make is the function pointer from the table entry and hides the template of that name.
    const Expression& expr = make(m);
    const TypeDeclaration* type = base.tryGetType(expr);
    ASSERT_NE(type, nullptr) << expr.getClassName();
    EXPECT_EQ(type->getName(), expected) << expr.getClassName();
    if (expected == "bool") {
      EXPECT_EQ(type->getOid(), globalBool) << expr.getClassName();
    } else if (expected == "int") {
      EXPECT_NE(type->asIntTypeDeclaration(), nullptr) << expr.getClassName();
    } else {
      EXPECT_NE(type->asDataTypeDeclaration(), nullptr) << expr.getClassName();
    }
  }
}

TEST_F(TypeOfExpressionTest, NameAndAssignmentExpressionsAreRefused) {
  for (const Expression* expr : std::vector<const Expression*>{&m.create<NameExpression>(),
                                                               &m.create<AssignmentExpression>()}) {
    try {
      base.tryGetType(*expr);
      // This failure does not end the test, so the second expression is still tried when the first
      // one throws nothing.
      ADD_FAILURE() << "no exception for " << expr->getClassName();
    } catch (const om::OMException& error) {
      EXPECT_EQ(std::string(error.what()), "unexpected expression type: " + expr->getClassName());
    }
  }
}

// ---- Built-in events

TEST_F(ServicesTest, BuiltinNamesAreExact) {
  const std::map<std::string, bool> cases = {
      {"illegal", true},    {"optional", true}, {"inevitable", true}, {"Illegal", false},
      {"optional ", false}, {"", false},        {"a", false}};
  for (const auto& [name, builtin] : cases) {
    EXPECT_EQ(ParserBase::isBuiltin(name), builtin) << name;
    // The overload for an event instance must agree with the one for a plain name; it goes by the
    // name written in the reference.
    EXPECT_EQ(ParserBase::isBuiltin(written(name)), builtin) << name;
  }
}

TEST_F(ServicesTest, IllegalIsTheDefaultInterfacesEvent) {
  // The instance has no parent, yet the event is found: "illegal" comes from the default interface
  // and does not depend on where it is written.
  const EventDeclaration* event = base.tryGetBuiltinEvent(written("illegal"));
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->getOid(), GetIllegalEvent(m.model()).getOid());
}

TEST_F(ServicesTest, ModellingEventsOutsideAnInterfaceAreAbsent) {
  const ComponentDeclaration& c = m.addComponent(global, "C");
  // The trigger sits in a component's behaviour, so the search upwards meets no interface to own
  // the event and gives null. The instance in the next check has no parent at all, with the same
  // result.
  EXPECT_EQ(base.tryGetBuiltinEvent(triggerInside(c, "optional")), nullptr);
  EXPECT_EQ(base.tryGetBuiltinEvent(written("inevitable")), nullptr);
}

TEST_F(ServicesTest, ModellingEventIsAddedToItsInterfaceOnce) {
  // An event declared beforehand shows that new ones are appended: it stays at the front, and the
  // final count is "a" plus two, which is 3.
  const EventDeclaration& a = m.addEvent(i, "a", edirOut);
  for (const char* name : {"optional", "inevitable"}) {
    const EventInstance& trigger = triggerInside(i, name);
    const EventDeclaration* first = base.tryGetBuiltinEvent(trigger);
    ASSERT_NE(first, nullptr) << name;
    // The second request must find the event added by the first; a new one each time would give
    // the interface duplicates.
    EXPECT_EQ(base.tryGetBuiltinEvent(trigger), first) << name;
    EXPECT_EQ(first->getName(), name);
    EXPECT_EQ(first->getDirection(), edirIn);
    EXPECT_FALSE(first->hasReturnType());
    EXPECT_FALSE(first->hasParameters());
    EXPECT_EQ(m.stored(i).getEvents().back(), first) << name;
    // The interface's main position becomes the whole location of the event.
    EXPECT_EQ(first->getBeginLine(), 2);
    // Begin column 11 is the interface's main column, not its begin column 1. The end 9:2 is taken
    // over unchanged.
    EXPECT_EQ(first->getBeginColumn(), 11);
    EXPECT_EQ(first->getLine(), 2);
    EXPECT_EQ(first->getColumn(), 11);
    EXPECT_EQ(first->getEndLine(), 9);
    EXPECT_EQ(first->getEndColumn(), 2);
    EXPECT_EQ(first->getFile().getOid(), file.getOid());
  }
  EXPECT_EQ(m.stored(i).getEvents().size(), 3u);
  EXPECT_EQ(m.stored(i).getEvents().front()->getOid(), a.getOid());
}

TEST_F(ServicesTest, DeclaredModellingEventIsFoundNotCreated) {
  // The first event of that name wins whatever its direction: this one is an out event, although
  // created ones are in events, and it is returned ahead of the in event added next.
  const EventDeclaration& declared = m.addEvent(i, "optional", edirOut);
  m.addEvent(i, "optional", edirIn);
  EXPECT_EQ(base.getOptionalEvent(i).getOid(), declared.getOid());
  EXPECT_EQ(m.stored(i).getEvents().size(), 2u);
}

TEST_F(ServicesTest, OtherNamesAreNotBuiltinEvents) {
  try {
    // A name that is not built in raises an exception, whereas null means a built-in event with no
    // interface around it. Callers should test with isBuiltin first.
    base.tryGetBuiltinEvent(written("Optional"));
    ADD_FAILURE() << "no exception";
  } catch (const om::OMException& error) {
    EXPECT_EQ(std::string(error.what()), "Not a built-in event: Optional");
  }
}

// ---- Triggers

class TriggersTest : public ServicesTest {
 public:
  // Besides collecting names, this checks that each instance has its event bound and has no
  // parent, so tests that compare names cover those two rules as well.
  static std::vector<std::string> names(const ConstEventInstanceVec& instances) {
    std::vector<std::string> result;
    for (const EventInstance* inst : instances) {
      EXPECT_TRUE(inst->getEvent().hasDeclaration());
      EXPECT_FALSE(inst->hasParent());
      result.push_back(inst->getName());
    }
    return result;
  }
};

TEST_F(TriggersTest, InterfaceIsTriggeredByItsInEvents) {
  event(i, "a", edirIn);
  event(i, "b", edirOut);
  event(i, "c", edirIn);
  event(i, "d", edirUnknown);
  const ConstEventInstanceVec triggers = base.GetAllTriggers(i);
  // The order of declaration is kept, and events that go out or have no known direction are left
  // out.
  EXPECT_THAT(names(triggers), ElementsAre("a", "c"));
  for (const EventInstance* inst : triggers) EXPECT_FALSE(inst->hasPort());
}

TEST_F(TriggersTest, ComponentIsTriggeredThroughPortsThenInternals) {
  event(i, "x", edirIn);
  event(i, "y", edirOut);
  const InterfaceDeclaration& async = m.addInterface(global, "A");
  event(async, "req", edirIn);
  event(async, "ack", edirOut);
  const ComponentDeclaration& c = m.addComponent(global, "C");
  inFile(m.addPort(c, "p", idirProvided, &i));
  inFile(m.addPort(c, "r", idirRequired, &i));
  inFile(m.addPort(c, "u", idirUnknown, &i));
  inFile(m.addInternal(m.addBehaviour(c), "q", &async));
  const ConstEventInstanceVec triggers = base.GetAllTriggers(m.stored(c));
  // A provided port is triggered by the interface's in events (p.x) and a required one by its out
  // events (r.y). The internal port q acts like a required one (q.ack), and the port of unknown
  // direction adds nothing.
  EXPECT_THAT(names(triggers), ElementsAre("p.x", "r.y", "q.ack"));
  for (const EventInstance* inst : triggers) EXPECT_TRUE(inst->getPort().hasDeclaration());
}

TEST_F(TriggersTest, ComponentWithoutBehaviourHasOnlyPortTriggers) {
  event(i, "x", edirIn);
  const ComponentDeclaration& c = m.addComponent(global, "C");
  inFile(m.addPort(c, "p", idirProvided, &i));
  EXPECT_THAT(names(base.GetAllTriggers(m.stored(c))), ElementsAre("p.x"));
}

TEST_F(TriggersTest, UnboundInternalPortIsSkipped) {
  event(i, "x", edirIn);
  const ComponentDeclaration& c = m.addComponent(global, "C");
  inFile(m.addPort(c, "p", idirProvided, &i));
  // An internal port without an interface is passed over silently, while an ordinary port in the
  // same state raises an exception, as the next test shows.
  inFile(m.addInternal(m.addBehaviour(c), "q", nullptr));
  EXPECT_THAT(names(base.GetAllTriggers(m.stored(c))), ElementsAre("p.x"));
}

TEST_F(TriggersTest, UnresolvedPortInterfaceIsRefused) {
  const ComponentDeclaration& c = m.addComponent(global, "C");
  m.addPort(c, "p", idirProvided, nullptr);
  EXPECT_THROW(base.GetAllTriggers(m.stored(c)), om::OMException);
}

TEST_F(TriggersTest, EachCallMakesANewSetThatClearingRemoves) {
  event(i, "a", edirIn);
  event(i, "b", edirIn);
  const std::size_t before = parentless();
  const ConstEventInstanceVec first = base.GetAllTriggers(i);
  const ConstEventInstanceVec second = base.GetAllTriggers(i);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_NE(first[0]->getOid(), second[0]->getOid());
  std::vector<OID> removed;
  // The ids are noted before clearing, because the instances behind these pointers are removed
  // from the model and must not be read afterwards.
  for (const EventInstance* inst : first) removed.push_back(inst->getOid());
  base.ClearAllTriggers(first);
  for (OID oid : removed) EXPECT_EQ(m.model().tryFind(oid), nullptr);
  EXPECT_EQ(first.size(), 2u);  // the caller's list is a copy, left as it was
  base.ClearAllTriggers(second);
  // Clearing both sets brings the count back to where it started, so a caller that clears each set
  // it asked for leaves no instances behind.
  EXPECT_EQ(parentless(), before);
}

// ---- Algebra of event-instance lists

// A list is written as a text of event letters, 'u' for an instance whose event is unresolved;
// each letter is a new instance, named by its list, letter and position ("1a0"), so that a
// result shows which instances it holds.
struct AlgebraCase {
  const char* operation;
  const char* vec1;
  const char* vec2;
  // For "member" the content does not matter: a non-empty list means the answer must be true.
  std::vector<std::string> expected;
};

class AlgebraTest : public ServicesTest, public ::testing::WithParamInterface<AlgebraCase> {
 public:
  const EventDeclaration& a = m.addEvent(i, "a", edirIn);
  const EventDeclaration& b = m.addEvent(i, "b", edirIn);
  const EventDeclaration& c = m.addEvent(i, "c", edirIn);

  ConstEventInstanceVec list(char tag, const std::string& letters) {
    // A null event leaves the instance's reference unresolved. A letter outside this table makes
    // at throw, so a mistyped case cannot pass unnoticed.
    const std::map<char, const EventDeclaration*> events = {
        {'a', &a}, {'b', &b}, {'c', &c}, {'u', nullptr}};
    ConstEventInstanceVec result;
    for (std::size_t k = 0; k < letters.size(); ++k) {
      // Position counts from 0 within the list: for tag '1' and letters "ab" the names are "1a0"
      // and "1b1".
      const std::string name = std::string(1, tag) + letters[k] + std::to_string(k);
      result.push_back(&m.eventInstance(name, events.at(letters[k])));
    }
    return result;
  }

  static std::vector<std::string> names(const ConstEventInstanceVec& vec) {
    std::vector<std::string> result;
    for (const EventInstance* inst : vec) result.push_back(inst->getName());
    return result;
  }
};

TEST_P(AlgebraTest, Result) {
  const AlgebraCase& c = GetParam();
  const ConstEventInstanceVec vec1 = list('1', c.vec1);
  const ConstEventInstanceVec vec2 = list('2', c.vec2);
  const std::string op = c.operation;
  ConstEventInstanceVec result;
  if (op == "intersection") result = ParserBase::vecIntersection(vec1, vec2);
  if (op == "union") result = ParserBase::vecUnion(vec1, vec2);
  if (op == "difference") result = ParserBase::vecDifference(vec1, vec2);
  // vecRemove and vecIsMember take the first instance of vec1 as their element.
  if (op == "remove") result = ParserBase::vecRemove(*vec1.front(), vec2);
  if (op == "member") {
    // Membership gives a truth value and no list, so it is checked here and the comparison of
    // names below is skipped.
    EXPECT_EQ(ParserBase::vecIsMember(*vec1.front(), vec2), !c.expected.empty());
    return;
  }
  EXPECT_EQ(names(result), c.expected);
}

// Instances match by event. In the union of "ab" and "bcc" the second b is dropped, but both c
// stay, as repeats within one list are kept. The intersection of "a" and "aa" yields 1a0 twice,
// once for each match in the second list. An unresolved instance matches nothing, not even another
// unresolved one, so union and difference keep it and intersection drops it.
INSTANTIATE_TEST_SUITE_P(
    Table, AlgebraTest,
    ::testing::Values(AlgebraCase{"union", "ab", "bcc", {"1a0", "1b1", "2c1", "2c2"}},
                      AlgebraCase{"union", "aa", "", {"1a0", "1a1"}},
                      AlgebraCase{"union", "", "aa", {"2a0", "2a1"}},
                      AlgebraCase{"union", "u", "u", {"1u0", "2u0"}},
                      AlgebraCase{"intersection", "a", "aa", {"1a0", "1a0"}},
                      AlgebraCase{"intersection", "abc", "cb", {"1b1", "1c2"}},
                      AlgebraCase{"intersection", "u", "u", {}},
                      AlgebraCase{"difference", "aba", "a", {"1b1"}},
                      AlgebraCase{"difference", "ub", "ub", {"1u0"}},
                      AlgebraCase{"difference", "ab", "", {"1a0", "1b1"}},
                      AlgebraCase{"remove", "a", "bac", {"2b0", "2c2"}},
                      AlgebraCase{"remove", "u", "uab", {"2u0", "2a1", "2b2"}},
                      AlgebraCase{"member", "a", "bca", {"yes"}},
                      AlgebraCase{"member", "a", "bc", {}}, AlgebraCase{"member", "u", "u", {}}),
    [](const ::testing::TestParamInfo<AlgebraCase>& info) {
      // Operations occur several times in the table and GoogleTest requires unique test names, so
      // the index is added.
      return std::string(info.param.operation) + "_" + std::to_string(info.index);
    });

}  // namespace
}  // namespace language
