// Compile-time checks of the generated interface: members that must exist with their exact
// signatures, and members the families must not give a class.
#include <gtest/gtest.h>

#include <concepts>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "ozm/AllClasses.g.h"

namespace {

using namespace ozm;

// Whether `expression` compiles for `self` (a T&) and `c` (a const T&); the template keeps a
// missing member a false answer instead of an error.
#define OZM_HAS(Class, expression)                                                         \
  ([]<class T = Class>() {                                                                 \
    return requires(T & self, const T& c, OID oid, const OidVec& ids, const OidSet& set) { \
      expression;                                                                          \
    };                                                                                     \
  }())

template <class T>
const T& any() {
  return std::declval<const T&>();
}

// Value group: text by const reference, everything else by value.
static_assert(std::is_same_v<decltype(&Named::getName), const std::string& (Named::*)() const>);
static_assert(std::is_same_v<decltype(&Location::getBeginLine), int (Location::*)() const>);
static_assert(std::is_same_v<decltype(&ParameterDeclaration::getDefaultValueForDirection),
                             ParameterDirection (ParameterDeclaration::*)() const>);
static_assert(std::is_same_v<decltype(&Named::setName), void (Named::*)(const std::string&)>);

// Reference group: the seven members, set by object and by identity.
static_assert(OZM_HAS(Location, { c.hasFile() } -> std::same_as<bool>));
static_assert(OZM_HAS(Location, { c.getFile() } -> std::same_as<const File&>));
static_assert(OZM_HAS(Location, { c.getFileOid() } -> std::same_as<OID>));
static_assert(OZM_HAS(Location, { c.tryGetFile() } -> std::same_as<const File*>));
static_assert(OZM_HAS(Location, self.setFile(any<File>())));
static_assert(OZM_HAS(Location, self.setFile(oid)));
static_assert(OZM_HAS(Location, self.clearFile()));

// Compositions: no set by identity; a mandatory child has no presence test and no clear.
static_assert(!OZM_HAS(VariableDeclaration, self.setType(oid)));
static_assert(OZM_HAS(VariableDeclaration, self.setType(any<TypeReference>())));
static_assert(!OZM_HAS(Behaviour, c.hasStatement()));
static_assert(!OZM_HAS(Behaviour, self.clearStatement()));
static_assert(!OZM_HAS(Behaviour, c.tryGetStatement()));
static_assert(OZM_HAS(ModelDeclaration, { c.hasBehaviour() } -> std::same_as<bool>));
static_assert(OZM_HAS(ModelDeclaration, { c.tryGetBehaviour() } -> std::same_as<const Behaviour*>));
static_assert(OZM_HAS(ModelDeclaration, self.clearBehaviour()));
static_assert(!OZM_HAS(ModelDeclaration, self.setBehaviour(oid)));

// List group and owner-side getters; no single-child members on a list.
static_assert(OZM_HAS(Root, self.setNamespaces(ids)));
static_assert(OZM_HAS(Root, self.addToNamespaces(oid)));
static_assert(OZM_HAS(Root, self.addToNamespaces(ids)));
static_assert(OZM_HAS(Root, self.addToNamespaces(set)));
static_assert(OZM_HAS(Root, self.removeFromNamespaces(oid)));
static_assert(OZM_HAS(Root, { c.getNamespacesSize() } -> std::same_as<std::size_t>));
static_assert(OZM_HAS(Root, { c.isMemberOfNamespaces(oid) } -> std::same_as<bool>));
static_assert(OZM_HAS(Root, { c.getNamespaces() } -> std::same_as<ConstNamespaceVec>));
static_assert(OZM_HAS(Root, { c.getNamespacesVec() } -> std::same_as<ConstNamespaceVec>));
static_assert(OZM_HAS(Root, { c.getNamespacesSet() } -> std::same_as<ConstNamespaceSet>));
static_assert(!OZM_HAS(Root, c.getNamespacesOid()));
static_assert(!OZM_HAS(Root, c.tryGetNamespaces()));
static_assert(OZM_HAS(CompoundStatement,
                      { c.getStatements() } -> std::same_as<ConstBehaviourStatementVec>));

// Down-casts only to direct subclasses, declared by the class that has them.
static_assert(OZM_HAS(Location, { c.asNamed() } -> std::same_as<const Named*>));
static_assert(!OZM_HAS(Location, c.asNamespace()));
static_assert(!OZM_HAS(File, c.asLocation()));
static_assert(!OZM_HAS(Location, c.asPlusExpression()));
static_assert(!OZM_HAS(Named, c.asComponentDeclaration()));

// Navigation belongs to the class that declares the compositions.
static_assert(std::is_same_v<decltype(&ComponentDeclaration::getObjBehaviour),
                             ConstBehaviourVec (ModelDeclaration::*)() const>);
static_assert(std::is_same_v<decltype(&ComponentDeclaration::getObjPortDeclaration),
                             ConstPortDeclarationVec (ComponentDeclaration::*)() const>);
static_assert(!OZM_HAS(Behaviour, c.getObjPortDeclaration()));
static_assert(OZM_HAS(Behaviour, c.getObjParameterDeclaration()));
static_assert(!OZM_HAS(File, c.getObjFile()));

// Views: a vector of const pointers with a virtual destructor, no common base.
static_assert(std::is_base_of_v<std::vector<const Location*>, ConstLocationVec>);
static_assert(std::has_virtual_destructor_v<ConstLocationVec>);
static_assert(!std::is_base_of_v<ConstModelDeclarationVec, ConstComponentDeclarationVec>);
static_assert(std::is_same_v<ConstFileSet, std::set<const File*>>);
static_assert(OZM_HAS(ConstLocationVec, { c.asNamed() } -> std::same_as<ConstNamedVec>));
static_assert(OZM_HAS(ConstLocationVec, { c.getFile() } -> std::same_as<ConstFileVec>));
static_assert(OZM_HAS(ConstLocationVec, { c.getFileOid() } -> std::same_as<OidVec>));
static_assert(OZM_HAS(ConstLocationVec, { c.toPtr() } -> std::same_as<const Location*>));
static_assert(!OZM_HAS(ConstLocationVec, c.asNamespace()));
static_assert(!OZM_HAS(ConstLocationVec, c.asLocation()));
static_assert(!OZM_HAS(ConstFileVec, c.asLocation()));
static_assert(!OZM_HAS(ConstPlusExpressionVec, c.getFile()));
static_assert(OZM_HAS(ConstComponentDeclarationVec,
                      { c.getBehaviour() } -> std::same_as<ConstBehaviourVec>));
static_assert(!OZM_HAS(ConstComponentDeclarationVec, c.getBehaviourOid()));

// The no-definitions constructor is not a conversion.
static_assert(!std::is_convertible_v<bool, Named>);
static_assert(std::is_default_constructible_v<Expression>);

TEST(InterfaceShape, IsCheckedAtCompileTime) {
  SUCCEED();
}

}  // namespace
