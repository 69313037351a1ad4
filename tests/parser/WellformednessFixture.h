// A model text parsed without the semantic passes, with its declaration references bound by
// name, and the well-formedness pass run over it; for tests of the pass's rules on small models.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"
#include "parser/WellformednessChecker.h"

namespace parsertest {

class WellformednessFixture : public ::testing::Test {
 protected:
  WellformednessFixture() { model.createRecursive(ozm::Root::ClassName); }

  /// Parses the text and binds its references; parse errors fail the test.
  void load(const std::string& text) {
    std::istringstream in(text);
    parser.parseStream(in, "a.ozm", {}, true, false, false);
    std::ostringstream errors;
    parser.printErrors(errors);
    ASSERT_EQ(errors.str(), "") << text;
    bindReferences();
  }
  /// The errors of one run of the pass, as the driver prints them.
  std::string check(const std::string& text) {
    load(text);
    return run();
  }
  std::string run() {
    language::WellformednessChecker checker(model, parser.getFiles());
    verdict = checker.checkWellformednessOfRoot();
    std::ostringstream out;
    checker.printErrors(out);
    EXPECT_EQ(verdict, out.str().empty());
    return out.str();
  }

  template <class T>
  const T& first() const {
    for (const om::Object* object : model.getTreeVec(ozm::GetRoot(model))) {
      if (om::IsType<T>(*object)) return om::AsType<T>(*object);
    }
    throw std::runtime_error("no object of class " + std::string(T::ClassName));
  }

  ozm::Factory factory;
  om::ObjectModel model{factory};
  language::Parser parser{model};
  bool verdict = false;

 private:
  void bindReferences();
  template <class Ref>
  void bind(const Ref& reference, const om::Object* target) {
    if (target == nullptr) return;
    Ref copy(reference);
    copy.setDeclaration(target->getOid());
    model.update(copy);
  }
  const om::Object* findNamed(std::string_view className, const std::string& name,
                              const om::Object* within = nullptr) const;
  const ozm::PortDeclaration* findPort(const ozm::PortReference& reference) const;
  const om::Object* findEvent(const ozm::EventReference& reference);
};

}  // namespace parsertest
