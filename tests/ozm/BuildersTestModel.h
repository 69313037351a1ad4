// A small object model for the builder tests, with a printer that shows a built tree
// (classes, names, key values, and identities relative to the built object) as text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "objectmodel/AsIs.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"

namespace ozm_test {

/// Location numbers that tests give to objects and then expect to see copied.
struct Place {
  int beginLine, beginColumn, endLine, endColumn, line, column;
};

inline constexpr Place SomePlace{3, 5, 4, 9, 3, 6};
inline constexpr Place OtherPlace{11, 1, 12, 2, 11, 7};

class ModelTest : public ::testing::Test {
 public:
  ModelTest() : OM(factory) { OM.createRecursive(ozm::Root::ClassName); }

  const ozm::Root& root() const {
    for (const om::Object* object : OM.getRootObjectsVec()) {
      if (om::IsType<ozm::Root>(*object)) return om::AsType<ozm::Root>(*object);
    }
    throw std::logic_error("test model without root");
  }

  template <typename T>
  const T& get(OID oid) const {
    return om::AsType<T>(OM.find(oid));
  }

  OID addFile(const std::string& name) { return addFile(OM, name); }

  static OID addFile(om::ObjectModel& model, const std::string& name) {
    ozm::File file(model.createRecursiveAndCast<ozm::File>());
    file.setName(name);
    model.update(file);
    const om::Object* rootObject = nullptr;
    for (const om::Object* object : model.getRootObjectsVec()) {
      if (om::IsType<ozm::Root>(*object)) rootObject = object;
    }
    ozm::Root root(om::AsType<ozm::Root>(*rootObject));
    root.addToFiles(file.getOid());
    model.update(root);
    return file.getOid();
  }

  /// Gives the stored object oid a location in the file fileOid.
  void place(OID oid, OID fileOid, const Place& p) {
    ozm::Location copy(get<ozm::Location>(oid));
    copy.setBeginLine(p.beginLine);
    copy.setBeginColumn(p.beginColumn);
    copy.setEndLine(p.endLine);
    copy.setEndColumn(p.endColumn);
    copy.setLine(p.line);
    copy.setColumn(p.column);
    copy.setFile(get<ozm::File>(fileOid));
    OM.update(copy);
  }

  /// Registers an object that a test passes to a builder; the printer shows it as "<arg N>".
  OID arg(OID oid) {
    args.push_back(oid);
    return oid;
  }

  OID argOf(std::string_view className) { return arg(OM.createRecursive(className).getOid()); }

  /// Every identity held by the model.
  OidSet allOids() const {
    OidSet oids;
    for (OID rootOid : OM.getRootOids()) {
      OidSet tree = OM.getTreeOids(rootOid);
      oids.insert(tree.begin(), tree.end());
    }
    return oids;
  }

  /// Objects created by the builder call that returned built but not reachable from it:
  /// placeholders that the commit should have destroyed.
  std::vector<OID> strays(OID built) const {
    const OidSet tree = OM.getTreeOids(built);
    std::vector<OID> found;
    for (OID oid : allOids()) {
      if (oid >= built && !tree.count(oid)) found.push_back(oid);
    }
    return found;
  }

  /// The tree under built, one line per object in pre-order (compositions by name, then list
  /// order): "<Composition>: <Class> "<name>" [<value>] +<OID - built>". Objects older than
  /// built are shown as "<arg N>" (or "<old>") without their subtree.
  std::string tree(OID built) const {
    std::string text;
    std::vector<std::pair<OID, std::string>> pending{{built, ""}};
    std::vector<int> depths{0};
    while (!pending.empty()) {
      auto [oid, label] = pending.back();
      const int depth = depths.back();
      pending.pop_back();
      depths.pop_back();
      text += std::string(2 * depth, ' ') + label + describe(oid, built) + "\n";
      if (oid < built) continue;
      const om::Object& object = OM.find(oid);
      std::vector<std::pair<OID, std::string>> children;
      for (const auto& [name, value] : object.getCompositions()) {
        for (size_t i = 0; i < value.size(); ++i) {
          children.emplace_back(value.at(i), std::string(name) + ": ");
        }
      }
      for (auto child = children.rbegin(); child != children.rend(); ++child) {
        pending.push_back(*child);
        depths.push_back(depth + 1);
      }
    }
    return text;
  }

  ozm::Factory factory;
  om::ObjectModel OM;
  std::vector<OID> args;

 private:
  std::string describe(OID oid, OID built) const {
    if (oid < built) {
      auto at = std::find(args.begin(), args.end(), oid);
      return at == args.end() ? "<old>" : "<arg " + std::to_string(at - args.begin()) + ">";
    }
    const om::Object& object = OM.find(oid);
    std::string text = object.getClassName().substr(std::string("ozm::").size());
    if (const auto* named = dynamic_cast<const ozm::Named*>(&object))
      text += " \"" + named->getName() + "\"";
    if (const auto* name = dynamic_cast<const ozm::NameExpression*>(&object))
      text += " \"" + name->getName() + "\"";
    text += value(object);
    return text + " +" + std::to_string(oid - built);
  }

  static std::string value(const om::Object& object) {
    if (const auto* constant = dynamic_cast<const ozm::BooleanConstantExpression*>(&object)) {
      switch (constant->getValue()) {
        case ozm::boolTrue:
          return " [true]";
        case ozm::boolFalse:
          return " [false]";
        default:
          return " [unknown]";
      }
    }
    if (const auto* event = dynamic_cast<const ozm::EventDeclaration*>(&object)) {
      switch (event->getDirection()) {
        case ozm::edirIn:
          return " [in]";
        case ozm::edirOut:
          return " [out]";
        default:
          return " [unknown]";
      }
    }
    return "";
  }
};

/// Asserts that loc carries the numbers of p and the file named fileName.
inline void ExpectPlace(const ozm::Location& loc, const Place& p, const std::string& fileName) {
  EXPECT_EQ(loc.getBeginLine(), p.beginLine);
  EXPECT_EQ(loc.getBeginColumn(), p.beginColumn);
  EXPECT_EQ(loc.getEndLine(), p.endLine);
  EXPECT_EQ(loc.getEndColumn(), p.endColumn);
  EXPECT_EQ(loc.getLine(), p.line);
  EXPECT_EQ(loc.getColumn(), p.column);
  ASSERT_TRUE(loc.hasFile());
  EXPECT_EQ(loc.getFile().getName(), fileName);
}

/// The message of the OMException that f throws, or "" when it throws none.
template <typename F>
std::string ThrownMessage(F&& f) {
  try {
    f();
  } catch (const om::OMException& e) {
    return e.what();
  }
  return "";
}

}  // namespace ozm_test
