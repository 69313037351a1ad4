// Classification of events, variables and statements on small hand-built models.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ozm/Classification.h"
#include "tests/ozm/QueryTestModel.h"

namespace ozm {
namespace {

// The members are references into the model held by m and are initialised in declaration order. So
// m has to come first, and each declaration must follow the namespace, interface or component it
// is added to.
class ClassificationTest : public ::testing::Test {
 public:
  testing::QueryTestModel m;
  const Namespace& global = m.addNamespace("");
  const TypeDeclaration& boolType = m.addBool(global);
  const InterfaceDeclaration& i = m.addInterface(global, "I");
  const EnumTypeDeclaration& colour = m.addEnum(i, "Colour", {"red"});
  const IntTypeDeclaration& small = m.addSubint(i, "S", 0, 3);
  const DataTypeDeclaration& handle = m.addExtern(i, "Handle");
  const EventDeclaration& a = m.addEvent(i, "a", edirIn);
  const EventDeclaration& optional = m.addEvent(i, "optional", edirIn);
  const EventDeclaration& inevitable = m.addEvent(i, "inevitable", edirIn);
  const EventDeclaration& illegal = m.addEvent(i, "illegal", edirOut);
  // Differs from the built-in name in the case of its first letter.
  const EventDeclaration& upper = m.addEvent(i, "Illegal", edirOut);
  const ComponentDeclaration& c = m.addComponent(global, "C");
  // Both ports have the same interface, so one event declaration can be reached through two ports.
  // The equality tests need this.
  const PortDeclaration& p = m.addPort(c, "p", idirProvided, &i);
  const PortDeclaration& r = m.addPort(c, "r", idirRequired, &i);

  // Adds the triggers in the given order. An empty list is allowed and gives a handler without
  // triggers.
  const OnEventStatement& onEvent(const std::vector<const EventInstance*>& triggers) {
    return m.edit(m.create<OnEventStatement>(), [&](OnEventStatement& copy) {
      for (const EventInstance* trigger : triggers) copy.addToEvents(trigger->getOid());
    });
  }

  // Creating the statement also creates its expression and event instance, so only the written
  // name has to be set. The event reference stays unresolved.
  const ActionStatement& action(const std::string& text) {
    const ActionStatement& statement = m.create<ActionStatement>();
    m.edit(statement.getExpression().getEvent(), [&](EventInstance& copy) { copy.setName(text); });
    return m.stored(statement);
  }

  const GuardedStatement& guarded() { return m.create<GuardedStatement>(); }

  // Puts the given statement in the place of the one that was created with the blocking statement.
  const BlockingStatement& blocking(const BehaviourStatement& inner) {
    return m.setChild(m.create<BlockingStatement>(), inner, &BlockingStatement::setStatement);
  }

  // Binds the type reference directly to the declaration, so the classification can look at the
  // declared type.
  const VariableDeclaration& variable(const TypeDeclaration& type) {
    const VariableDeclaration& v = m.create<VariableDeclaration>();
    m.edit(v.getType(), [&](TypeReference& copy) { copy.setDeclaration(type); });
    return m.stored(v);
  }
};

TEST_F(ClassificationTest, BuiltinEventsByExactName) {
  EXPECT_TRUE(IsBuiltin(illegal));
  EXPECT_TRUE(IsBuiltin(optional));
  EXPECT_TRUE(IsBuiltin(inevitable));
  EXPECT_FALSE(IsBuiltin(a));
  EXPECT_FALSE(IsBuiltin(upper));
}

TEST_F(ClassificationTest, BuiltinNeedsResolvedReference) {
  EXPECT_TRUE(IsBuiltin(m.eventInstance("optional", &optional)));
  // The written name carries a port prefix, yet the instance counts as built-in, because the name
  // of the bound declaration decides.
  EXPECT_TRUE(IsBuiltin(m.eventInstance("p.illegal", &illegal, &p)));
  // The written name alone is not enough while the reference is unresolved.
  EXPECT_FALSE(IsBuiltin(m.eventInstance("optional", nullptr)));
  EXPECT_FALSE(IsBuiltin(m.eventInstance("a", &a).getEvent()));
}

TEST_F(ClassificationTest, BuiltinTriggerOfOnEvent) {
  const EventInstance& plain = m.eventInstance("a", &a);
  const EventInstance& unresolved = m.eventInstance("optional", nullptr);
  const EventInstance& builtin = m.eventInstance("inevitable", &inevitable);
  // The built-in trigger stands last, so the search must pass over an ordinary trigger and an
  // unresolved one before it succeeds.
  const OnEventStatement& mixed = onEvent({&plain, &unresolved, &builtin});
  EXPECT_TRUE(IsBuiltin(mixed));
  EXPECT_EQ(TryGetBuiltinEventInstance(mixed), &builtin);
  const OnEventStatement& ordinary = onEvent({&plain, &unresolved});
  EXPECT_FALSE(IsBuiltin(ordinary));
  EXPECT_EQ(TryGetBuiltinEventInstance(ordinary), nullptr);
  EXPECT_FALSE(IsBuiltin(onEvent({})));
}

TEST_F(ClassificationTest, EventInstanceByWrittenName) {
  const EventInstance& bare = m.eventInstance("a", nullptr);
  const EventInstance& onPort = m.eventInstance("p.a", nullptr, nullptr, true);
  const OnEventStatement& handler = onEvent({&bare, &onPort});
  EXPECT_EQ(TryGetEventInstance(handler, "a"), &bare);
  EXPECT_EQ(TryGetEventInstance(handler, "p.a"), &onPort);
  // The whole written text is compared, including the port prefix, so "p.a" does not answer to
  // "a". All references here are unresolved, which shows that names alone are used.
  EXPECT_EQ(TryGetEventInstance(onEvent({&onPort}), "a"), nullptr);
}

TEST_F(ClassificationTest, OnEventStatementsOnceForEachMatchingTrigger) {
  const OnEventStatement& twice =
      onEvent({&m.eventInstance("p.a", nullptr), &m.eventInstance("p.a", nullptr)});
  const OnEventStatement& other = onEvent({&m.eventInstance("r.a", nullptr)});
  const OnEventStatement& once = onEvent({&m.eventInstance("p.a", nullptr)});
  ConstOnEventStatementVec all;
  all.push_back(&twice);
  all.push_back(&other);
  all.push_back(&once);
  const ConstOnEventStatementVec found = FindOnEventStatementsByName(all, "p.a");
  // The first handler has two matching triggers and is listed twice, the second has none, and the
  // third adds one: 2 + 0 + 1 = 3. Callers that need distinct handlers must expect repeats.
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], &twice);
  EXPECT_EQ(found[1], &twice);
  EXPECT_EQ(found[2], &once);
  EXPECT_TRUE(FindOnEventStatementsByName(all, "a").empty());
}

TEST_F(ClassificationTest, EqualEventInstancesByDeclarations) {
  const EventInstance& bare1 = m.eventInstance("a", &a);
  const EventInstance& bare2 = m.eventInstance("a", &a);
  // Gives the second instance another written name and an extra argument. The two must still be
  // equal, since the declarations are what is compared.
  m.edit(bare2, [&](EventInstance& copy) {
    copy.setName("written differently");
    copy.addToArguments(m.create<IntConstantExpression>().getOid());
  });
  const EventInstance& onP1 = m.eventInstance("p.a", &a, &p);
  const EventInstance& onP2 = m.eventInstance("p.a", &a, &p);
  const EventInstance& onR = m.eventInstance("r.a", &a, &r);
  // Has a port reference that is not bound to a port, which is different from having no port at
  // all.
  const EventInstance& unresolvedPort = m.eventInstance("p.a", &a, nullptr, true);
  const EventInstance& unresolvedEvent = m.eventInstance("a", nullptr);
  const EventInstance& other = m.eventInstance("optional", &optional);
  EXPECT_TRUE(IsEqual(bare1, bare2));
  EXPECT_TRUE(IsEqual(onP1, onP2));
  EXPECT_FALSE(IsEqual(onP1, onR));
  // One instance has a port and the other has none. Both orders are checked so that the comparison
  // cannot ignore the port of either side.
  EXPECT_FALSE(IsEqual(bare1, onP1));
  EXPECT_FALSE(IsEqual(onP1, bare1));
  // An instance with an unresolved reference is not even equal to itself, so this comparison is
  // not reflexive for such instances.
  EXPECT_FALSE(IsEqual(unresolvedPort, unresolvedPort));
  EXPECT_FALSE(IsEqual(unresolvedEvent, unresolvedEvent));
  EXPECT_FALSE(IsEqual(bare1, other));
  // The keys that stand in for the comparison in sets agree with it on every pair.
  const std::vector<const EventInstance*> all = {
      &bare1, &bare2, &onP1, &onP2, &onR, &unresolvedPort, &unresolvedEvent, &other};
  // Tries all 64 ordered pairs, including each instance with itself. An unresolved instance has no
  // key, and the expected value is then false, matching IsEqual.
  for (const EventInstance* i1 : all) {
    for (const EventInstance* i2 : all) {
      const auto k1 = TryGetEventInstanceKey(*i1);
      const auto k2 = TryGetEventInstanceKey(*i2);
      EXPECT_EQ(IsEqual(*i1, *i2), k1 && k2 && *k1 == *k2) << i1->getName() << " " << i2->getName();
    }
  }
}

TEST_F(ClassificationTest, StateAndDataVariables) {
  EXPECT_TRUE(IsBool(boolType));
  EXPECT_FALSE(IsBool(colour));
  // The vector type is spelled out because the three pointers have different static types and need
  // the common base.
  for (const TypeDeclaration* type :
       std::vector<const TypeDeclaration*>{&boolType, &colour, &small}) {
    EXPECT_TRUE(IsStateVariable(variable(*type))) << type->getName();
    EXPECT_FALSE(IsDataVariable(variable(*type))) << type->getName();
  }
  // The extern type is the one that makes a data variable. Booleans, enums and integer ranges make
  // state variables, and in each case the other test must say no.
  EXPECT_TRUE(IsDataVariable(variable(handle)));
  EXPECT_FALSE(IsStateVariable(variable(handle)));
}

TEST_F(ClassificationTest, IllegalActionByWrittenName) {
  EXPECT_TRUE(IsIllegal(action("illegal")));
  // Only the bare name counts; the port prefix makes it a different text. Unlike the built-in
  // test, this one needs no resolved reference.
  EXPECT_FALSE(IsIllegal(action("p.illegal")));
  EXPECT_FALSE(IsIllegal(action("a")));
  // A statement of another class gets the answer false and no exception.
  EXPECT_FALSE(IsIllegal(guarded()));
}

// One statement class with the expected answer. The class name also supplies the name of the test
// case.
struct ImperativeCase {
  const char* className;
  bool imperative;
};

class ImperativeTest : public ClassificationTest,
                       public ::testing::WithParamInterface<ImperativeCase> {};

// The statement has just the children that creation gives it, so the answer can depend on nothing
// but the class.
TEST_P(ImperativeTest, ByStatementClass) {
  const BehaviourStatement& statement =
      om::AsType<BehaviourStatement>(m.model().createRecursive(GetParam().className));
  EXPECT_EQ(IsImperative(statement), GetParam().imperative);
}

// The name generator drops the first five characters, the "ozm::" prefix, because GoogleTest does
// not accept colons in test names. The base class BehaviourStatement is listed too and is not
// imperative.
INSTANTIATE_TEST_SUITE_P(
    Classes, ImperativeTest,
    ::testing::Values(ImperativeCase{"ozm::ActionStatement", true},
                      ImperativeCase{"ozm::AssignmentStatement", true},
                      ImperativeCase{"ozm::VariableDeclarationStatement", true},
                      ImperativeCase{"ozm::IfStatement", true},
                      ImperativeCase{"ozm::ReplyStatement", true},
                      ImperativeCase{"ozm::ReturnStatement", true},
                      ImperativeCase{"ozm::FunctionCallStatement", true},
                      ImperativeCase{"ozm::CompoundStatement", false},
                      ImperativeCase{"ozm::GuardedStatement", false},
                      ImperativeCase{"ozm::OnEventStatement", false},
                      ImperativeCase{"ozm::BlockingStatement", false},
                      ImperativeCase{"ozm::NameStatement", false},
                      ImperativeCase{"ozm::BehaviourStatement", false}),
    [](const auto& info) { return std::string(info.param.className).substr(5); });

TEST_F(ClassificationTest, DeclarativeCompounds) {
  // An empty compound counts as not declarative.
  EXPECT_FALSE(IsDeclarative(m.compound()));
  EXPECT_TRUE(IsDeclarative(m.compound(guarded())));
  EXPECT_TRUE(IsDeclarative(m.compound(blocking(guarded()))));
  // The declarative statement comes second, so the search does not stop at the leading action.
  EXPECT_TRUE(IsDeclarative(m.compound(action("a"), onEvent({}))));
  // A blocking statement is judged by what it wraps, and an action inside it does not make the
  // compound declarative.
  EXPECT_FALSE(IsDeclarative(m.compound(action("a"), blocking(action("a")))));
  // A nested compound passes its own answer on to the outer one.
  EXPECT_TRUE(IsDeclarative(m.compound(action("a"), m.compound(guarded(), guarded()))));
  // Only the first nested compound decides.
  EXPECT_FALSE(IsDeclarative(m.compound(m.compound(action("a")), m.compound(guarded()))));
  // A blocking statement is unwrapped one level only.
  EXPECT_FALSE(IsDeclarative(m.compound(blocking(blocking(guarded())))));
}

// The guarded statement sits at the very bottom, so the right answer requires walking through all
// 100000 levels. A function that called itself for each level would risk running out of stack.
TEST_F(ClassificationTest, DeeplyNestedCompoundDoesNotExhaustTheStack) {
  const CompoundStatement* inner = &m.compound(guarded());
  for (int depth = 0; depth < 100000; ++depth) inner = &m.compound(*inner);
  EXPECT_TRUE(IsDeclarative(*inner));
}

TEST_F(ClassificationTest, ActionEventInstanceOfStatements) {
  const ActionStatement& act = action("p.a");
  // The address is compared, so the function must return the stored instance below the statement
  // and not an equal one.
  EXPECT_EQ(tryGetActionEventInstance(act), &act.getExpression().getEvent());

  const ActionExpression& value = m.create<ActionExpression>();
  const AssignmentStatement& assignAction =
      m.setChild(m.create<AssignmentStatement>(), value, &AssignmentStatement::setValue);
  // An assignment leads to an event instance when its value is an action expression. Other values,
  // as in the next two cases, give null.
  EXPECT_EQ(tryGetActionEventInstance(assignAction), &value.getEvent());
  const AssignmentStatement& assignConstant =
      m.setChild(m.create<AssignmentStatement>(), m.create<IntConstantExpression>(),
                 &AssignmentStatement::setValue);
  EXPECT_EQ(tryGetActionEventInstance(assignConstant), nullptr);
  // A newly created assignment has a plain Expression as its value, which is no action.
  EXPECT_EQ(tryGetActionEventInstance(m.create<AssignmentStatement>()), nullptr);

  const VariableDeclarationStatement& declaration = m.create<VariableDeclarationStatement>();
  // The declared variable has no initial value yet, so null is returned instead of following a
  // missing child.
  EXPECT_EQ(tryGetActionEventInstance(declaration), nullptr);
  const ActionExpression& initial = m.create<ActionExpression>();
  // The initial value belongs to the variable below the statement, so that is the object to
  // change. The same declaration then gives the event instance.
  m.setChild(declaration.getVariable(), initial, &VariableDeclaration::setInitialValue);
  EXPECT_EQ(tryGetActionEventInstance(declaration), &initial.getEvent());

  // Statement classes that cannot hold an action in this way also give null.
  EXPECT_EQ(tryGetActionEventInstance(guarded()), nullptr);
}

}  // namespace
}  // namespace ozm
