// A parser on a fresh model with its text registered, and locations pointing at that text, for
// calling the model-building actions and location services without a grammar.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"

namespace parsertest {

class ParserFixture : public ::testing::Test {
 protected:
  ParserFixture() {
    model.createRecursive(ozm::Root::ClassName);
    parser.m_StreamName = "a.ozm";
    parser.addFile("a.ozm");
  }

  /// A range of the parsed text on one line.
  language::location at(int line, int begin, int end) {
    const std::string* file = &parser.m_StreamName;
    return language::location(language::position(file, line, begin),
                              language::position(file, line, end));
  }
  language::Name name(const char* id, int line, int column) {
    return language::Name(id, at(line, column, column + static_cast<int>(std::string(id).size())));
  }
  template <class T>
  const T& get(OID oid) {
    return parser.deref<T>(oid);
  }
  /// "line:column" of an object's main position and the name of its file.
  static std::string where(const ozm::Location& located) {
    return located.getFile().getName() + ":" + std::to_string(located.getLine()) + ":" +
           std::to_string(located.getColumn());
  }
  std::string printedErrors() const {
    std::ostringstream out;
    parser.printErrors(out);
    return out.str();
  }

  ozm::Factory factory;
  om::ObjectModel model{factory};
  language::Parser parser{model};
};

}  // namespace parsertest
