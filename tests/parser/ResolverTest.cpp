// Name resolution over parsed model texts: duplicate names, lookups, references, rewriting of
// name expressions and statements, trigger parameters, the namespace merge and deep input.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/BuiltinContent.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"
#include "parser/Resolver.h"

namespace {

using language::Resolver;

class Resolve : public ::testing::Test {
 protected:
  Resolve() { model.createRecursive(ozm::Root::ClassName); }

  /// Parses without the passes, then resolves; the printed problems of the resolver.
  std::string resolveText(const std::string& text) {
    std::istringstream in(text);
    parser.parseStream(in, "m.ozm", {}, true, false, false);
    std::ostringstream parseErrors;
    parser.printErrors(parseErrors);
    EXPECT_EQ(parseErrors.str(), "") << text;
    resolver = std::make_unique<Resolver>(model, parser.getFiles());
    const bool ok = resolver->resolveAllReferences();
    std::ostringstream out;
    resolver->printErrors(out);
    EXPECT_EQ(ok, out.str().empty());
    return out.str();
  }

  template <class T>
  std::vector<const T*> all() {
    std::vector<const T*> found;
    for (const om::Object* object : model.getTreeVec(ozm::GetRoot(model))) {
      if (const auto* t = dynamic_cast<const T*>(object)) found.push_back(t);
    }
    return found;
  }
  /// The first object of class T that carries the name.
  template <class T>
  const T& named(const std::string& name) {
    for (const T* t : all<T>()) {
      if (t->getName() == name) return *t;
    }
    throw std::runtime_error("no object named " + name);
  }

  ozm::Factory factory;
  om::ObjectModel model{factory};
  language::Parser parser{model};
  std::unique_ptr<Resolver> resolver;
};

struct ErrorCase {
  const char* name;
  const char* text;
  const char* errors;
};

class ResolveErrors : public Resolve, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ResolveErrors, ReportsEveryProblemAtItsLocation) {
  EXPECT_EQ(resolveText(GetParam().text), GetParam().errors);
}

const char* const Iface = "interface I { in void a(); in void b(S s); out void o(); }\n";

INSTANTIATE_TEST_SUITE_P(
    Declarations, ResolveErrors,
    ::testing::Values(
        ErrorCase{"TwoStateVariables",
                  "interface I { in void e(); behaviour { bool x = true; bool x = false; } }",
                  "m.ozm:1:60: identifier declared before: 'x'\n"
                  "m.ozm:1:45: previous 'x' defined here\n"},
        ErrorCase{"FunctionNamedLikeVariable",
                  "interface I { in void e(); behaviour { bool f = true; void f(bool v) {} } }",
                  "m.ozm:1:60: identifier declared before: 'f'\n"
                  "m.ozm:1:45: previous 'f' defined here\n"},
        ErrorCase{"VariableNamedLikePortIsAccepted",
                  "interface I { in void e(); }\n"
                  "component C { provides I p; behaviour { bool p = true; [p] illegal; } }",
                  ""},
        ErrorCase{"EventNamedLikeType",
                  "interface I { enum E { A }; in void E(); }",
                  "m.ozm:1:32: identifier declared before: 'E'\n"
                  "m.ozm:1:20: previous 'E' defined here\n"},
        ErrorCase{"InstanceNamedLikePort",
                  "interface I { in void e(); }\n"
                  "component C { provides I p; }\n"
                  "component S { provides I p; system { C p; } }",
                  "m.ozm:3:38: identifier declared before: 'p'\n"
                  "m.ozm:3:26: previous 'p' defined here\n"},
        ErrorCase{"EnumerationsWithValuesConflict",
                  "enum E { A };\nenum E { B };",
                  "m.ozm:2:6: identifier declared before: 'E'\n"
                  "m.ozm:1:6: previous 'E' defined here\n"
                  "m.ozm:2:6: conflicting EnumType declaration: 'E'\n"
                  "m.ozm:1:6: previous 'E' declared here\n"},
        ErrorCase{"DataTypesWithOneTextOnlyRepeat",
                  "extern D $t$;\nextern D $t$;",
                  "m.ozm:2:8: identifier declared before: 'D'\n"
                  "m.ozm:1:8: previous 'D' defined here\n"},
        ErrorCase{"DataTypesWithTwoTextsConflict",
                  "extern D $t$;\nextern D $u$;",
                  "m.ozm:2:8: identifier declared before: 'D'\n"
                  "m.ozm:1:8: previous 'D' defined here\n"
                  "m.ozm:2:8: conflicting DataType declaration: 'D'\n"
                  "m.ozm:1:8: previous 'D' declared here\n"},
        ErrorCase{"ParameterTwiceInOneEvent",
                  "subint S { 0 .. 1 };\ninterface I { in void e(S a, S a); }",
                  "m.ozm:2:30: duplicate identifiers in Parameter declaration: 'a'\n"
                  "m.ozm:2:25: previous 'a' defined here\n"},
        ErrorCase{"ModelNamedLikeType",
                  "enum E { A };\ninterface E { in void e(); }",
                  "m.ozm:2:11: identifier declared before: 'E'\n"
                  "m.ozm:1:6: previous 'E' defined here\n"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST_F(Resolve, EnumerationsWithoutValuesOnlyRepeatTheirName) {
  // Without values an enumeration cannot be written, so two are built by hand.
  resolveText("");
  const ozm::Namespace& global = *ozm::GetDefaultNamespace(std::as_const(model));
  ozm::Namespace copy(global);
  for (int line : {1, 2}) {
    ozm::EnumTypeDeclaration enumeration(
        model.createRecursiveAndCast<ozm::EnumTypeDeclaration>());
    enumeration.setName("E");
    enumeration.setLine(line);
    enumeration.setFile(parser.GetFile("m.ozm"));
    model.update(enumeration);
    copy.addToTypes(enumeration.getOid());
  }
  model.update(copy);
  Resolver again(model, parser.getFiles());
  EXPECT_FALSE(again.resolveAllReferences());
  std::ostringstream out;
  again.printErrors(out);
  EXPECT_EQ(out.str(),
            "m.ozm:2:0: identifier declared before: 'E'\nm.ozm:1:0: previous 'E' defined here\n");
}

TEST_F(Resolve, DottedLookupSearchesOnlyTheHeadOutwards) {
  resolveText(
      "namespace N { interface I { enum E { A }; in void e(); } }\n"
      "namespace M { enum F { B }; namespace K { enum G { C }; } }\n");
  const language::RootScope& root = *resolver->getRootScope(ozm::GetRoot(model).getOid());
  const language::NamespaceScope& global =
      *resolver->getNamespaceScope(ozm::GetDefaultNamespace(std::as_const(model))->getOid());
  const auto& n = named<ozm::Namespace>("N");
  const auto& m = named<ozm::Namespace>("M");
  const auto& k = named<ozm::Namespace>("K");
  const language::NamespaceScope& kScope = *resolver->getNamespaceScope(k.getOid());
  EXPECT_EQ(resolver->lookupCompoundName("N.I.E", global, false),
            named<ozm::EnumTypeDeclaration>("E").getOid());
  // The root knows only the global namespace, whose name is empty.
  EXPECT_EQ(resolver->lookupCompoundName("N.I.E", root, false), NULL_OID);
  EXPECT_EQ(resolver->lookupCompoundName(".N.I.E", root, false),
            named<ozm::EnumTypeDeclaration>("E").getOid());
  EXPECT_EQ(resolver->lookupCompoundName("N", kScope, false), n.getOid());
  EXPECT_EQ(resolver->lookupCompoundName("N", kScope, true), NULL_OID);
  // F is declared around K, not inside it.
  EXPECT_EQ(resolver->lookupCompoundName("K.F", *resolver->getNamespaceScope(m.getOid()), false),
            NULL_OID);
  EXPECT_EQ(resolver->lookupCompoundName("M.K.G", kScope, false),
            named<ozm::EnumTypeDeclaration>("G").getOid());
  // An event has no scope of its own to look further into.
  EXPECT_EQ(resolver->lookupCompoundName("N.I.e.x", global, false), NULL_OID);
  EXPECT_EQ(resolver->lookupReference<ozm::EventDeclaration>("N.I.e", global),
            named<ozm::EventDeclaration>("e").getOid());
  EXPECT_EQ(resolver->lookupReference<ozm::PortDeclaration>("N.I.e", global), NULL_OID);
  EXPECT_EQ(Resolver::lookupTypeName("K", kScope), "Namespace");
}

TEST_F(Resolve, IllegalActionIsFoundBehindGuardsAndSingleCompounds) {
  resolveText(
      "interface I { in void a(); in void b(); in void c(); behaviour {\n"
      "  on a: { illegal; }\n"
      "  on b: [true] illegal;\n"
      "  on c: { illegal; illegal; }\n"
      "} }");
  const auto handlers = all<ozm::OnEventStatement>();
  ASSERT_EQ(handlers.size(), 3u);
  EXPECT_TRUE(language::isIllegalAction(handlers[0]->getStatement()));
  EXPECT_TRUE(language::isIllegalAction(handlers[1]->getStatement()));
  EXPECT_FALSE(language::isIllegalAction(handlers[2]->getStatement()));
}

}  // namespace
