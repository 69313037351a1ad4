// Copying locations between objects and models, and fresh copies of parameters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ozm/Builders.h"
#include "ozm/EventInstanceBuilders.h"
#include "ozm/ExpressionBuilders.h"
#include "ozm/LocationCopy.h"
#include "ozm/ParameterCopy.h"
#include "ozm/StatementBuilders.h"
#include "tests/ozm/BuildersTestModel.h"

namespace ozm_test {
namespace {

using namespace ozm;

// Checks how locations get onto objects: copied from another object, written straight into a
// stored object, or handed to a builder before it stores what it makes. The copying tests give a
// source known numbers and a file, run one copy function and compare the target by ExpectPlace.
// The parameterized tests build a small tree with two placements and sort its objects into those
// at the first, those at the second and those nowhere. They then compare the user index of both
// files with the same sets, so locations and index must agree. The fixtures' constructors add the
// File objects, since placing an object looks its file up in the model.
class LocationCopyTest : public ModelTest {
 public:
  // The base class has already made the Root when fileOid is initialized, and addFile needs that
  // Root to hold the file.
  LocationCopyTest() : fileOid(addFile("m.ozm")) {}
  // Returns the oid it was given, so that building and placing an object fit in one expression.
  OID located(OID oid, const Place& p) {
    place(oid, fileOid, p);
    return oid;
  }
  OID fileOid;
};

TEST_F(LocationCopyTest, CopiesAllNumbersAndTheFile) {
  const OID source = located(constructReturnStatement(OM, 0), SomePlace);
  // The target is a copy of a stored object, and the checks below read this copy, not the object
  // in the model.
  Location target(get<Location>(constructReturnStatement(OM, 0)));
  CopyLocation(target, get<Location>(source));
  ExpectPlace(target, SomePlace, "m.ozm");
  EXPECT_EQ(target.getFileOid(), fileOid);
}

// A file's identity means nothing in another model, so the file has to be found again by its name
// there.
TEST_F(LocationCopyTest, FindsTheFileByNameInTheTargetsModel) {
  ozm::Factory otherFactory;
  om::ObjectModel other(otherFactory);
  other.createRecursive(Root::ClassName);
  // With a second file present, taking just any file of the target's model would not pass.
  addFile(other, "elsewhere.ozm");
  const OID otherFile = addFile(other, "m.ozm");
  const OID source = located(constructReturnStatement(OM, 0), OtherPlace);
  Location target(om::AsType<Location>(other.createRecursive(ReturnStatement::ClassName)));
  CopyLocation(target, get<Location>(source));
  ExpectPlace(target, OtherPlace, "m.ozm");
  // The numbers and the name would look the same for either model's m.ozm; only the identity shows
  // that the target refers to the file of its own model.
  EXPECT_EQ(target.getFileOid(), otherFile);
}

// There are two ways to fail: the source names no file, or the target's model has no file of that
// name. Both end in an OMException, and the message tells them apart.
TEST_F(LocationCopyTest, RefusesSourcesWithoutFileAndUnknownFiles) {
  Location target(get<Location>(constructReturnStatement(OM, 0)));
  // Never placed, so its file identity is 0, which is the id in the expected message.
  const Location& fileless = get<Location>(constructReturnStatement(OM, 0));
  EXPECT_EQ(ThrownMessage([&] { CopyLocation(target, fileless); }),
            "find: Object with id 0 not found");

  ozm::Factory otherFactory;
  om::ObjectModel other(otherFactory);
  // This model gets a Root but no File, so the search for m.ozm comes to nothing.
  other.createRecursive(Root::ClassName);
  Location foreign(om::AsType<Location>(other.createRecursive(ReturnStatement::ClassName)));
  const Location& source = get<Location>(located(constructReturnStatement(OM, 0), SomePlace));
  EXPECT_EQ(ThrownMessage([&] { CopyLocation(foreign, source); }),
            "ObjectModel does not seem to contain File object with name m.ozm");
}

TEST_F(LocationCopyTest, CopyNameAndLocationTakesBoth) {
  const OID source = located(constructEventDeclaration(OM, edirIn, "void", "ev", {}), SomePlace);
  // The reference starts out as "x" without a location, so both the name and the place seen below
  // must come from the source.
  EventReference target(get<EventInstance>(constructEventInstance(OM, "", "x", false)).getEvent());
  CopyNameAndLocation(target, get<Named>(source));
  EXPECT_EQ(target.getName(), "ev");
  ExpectPlace(target, SomePlace, "m.ozm");
}

// Unlike CopyLocation this takes an identity, so the checks read the object back from the model.
// The name and the tree are compared too, because committing a new location must leave the rest of
// the behaviour as it was.
TEST_F(LocationCopyTest, UpdateLocationCommitsAndReturnsTheOid) {
  const OID source = located(constructReturnStatement(OM, 0), SomePlace);
  const OID target = constructBehaviour(OM, "b");
  EXPECT_EQ(UpdateLocation(target, get<Location>(source)), target);
  ExpectPlace(get<Behaviour>(target), SomePlace, "m.ozm");
  EXPECT_EQ(get<Behaviour>(target).getName(), "b");
  EXPECT_EQ(tree(target), "Behaviour \"b\" +0\n  Statement: CompoundStatement +2\n");
}

// The stored object itself takes the numbers, and the file it names moves in the user index.
TEST_F(LocationCopyTest, StoreLocationWritesTheStoredObjectAndMovesItsFileUser) {
  const OID otherFile = addFile("n.ozm");
  const OID target = constructReturnStatement(OM, 0);
  const Location& stored = get<Location>(target);
  // The numbers run begin, position, end here, whereas Place runs begin, end, position. Thus {3,
  // 5, 3, 6, 4, 9} is SomePlace{3, 5, 4, 9, 3, 6}: begin 3:5, position 3:6, end 4:9.
  StoreLocation(OM, stored, {3, 5, 3, 6, 4, 9}, get<File>(fileOid));
  ExpectPlace(stored, SomePlace, "m.ozm");
  EXPECT_EQ(OM.getUserOids(fileOid), (OidSet{target}));

  StoreLocation(OM, stored, {11, 1, 11, 7, 12, 2}, get<File>(otherFile));
  // The same address means that the object was changed where it lies, so references taken earlier
  // see the new location.
  EXPECT_EQ(&get<Location>(target), &stored);
  ExpectPlace(stored, OtherPlace, "n.ozm");
  // The old file must lose its user when the new one gains it; a leftover entry would make the
  // index disagree with the object.
  EXPECT_TRUE(OM.getUserOids(fileOid).empty());
  EXPECT_EQ(OM.getUserOids(otherFile), (OidSet{target}));
}

// The file is looked up by identity in the model that is being written to, and a failed lookup
// must come before the first number is written. The object therefore still shows SomePlace after
// the exception, not a mixture of old and new numbers.
TEST_F(LocationCopyTest, StoreLocationInAFileOfAnotherModelChangesNothing) {
  ozm::Factory otherFactory;
  om::ObjectModel other(otherFactory);
  other.createRecursive(Root::ClassName);
  const OID foreignFile = addFile(other, "elsewhere.ozm");
  const OID target = located(constructReturnStatement(OM, 0), SomePlace);
  const File& foreign = om::AsType<File>(other.find(foreignFile));
  EXPECT_EQ(ThrownMessage([&] {
              StoreLocation(OM, get<Location>(target), {11, 1, 11, 7, 12, 2}, foreign);
            }),
            "find: Object with id " + std::to_string(foreignFile) + " not found");
  ExpectPlace(get<Location>(target), SomePlace, "m.ozm");
}

TEST_F(LocationCopyTest, ParameterCopiesAreFreshAndUnresolved) {
  const OID a = located(constructFormalParameter(OM, pdirOut, "int", "a"), SomePlace);
  const OID b = located(constructFormalParameter(OM, pdirInOut, "a.T", "b"), OtherPlace);
  // The type reference gets the opposite place from its parameter, so a copy that used one
  // location for both would be noticed.
  located(get<ParameterDeclaration>(a).getTypeOid(), OtherPlace);
  located(get<ParameterDeclaration>(b).getTypeOid(), SomePlace);
  // A bound original type must not make the copy bound.
  const OID type = constructIntTypeDeclaration(OM, "int", 0, 3);
  // Binding goes through a copy and OM.update, because get hands out the stored object as const.
  TypeReference bound(get<ParameterDeclaration>(a).getType());
  bound.setDeclaration(get<TypeDeclaration>(type));
  OM.update(bound);

  ConstParameterDeclarationVec originals;
  originals.push_back(&get<ParameterDeclaration>(a));
  originals.push_back(&get<ParameterDeclaration>(b));
  const OidVec copies = copyParameters(OM, originals);
  ASSERT_EQ(copies.size(), 2u);
  // The type declaration was made after both originals, so a larger identity proves that the copy
  // is a new object. The second comparison fixes the order: copies follow the originals.
  EXPECT_GT(copies[0], type);
  EXPECT_GT(copies[1], copies[0]);
  EXPECT_EQ(tree(copies[0]), "ParameterDeclaration \"a\" +0\n  Type: TypeReference \"int\" +2\n");
  EXPECT_EQ(tree(copies[1]), "ParameterDeclaration \"b\" +0\n  Type: TypeReference \"a.T\" +2\n");

  const ParameterDeclaration& first = get<ParameterDeclaration>(copies[0]);
  // The printed tree shows no direction for parameters, so it is checked here.
  EXPECT_EQ(first.getDirection(), pdirOut);
  EXPECT_EQ(get<ParameterDeclaration>(copies[1]).getDirection(), pdirInOut);
  ExpectPlace(first, SomePlace, "m.ozm");
  ExpectPlace(first.getType(), OtherPlace, "m.ozm");
  EXPECT_FALSE(first.getType().hasDeclaration());
  // strays reports everything from the given identity on that lies outside its tree. Asking about
  // copies[0] would therefore report the second copy as well, so the last copy is the one to ask
  // about.
  EXPECT_THAT(strays(copies[1]), ::testing::IsEmpty());
}

/// A builder given two placements, and where the objects it builds must lie: the built object
/// and those `atFirst` names at the first, those `atSecond` names at the second, and every other
/// object of its tree nowhere.
struct PlacingCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* label;
  // Builders that take a single placement ignore the second one.
  OID (*build)(om::ObjectModel& OM, const Placement& first, const Placement& second);
  // Lists only the further objects; the test adds the built object itself.
  OidVec (*atFirst)(const ModelTest& t, OID built);
  OidVec (*atSecond)(const ModelTest& t, OID built);
};

// For cases where a placement reaches no further objects.
OidVec none(const ModelTest&, OID) {
  return {};
}

class PlacingBuilderTest : public ModelTest, public ::testing::WithParamInterface<PlacingCase> {
 public:
  PlacingBuilderTest() : mFile(addFile("m.ozm")), nFile(addFile("n.ozm")) {}
  OID mFile, nFile;
};

// Placed before it is stored, each object is its file's user from the start: the user index
// and the locations agree without a second edit.
TEST_P(PlacingBuilderTest, PlacesEachObjectBeforeStoringIt) {
  // The numbers are again begin, position, end, followed by a pointer to a file stored in the same
  // model as the objects to be built.
  const Placement first{{3, 5, 3, 6, 4, 9}, &get<File>(mFile)};
  const Placement second{{11, 1, 11, 7, 12, 2}, &get<File>(nFile)};
  const OID built = GetParam().build(OM, first, second);
  OidSet atFirst{built};
  for (OID oid : GetParam().atFirst(*this, built)) atFirst.insert(oid);
  OidSet atSecond;
  for (OID oid : GetParam().atSecond(*this, built)) atSecond.insert(oid);
  for (OID oid : OM.getTreeOids(built)) {
    // Offsets from the built object match those in the printed trees, which makes a failure easy
    // to trace to its node.
    SCOPED_TRACE("object +" + std::to_string(oid - built));
    const Location& node = get<Location>(oid);
    if (atFirst.count(oid)) {
      ExpectPlace(node, SomePlace, "m.ozm");
    } else if (atSecond.count(oid)) {
      ExpectPlace(node, OtherPlace, "n.ozm");
    } else {
      EXPECT_FALSE(node.hasFile());
      EXPECT_EQ(node.getLine(), 0);
    }
  }
  // The sets must be equal, so a file may have no user outside the tree either, such as a
  // placeholder left behind with a location.
  EXPECT_EQ(OM.getUserOids(mFile), atFirst);
  EXPECT_EQ(OM.getUserOids(nFile), atSecond);
}

const PlacingCase PlacingCases[] = {
    {"IntConstant",
     [](om::ObjectModel& OM, const Placement& at, const Placement&) {
       return constructIntConstantExpression(OM, 4, at);
     },
     none, none},
    {"EventDeclarationAndItsReturnType",
     [](om::ObjectModel& OM, const Placement& at, const Placement& typeAt) {
       return constructEventDeclaration(OM, edirIn, "int", "e", {}, at, typeAt);
     },
     none,
     [](const ModelTest& t, OID built) {
       return OidVec{t.get<EventDeclaration>(built).getReturnTypeOid()};
     }},
    {"VariableAndItsType",
     [](om::ObjectModel& OM, const Placement& at, const Placement& typeAt) {
       return constructVariableDeclaration(OM, "int", "v", 0, at, typeAt);
     },
     none,
     [](const ModelTest& t, OID built) {
       return OidVec{t.get<VariableDeclaration>(built).getTypeOid()};
     }},
    {"PortAndItsInterface",
     [](om::ObjectModel& OM, const Placement& at, const Placement& interfaceAt) {
       return constructPortDeclaration(OM, "I", "p", idirProvided, false, false, at, interfaceAt);
     },
     none,
     [](const ModelTest& t, OID built) {
       return OidVec{t.get<PortDeclaration>(built).getInterfaceOid()};
     }},
    {"EventInstanceAndItsReferences",
     [](om::ObjectModel& OM, const Placement& at, const Placement& other) {
       // The three placements belong to the instance, its event reference and its port reference.
       return constructEventInstance(OM, "p", "e", true, {}, {at, other, other});
     },
     none,
     [](const ModelTest& t, OID built) {
       const EventInstance& instance = t.get<EventInstance>(built);
       return OidVec{instance.getEventOid(), instance.getPortOid()};
     }},
    {"ModellingInstanceWithItsEvent",
     [](om::ObjectModel& OM, const Placement& at, const Placement&) {
       // The single placement serves both the instance and the event reference inside it.
       return constructOptionalInstance(OM, at);
     },
     [](const ModelTest& t, OID built) {
       return OidVec{t.get<EventInstance>(built).getEventOid()};
     },
     none},
    {"AssignmentAndBothNames",
     [](om::ObjectModel& OM, const Placement& at, const Placement& other) {
       return constructAssignmentExpression(OM, "v", "w", at, other, other);
     },
     none,
     [](const ModelTest& t, OID built) {
       const AssignmentExpression& assignment = t.get<AssignmentExpression>(built);
       return OidVec{assignment.getVariableOid(), assignment.getValueOid()};
     }},
    {"CallAndItsExpression",
     [](om::ObjectModel& OM, const Placement& at, const Placement& expressionAt) {
       return constructNameStatement(OM, "f", true, {}, at, expressionAt);
     },
     none,
     [](const ModelTest& t, OID built) {
       return OidVec{t.get<NameStatement>(built).getExpressionOid()};
     }},
    {"IllegalWithItsActionButNotItsInstance",
     [](om::ObjectModel& OM, const Placement& at, const Placement&) {
       // The placement stops at the action expression. The event instance below it and that
       // instance's reference are in neither list, so the test expects them without a location.
       return constructIllegalStatement(OM, at);
     },
     [](const ModelTest& t, OID built) {
       return OidVec{t.get<ActionStatement>(built).getExpressionOid()};
     },
     none},
    {"BindingWithItsEndsAndTheirReferences",
     [](om::ObjectModel& OM, const Placement& at, const Placement& other) {
       // The left end and both its references get the second placement. For the right end only the
       // instance is placed, at the first; the two {} leave any references it has nowhere.
       return constructBindingStatement(OM, "c", "p", "", "*", at, {other, other, other},
                                        {at, {}, {}});
     },
     [](const ModelTest& t, OID built) {
       return OidVec{t.get<BindingStatement>(built).getRightOid()};
     },
     [](const ModelTest& t, OID built) {
       const InterfaceInstance& left = t.get<BindingStatement>(built).getLeft();
       return OidVec{left.getOid(), left.getPortOid(), left.getComponentOid()};
     }},
};

INSTANTIATE_TEST_SUITE_P(Builders, PlacingBuilderTest, ::testing::ValuesIn(PlacingCases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace ozm_test
