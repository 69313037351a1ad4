// Port events and replies: text forms, direction predicates, reply enumeration and the
// failures of events without port, event or interface.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>

#include "objectmodel/OMException.h"
#include "ozm/Utilities.h"
#include "tests/ozm/QueryTestModel.h"

namespace ozm {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Interface I with events of every return kind, used through provided, required and
// unknown-direction ports of component C; J owns an enumeration that I's events return.
class PortEventTest : public ::testing::Test {
 public:
  // This must stay the first member, because the initializers below call it. They run in
  // declaration order, so an owner has to stand above what is added to it.
  testing::QueryTestModel m;
  // The empty name marks the global namespace, whose types appear in reply texts without a
  // qualifier.
  const Namespace& global = m.addNamespace("");
  const InterfaceDeclaration& defaultInterface = m.addInterface(global, "");
  // Declared as an out event on purpose: the direction table expects it to be neither input nor
  // output nor decoupled in spite of that.
  const EventDeclaration& illegal = m.addEvent(defaultInterface, "illegal", edirOut);
  const TypeDeclaration& boolType = m.addBool(global);
  const EnumTypeDeclaration& globalEnum = m.addEnum(global, "G", {"x"});
  const InterfaceDeclaration& j = m.addInterface(global, "J");
  // The owner is J while the event returning it belongs to I, so its replies must name J, as in
  // J.E_v.
  const EnumTypeDeclaration& foreignEnum = m.addEnum(j, "E", {"v"});
  const IntTypeDeclaration& foreignInt = m.addSubint(j, "N", 0, 9);
  const InterfaceDeclaration& i = m.addInterface(global, "I");
  const EnumTypeDeclaration& colour = m.addEnum(i, "Colour", {"red", "green"});
  // The range crosses zero, so the listing has to give -1, 0 and 1 in that order.
  const IntTypeDeclaration& small = m.addSubint(i, "S", -1, 1);
  // The upper bound is the largest int, where a loop that counts one past its end would overflow.
  const IntTypeDeclaration& top = m.addSubint(i, "Top", INT_MAX - 1, INT_MAX);
  // The minimum lies above the maximum, so no value belongs to this type.
  const IntTypeDeclaration& empty = m.addSubint(i, "Empty", 1, 0);
  // It spans all ints, far too many to list; tests reach its replies through FindReturn and
  // IntReturn.
  const IntTypeDeclaration& whole = m.addSubint(i, "Whole", INT_MIN, INT_MAX);
  const DataTypeDeclaration& handle = m.addExtern(i, "Handle");
  const EventDeclaration& a = m.addEvent(i, "a", edirIn);
  const EventDeclaration& b = m.addEvent(i, "b", edirOut);
  const EventDeclaration& x = m.addEvent(i, "x", edirUnknown);
  // The name is what matters here: declared like event a, it is nevertheless expected to be a
  // silent step.
  const EventDeclaration& optional = m.addEvent(i, "optional", edirIn);
  const EventDeclaration& eColour = m.addEvent(i, "eColour", edirIn, &colour);
  const EventDeclaration& eBool = m.addEvent(i, "eBool", edirIn, &boolType);
  const EventDeclaration& eSmall = m.addEvent(i, "eSmall", edirIn, &small);
  const EventDeclaration& eTop = m.addEvent(i, "eTop", edirIn, &top);
  const EventDeclaration& eEmpty = m.addEvent(i, "eEmpty", edirIn, &empty);
  const EventDeclaration& eHandle = m.addEvent(i, "eHandle", edirIn, &handle);
  const EventDeclaration& eForeign = m.addEvent(i, "eForeign", edirOut, &foreignEnum);
  const EventDeclaration& eGlobal = m.addEvent(i, "eGlobal", edirOut, &globalEnum);
  const EventDeclaration& eWhole = m.addEvent(i, "eWhole", edirIn, &whole);
  const EventDeclaration& eForeignInt = m.addEvent(i, "eForeignInt", edirIn, &foreignInt);
  const ComponentDeclaration& c = m.addComponent(global, "C");
  const PortDeclaration& p = m.addPort(c, "p", idirProvided, &i);
  const PortDeclaration& r = m.addPort(c, "r", idirRequired, &i);
  // In the direction table a port of unknown direction gives the same answers as a required one.
  const PortDeclaration& u = m.addPort(c, "u", idirUnknown, &i);
  const Behaviour& behaviour = m.addBehaviour(c);
  const InternalDeclaration& q = m.addInternal(behaviour, "q", &i);

  std::vector<std::string> replyTexts(const PortEvent& event) {
    std::vector<std::string> texts;
    // The listing order is kept, so ElementsAre checks the order of the replies as well as their
    // texts.
    for (const PortReturn& reply : event.PortReturns()) texts.push_back(reply.str());
    return texts;
  }
};

// The port name and a dot come first when there is a port, and tau takes the place of an absent
// event. The illegal event keeps its own name in the text, although it counts as tau elsewhere.
TEST_F(PortEventTest, TextForms) {
  EXPECT_EQ(PortEvent().str(), "tau");
  EXPECT_EQ(PortEvent().event_str(), "tau");
  EXPECT_EQ(PortEvent(&p).str(), "p.tau");
  EXPECT_EQ(PortEvent(&p, &a).str(), "p.a");
  EXPECT_EQ(PortEvent(&p, &a).event_str(), "a");
  EXPECT_EQ(PortEvent(nullptr, &a).str(), "a");
  EXPECT_EQ(PortEvent(nullptr, &illegal).str(), "illegal");
  EXPECT_EQ(PortEvent(&p, &illegal).str(), "p.illegal");
  EXPECT_EQ(PortEvent(&q, &b).str(), "q.b");
}

struct DirectionCase {
  const char* name;
  // A function and not a finished event, because the parameters are made before any fixture
  // exists. The test calls it with its own fixture, whose public members supply the ports and
  // events.
  std::function<PortEvent(const PortEventTest&)> event;
  bool input, output, call, decoupled, provided;
};

class PortEventDirectionTest : public PortEventTest,
                               public ::testing::WithParamInterface<DirectionCase> {};

// Input and output are seen from the component, so they depend on the port's side, whereas call
// follows the declared direction alone. Event a is an input on p and an output on r, but a call on
// both. An event without a port is judged as if on a provided one.
TEST_P(PortEventDirectionTest, Predicates) {
  const PortEvent event = GetParam().event(*this);
  EXPECT_EQ(event.IsInput(), GetParam().input);
  EXPECT_EQ(event.IsOutput(), GetParam().output);
  EXPECT_EQ(event.IsCall(), GetParam().call);
  EXPECT_EQ(event.IsDecoupled(), GetParam().decoupled);
  EXPECT_EQ(event.IsProvided(), GetParam().provided);
  // Required is expected to be the exact opposite of provided, so the table needs no column for
  // it. Even tau without a port counts as provided.
  EXPECT_EQ(event.IsRequired(), !GetParam().provided);
}

// name, event, input, output, call, decoupled, provided
INSTANTIATE_TEST_SUITE_P(
    Table, PortEventDirectionTest,
    ::testing::Values(
        DirectionCase{"Tau", [](auto&) { return PortEvent(); }, 0, 0, 0, 0, 1},
        DirectionCase{"TauOnRequired", [](auto& t) { return PortEvent(&t.r); }, 0, 0, 0, 0, 0},
        DirectionCase{"Illegal", [](auto& t) { return PortEvent(&t.r, &t.illegal); }, 0, 0, 0, 0,
                      0},
        DirectionCase{"Optional", [](auto& t) { return PortEvent(&t.p, &t.optional); }, 0, 0, 0, 0,
                      1},
        DirectionCase{"InOfInterface", [](auto& t) { return PortEvent(nullptr, &t.a); }, 1, 0, 1, 0,
                      1},
        DirectionCase{"InOnProvided", [](auto& t) { return PortEvent(&t.p, &t.a); }, 1, 0, 1, 0, 1},
        DirectionCase{"InOnRequired", [](auto& t) { return PortEvent(&t.r, &t.a); }, 0, 1, 1, 0, 0},
        DirectionCase{"InOnUnknown", [](auto& t) { return PortEvent(&t.u, &t.a); }, 0, 1, 1, 0, 0},
        DirectionCase{"OutOfInterface", [](auto& t) { return PortEvent(nullptr, &t.b); }, 0, 1, 0,
                      1, 1},
        DirectionCase{"OutOnProvided", [](auto& t) { return PortEvent(&t.p, &t.b); }, 0, 1, 0, 1,
                      1},
        DirectionCase{"OutOnRequired", [](auto& t) { return PortEvent(&t.r, &t.b); }, 1, 0, 0, 1,
                      0},
        DirectionCase{"OutOnUnknown", [](auto& t) { return PortEvent(&t.u, &t.b); }, 1, 0, 0, 1, 0},
        DirectionCase{"UnknownOnProvided", [](auto& t) { return PortEvent(&t.p, &t.x); }, 0, 0, 0,
                      1, 1},
        DirectionCase{"UnknownOnRequired", [](auto& t) { return PortEvent(&t.r, &t.x); }, 0, 0, 0,
                      1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PortEventTest, TauAndVoid) {
  EXPECT_TRUE(PortEvent().IsTau());
  EXPECT_TRUE(PortEvent().IsVoid());
  // An event can be present and still be tau: illegal and optional are recognized whether or not a
  // port is given.
  EXPECT_TRUE(PortEvent(&p, &illegal).IsTau());
  EXPECT_TRUE(PortEvent(nullptr, &optional).IsTau());
  EXPECT_FALSE(PortEvent(&p, &a).IsTau());
  // Void means without a return value, so it holds for an ordinary event like a and for tau alike;
  // IsTau tells them apart.
  EXPECT_TRUE(PortEvent(&p, &a).IsVoid());
  EXPECT_FALSE(PortEvent(&p, &a).IsValued());
  EXPECT_TRUE(PortEvent(&p, &eBool).IsValued());
  EXPECT_EQ(PortEvent(&p, &a).getReturnType(), nullptr);
  // The addresses are compared: the type must be the very declaration in the model.
  EXPECT_EQ(PortEvent(&p, &eBool).getReturnType(), &boolType);
  EXPECT_EQ(PortEvent().getReturnType(), nullptr);
}

TEST_F(PortEventTest, InternalOnlyOnInternalDeclarations) {
  EXPECT_TRUE(PortEvent(&q, &a).IsInternal());
  EXPECT_FALSE(PortEvent(&p, &a).IsInternal());
  // Without a port there is nothing to be internal, so the answer is false and not a failure.
  EXPECT_FALSE(PortEvent(nullptr, &a).IsInternal());
}

// A reply text is built from up to three parts: the port, the interface that owns the type when it
// is not the event's own, and the value. For eForeign on p these are p, J and E_v, giving p.J.E_v.
// A void event still has one reply, return.
TEST_F(PortEventTest, ReplyTextsOnPortsAndInterfaces) {
  EXPECT_THAT(replyTexts(PortEvent(nullptr, &a)), ElementsAre("return"));
  EXPECT_THAT(replyTexts(PortEvent(&p, &a)), ElementsAre("p.return"));
  EXPECT_THAT(replyTexts(PortEvent(&p, &eBool)), ElementsAre("p.true", "p.false"));
  EXPECT_THAT(replyTexts(PortEvent(nullptr, &eSmall)), ElementsAre("-1", "0", "1"));
  EXPECT_THAT(replyTexts(PortEvent(&r, &eColour)), ElementsAre("r.Colour_red", "r.Colour_green"));
  EXPECT_THAT(replyTexts(PortEvent(nullptr, &eGlobal)), ElementsAre("G_x"));
  EXPECT_THAT(replyTexts(PortEvent(nullptr, &eForeign)), ElementsAre("J.E_v"));
  EXPECT_THAT(replyTexts(PortEvent(&p, &eForeign)), ElementsAre("p.J.E_v"));
}

// An empty listing is not the same as void: event a lists one reply, while silent steps, extern
// types and subranges without values list none.
TEST_F(PortEventTest, NoRepliesForSilentStepsAndOtherTypes) {
  EXPECT_THAT(PortEvent().PortReturns(), IsEmpty());
  EXPECT_THAT(PortEvent(&p, &illegal).PortReturns(), IsEmpty());
  EXPECT_THAT(PortEvent(&p, &eHandle).PortReturns(), IsEmpty());
  EXPECT_THAT(PortEvent(&p, &eEmpty).PortReturns(), IsEmpty());
}

// The last value must be listed and the loop must then stop. Counting on while the value is at
// most INT_MAX could never end properly, since the next increment overflows.
TEST_F(PortEventTest, SubrangeEndingAtLargestIntEnds) {
  EXPECT_THAT(replyTexts(PortEvent(nullptr, &eTop)), ElementsAre("2147483646", "2147483647"));
}

TEST_F(PortEventTest, RepliesCarryPortInterfaceAndValue) {
  const std::vector<PortReturn> replies = PortEvent(&p, &eColour).PortReturns();
  // The fatal form stops the test here, as the lines below index both elements.
  ASSERT_EQ(replies.size(), 2u);
  EXPECT_EQ(replies[0].port, &p);
  EXPECT_EQ(replies[0].interface, &i);
  EXPECT_EQ(replies[0].type, &colour);
  EXPECT_EQ(replies[1].eval->getName(), "green");
  // The second reply must name the same interface through the accessor as the first does through
  // its field.
  EXPECT_EQ(&replies[1].getInterface(), &i);
}

TEST_F(PortEventTest, ValidReturnMatchesWholeText) {
  const PortEvent event(&p, &eBool);
  EXPECT_TRUE(event.IsValidReturn("p.true"));
  EXPECT_TRUE(event.IsValidReturn("p.false"));
  // The port prefix is part of the text, so a bare value is refused for an event on a port.
  EXPECT_FALSE(event.IsValidReturn("true"));
  EXPECT_FALSE(event.IsValidReturn("p.return"));
  EXPECT_TRUE(PortEvent(nullptr, &a).IsValidReturn("return"));
  // The text of the event itself is tau, but a silent step has no reply, so that text is not one
  // either.
  EXPECT_FALSE(PortEvent().IsValidReturn("tau"));
}

// Integers are read from the text and range-checked, so a whole-int subrange is never listed;
// only the text that the listing would hold is found.
TEST_F(PortEventTest, FindReturnReadsIntegersAsTheListingWritesThem) {
  const PortEvent wide(&p, &eWhole);
  const PortEvent bare(nullptr, &eSmall);
  const PortEvent foreign(&p, &eForeignInt);
  const struct {
    // A reference member: the temporary event in the last row lives as long as the array because
    // brace initialization binds it directly.
    const PortEvent& event;
    const char* text;
    // The refused rows fall into groups: values one outside the int range, spellings the listing
    // would not write (007, -0, +1), stray or absent characters, and a wrong, absent or unexpected
    // prefix. For the foreign type, p.J.5 is found, p.5 lacks the interface, and p.J.10 lies above
    // the maximum of 9.
    bool found;
  } cases[] = {
      {wide, "p.-2147483648", true},
      {wide, "p.2147483647", true},
      {wide, "p.0", true},
      {wide, "p.2147483648", false},
      {wide, "p.-2147483649", false},
      {wide, "p.007", false},
      {wide, "p.-0", false},
      {wide, "p.+1", false},
      {wide, "p.", false},
      {wide, "p.1x", false},
      {wide, "p. 1", false},
      {wide, "1", false},
      {wide, "q.1", false},
      {bare, "-1", true},
      {bare, "2", false},
      {bare, "p.-1", false},
      {foreign, "p.J.5", true},
      {foreign, "p.5", false},
      {foreign, "p.J.10", false},
      {PortEvent(&p, &eEmpty), "p.1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<PortReturn> reply = c.event.FindReturn(c.text);
    ASSERT_EQ(reply.has_value(), c.found);
    // Both lookups must agree, so that a text is valid exactly when a reply is found for it.
    EXPECT_EQ(c.event.IsValidReturn(c.text), c.found);
    if (reply) {
      // Writing the found reply must give back the text it was read from.
      EXPECT_EQ(reply->str(), c.text);
    }
  }
  // Dereferencing without a check is fine here: the first row has already asserted that this text
  // is found.
  EXPECT_EQ(wide.FindReturn("p.-2147483648")->ival, INT_MIN);
  EXPECT_EQ(PortEvent(&p, &eColour).FindReturn("p.Colour_green")->eval->getName(), "green");
  EXPECT_FALSE(PortEvent().FindReturn("tau"));
}

// The value is taken as a number and not as text, so no prefix has to match, but the return type
// must be a subrange that contains it.
TEST_F(PortEventTest, IntReturnOnlyWithinAnIntegerSubrange) {
  EXPECT_EQ(PortEvent(&p, &eWhole).IntReturn(INT_MAX)->str(), "p.2147483647");
  EXPECT_EQ(PortEvent(nullptr, &eForeignInt).IntReturn(9)->str(), "J.9");
  // Narrowed to int, this value would typically become INT_MIN, which lies inside Whole. It must
  // be checked against the range while it is still wide.
  EXPECT_FALSE(PortEvent(&p, &eWhole).IntReturn(std::int64_t{INT_MAX} + 1));
  EXPECT_FALSE(PortEvent(&p, &eSmall).IntReturn(2));
  // A bool reply cannot be made from the integer 1.
  EXPECT_FALSE(PortEvent(&p, &eBool).IntReturn(1));
  EXPECT_FALSE(PortEvent(&p, &a).IntReturn(0));
  EXPECT_FALSE(PortEvent().IntReturn(0));
}

TEST_F(PortEventTest, EnumReturnIsTheListedReplyOfAValueOfTheReturnType) {
  // Green is the second value, so the reply it yields has to equal the second one listed.
  const EnumValueDeclaration& green = *colour.getValues()[1];
  for (const PortEvent& event : {PortEvent(&p, &eColour), PortEvent(nullptr, &eColour)}) {
    const std::optional<PortReturn> reply = event.EnumReturn(green);
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, event.PortReturns()[1]);
    // Equality ignores the interface, so the texts are compared too; a different interface could
    // show there as a prefix.
    EXPECT_EQ(reply->str(), event.PortReturns()[1].str());
  }
  // A value of another enumeration, even of one named alike, and an event of another return
  // type carry no reply here.
  EXPECT_FALSE(PortEvent(&p, &eForeign).EnumReturn(green));
  EXPECT_FALSE(PortEvent(&p, &eColour).EnumReturn(*foreignEnum.getValues()[0]));
  EXPECT_FALSE(PortEvent(&p, &eSmall).EnumReturn(green));
  EXPECT_FALSE(PortEvent(&p, &a).EnumReturn(green));
  EXPECT_FALSE(PortEvent().EnumReturn(green));
}

TEST_F(PortEventTest, InterfaceIsWhereTheEventIsDeclared) {
  EXPECT_EQ(&PortEvent(&p, &a).getInterface(), &i);
  EXPECT_EQ(&PortEvent(nullptr, &illegal).getInterface(), &defaultInterface);
}

TEST_F(PortEventTest, MissingPortEventOrInterfaceThrows) {
  // It is created but never added to an interface, so a search for its parent must fail.
  const EventDeclaration& loose = m.named<EventDeclaration>("loose");
  // The inner catch checks the message and then rethrows, because EXPECT_THROW needs the exception
  // to leave the block. Dropping the rethrow would make the test fail.
  EXPECT_THROW(
      {
        try {
          PortEvent(&p).GetEvent();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "PortEvent has no event");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_THROW(
      {
        try {
          PortEvent(nullptr, &a).GetPort();
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "PortEvent has no port");
          throw;
        }
      },
      std::runtime_error);
  // The interface is found through the event, so tau has none to give.
  EXPECT_THROW(PortEvent().getInterface(), std::runtime_error);
  EXPECT_THROW(
      {
        try {
          // The event is void, yet its single reply carries an interface, so listing replies fails
          // when the event has no parent.
          PortEvent(nullptr, &loose).PortReturns();
        } catch (const om::OMException& e) {
          EXPECT_STREQ(e.what(), "Object doesn't have parent of type ozm::InterfaceDeclaration");
          throw;
        }
      },
      om::OMException);
  EXPECT_EQ(&PortEvent(&p, &a).GetPort(), &p);
  EXPECT_EQ(&PortEvent(&p, &a).GetEvent(), &a);
}

TEST_F(PortEventTest, ConstructedFromEventInstanceAndAction) {
  // Both sides are compared by their declarations; the text p.a has no part in the match.
  EXPECT_EQ(PortEvent(m.eventInstance("p.a", &a, &p)), PortEvent(&p, &a));
  EXPECT_EQ(PortEvent(m.eventInstance("a", &a)), PortEvent(nullptr, &a));
  const ActionExpression& action = m.create<ActionExpression>();
  // The reference to bind sits two levels down, in the event instance that the action was created
  // with.
  m.edit(action.getEvent().getEvent(), [&](EventReference& copy) { copy.setDeclaration(b); });
  // The action is read again after its descendant was edited, so that the event is built from the
  // committed state.
  EXPECT_EQ(PortEvent(m.stored(action)), PortEvent(nullptr, &b));
}

TEST_F(PortEventTest, EqualityAndOrderByIdentity) {
  EXPECT_EQ(PortEvent(&p, &a), PortEvent(&p, &a));
  EXPECT_NE(PortEvent(&p, &a), PortEvent(&r, &a));
  EXPECT_NE(PortEvent(&p, &a), PortEvent(&p, &b));
  // Event a was added before b, so its identity is the smaller one. Reordering the fixture members
  // could turn this result around.
  EXPECT_LT(PortEvent(&p, &a), PortEvent(&p, &b));
  EXPECT_FALSE(PortEvent(&p, &b) < PortEvent(&p, &a));
  // With no port on either side, the absent event sorts first.
  EXPECT_LT(PortEvent(), PortEvent(nullptr, &a));
}

TEST_F(PortEventTest, RepliesDifferingOnlyInInterfaceAreEqual) {
  // Neither reply has a port, type or value, so the interface is the sole difference, and it does
  // not count.
  EXPECT_EQ(PortReturn(i), PortReturn(j));
  EXPECT_EQ(PortReturn(i, &boolType, true), PortReturn(j, &boolType, true));
  EXPECT_NE(PortReturn(i, &boolType, true), PortReturn(i, &boolType, false));
  EXPECT_NE(PortReturn(p), PortReturn(r));
  // A reply on a port differs from one without a port, even though both are plain returns.
  EXPECT_NE(PortReturn(p), PortReturn(i));
}

TEST_F(PortEventTest, ReplyValueTexts) {
  EXPECT_EQ(PortReturn().str(), "return");
  EXPECT_EQ(PortReturn(p).str(), "p.return");
  EXPECT_EQ(PortReturn(i, &small, -1).str(), "-1");
  EXPECT_EQ(PortReturn(i, &boolType, false).str(), "false");
  // A type declared in another interface than the reply's is named through that interface.
  EXPECT_EQ(PortReturn(j, &colour, colour.getValues()[0]).str(), "I.Colour_red");
  EXPECT_EQ(PortReturn(i, &colour, colour.getValues()[0]).str(), "Colour_red");
  // An extern type has no value text, so a fixed word is returned whatever value is passed; the
  // port prefix is still added in front of it.
  EXPECT_EQ(PortReturn(i, &handle, true).value_str(), "bummer");
  EXPECT_EQ(PortReturn(p, &handle, true).str(), "p.bummer");
}

}  // namespace
}  // namespace ozm
