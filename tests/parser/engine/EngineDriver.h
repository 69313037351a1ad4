// A driver for the grammar that records every action it is called with instead of building model
// objects, so that the engine, its messages and the actions' arguments can be tested on text.
#pragma once

#include <istream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "EngineParser.hh"
#include "parser/ErrorList.h"
#include "parser/GrammarStack.h"
#include "parser/ParserBase.h"
#include "parser/Scanner.h"
#include "parser/Types.h"
#include "parser/location.h"

namespace enginetest {

using language::Compound;
using language::Direction;
using language::location;
using language::Name;
using language::NameSpan;
using language::OidSpan;

/// Feeds the engine from the main scanner, moving each token's value into the engine's slot.
class ScannerAdapter {
 public:
  // The scanner is handed the address of the stream and of the error list, so both have to outlive
  // the adapter.
  ScannerAdapter(std::istream& in, language::ErrorList& errors)
      : m_Scanner(&in, nullptr, &errors) {}
  // The engine's only way to its tokens. A value is moved out of the scanner into the slot behind
  // value and the token's range goes to loc, so an action that needs the value has to take it from
  // the slot.
  BisonParser::token_type lex(BisonParser::semantic_type* value, location* loc);
  int tokensRead() const { return m_TokensRead; }
  // Forwards to the scanner that delivered the literal, so the grammar can have a number negated
  // without reaching past the adapter.
  int negated(int literal) { return m_Scanner.negated(literal); }

 private:
  language::Scanner m_Scanner;
  // Starts at zero with each adapter. The class offers no way to reset it, so a fresh count needs
  // a fresh driver.
  int m_TokensRead = 0;
};

// Stands in for the real driver behind the generated engine, which is why the action names and
// signatures below must match what the grammar calls. The recording members are public so that a
// test can read them directly after parse().
class Driver {
 public:
  // The stream is taken by reference and read during parse(), so it must outlive the driver; the
  // name is taken by value and belongs to the driver.
  Driver(std::istream& in, std::string streamName);

  /// Runs the engine once over the whole stream; 0 accepted, 1 given up.
  int parse();
  // Hands out the one adapter by reference, so the engine and a test that asks for tokensRead()
  // look at the same scanner and the same counter.
  ScannerAdapter& getLexer() { return m_Lexer; }
  language::GrammarStacks& stacks() { return m_Stacks; }
  void error(const location& loc, const std::string& msg) { m_Errors.error(loc, msg); }
  std::string printedErrors() const;

  // Uses the real parser's own function, so the names the actions receive are built as in
  // production and only the actions themselves are replaced.
  static Name createName(const std::string& id, const location& loc) {
    return language::ParserBase::createName(id, loc);
  }

  /// Records the clause; the recorder never parses the file, so the engine goes on.
  bool handleImportClause(const std::string& nm, const location& loc);
  // This and the two clause handlers below return nothing, so unlike handleImportClause they have
  // no result by which to stop the engine.
  void handleImportedClause(const std::string& nm, const location& loc);
  void handleFileClause(const std::string& nm, const location& loc);
  void handleDirClause(const std::string& nm, const location& loc);

  // The one construct action without a range: it has no b, e and p to pass on to record() from its
  // own arguments.
  OID constructAllTypesAndModels(const OidVec& entries);
  // The locations b, e and p are the begin, end and position that m_Ranges prints in that order.
  // The same three open the argument list of each construct action below.
  OID constructNativeStatement(const location& b, const location& e, const location& p,
                               std::string value);
  OID constructNamespaceDeclaration(const location& b, const location& e, const location& p,
                                    NameSpan nm, const OidVec& entries);
  // An OID argument stands for a part that an earlier action has already built, so in m_Calls the
  // line of a part comes before the line of the whole that uses it.
  OID constructInterfaceDeclaration(const location& b, const location& e, const location& p,
                                    NameSpan nm, const OidVec& entries, OID behaviour);
  OID constructEventDeclaration(const location& b, const location& e, const location& p,
                                ozm::EventDirection dir, NameSpan typeName, const Name& nm,
                                const OidVec& params);
  OID constructDataTypeDeclaration(const location& b, const location& e, const location& p,
                                   NameSpan nm, std::string value);
  OID constructEnumTypeDeclaration(const location& b, const location& e, const location& p,
                                   NameSpan nm, const OidVec& values);
  OID constructEnumValueDeclaration(const location& b, const location& e, const location& p,
                                    const Name& nm);
  OID constructIntTypeDeclaration(const location& b, const location& e, const location& p,
                                  NameSpan nm, int i1, int i2);
  // The last two arguments are both plain OIDs, so swapping them in the grammar still compiles.
  // The order recorded in m_Calls is what reveals it.
  OID constructComponentDeclaration(const location& b, const location& e, const location& p,
                                    NameSpan nm, const OidVec& ports, OID behaviour, OID system);
  OID constructPortDeclaration(const location& b, const location& e, const location& p,
                               Direction dir, NameSpan names, const Name& nm);
  OID constructSystem(const location& b, const location& e, const location& p,
                      const OidVec& statements);
  OID constructInstantiationStatement(const location& b, const location& e, const location& p,
                                      NameSpan names, const Name& nm);
  OID constructBindingStatement(const location& b, const location& e, const location& p,
                                NameSpan names1, NameSpan names2);
  OID constructBehaviour(const location& b, const location& e, const location& p, const Name& nm,
                         const OidVec& declstats);
  OID constructVariableDeclaration(const location& b, const location& e, const location& p,
                                   NameSpan typeName, const Name& nm, OID value);
  OID constructInternalDeclaration(const location& b, const location& e, const location& p,
                                   NameSpan names, const Name& nm, const OidVec& params);
  OID constructFunctionDeclaration(const location& b, const location& e, const location& p,
                                   NameSpan typeName, const Name& nm, const OidVec& params,
                                   const OidVec& declstats);
  OID constructFormalParameter(const location& b, const location& e, const location& p,
                               ozm::ParameterDirection dir, NameSpan typeName, const Name& nm);
  OID constructGuardedStatement(const location& b, const location& e, const location& p, OID grd,
                                OID statement);
  // This and constructOtherwiseGuard yield the OID that constructGuardedStatement takes as grd, so
  // the guarded statement itself does not see which kind of guard it got.
  OID constructExpressionGuard(const location& b, const location& e, const location& p, OID expr);
  OID constructOtherwiseGuard(const location& b, const location& e, const location& p);
  OID constructCompoundBehaviourStatement(const location& b, const location& e, const location& p,
                                          const OidVec& list);
  OID constructOnEventStatement(const location& b, const location& e, const location& p,
                                const OidVec& events, OID statement);
  OID constructEventInstance(const location& b, const location& e, const location& p,
                             const Compound& comp);
  // Has no arguments beyond the range, so its line in m_Calls has empty parentheses and the place
  // it was found at can only be checked through m_Ranges.
  OID constructOptionalInstance(const location& b, const location& e, const location& p);
  OID constructInevitableInstance(const location& b, const location& e, const location& p);
  OID constructBlockingStatement(const location& b, const location& e, const location& p,
                                 OID statement);
  OID constructIllegalStatement(const location& b, const location& e, const location& p);
  OID constructAssignmentBehaviourStatement(const location& b, const location& e, const location& p,
                                            const Name& nm, OID value);
  OID constructActionOrFunctionCallStatement(const location& b, const location& e,
                                             const location& p, const Compound& comp);
  // There is no second form for an if without else, so that case has to show in the value of
  // elseStatement.
  OID constructIfStatement(const location& b, const location& e, const location& p, OID expr,
                           OID thenStatement, OID elseStatement);
  OID constructReplyStatement(const location& b, const location& e, const location& p, NameSpan nm,
                              OID expr);
  OID constructReturnStatement(const location& b, const location& e, const location& p, OID expr);
  OID constructNotExpression(const location& b, const location& e, const location& p, OID expr);
  // The OIDs show how a chain is grouped. With operands numbered as they are built, grouping to
  // the left gives operands 1 and 2, then 3 from (1, 2), operand 4, then 5 from (3, 4). Grouping
  // to the right would build operands 1, 2 and 3 first, then 4 from (2, 3) and 5 from (1, 4).
  OID constructAndExpression(const location& b, const location& e, const location& p, OID x, OID y);
  OID constructOrExpression(const location& b, const location& e, const location& p, OID x, OID y);
  // Each comparison has its own action, so the recorded action name is what tells one operator
  // from another.
  OID constructIsEqualExpression(const location& b, const location& e, const location& p, OID x,
                                 OID y);
  OID constructIsNotEqualExpression(const location& b, const location& e, const location& p, OID x,
                                    OID y);
  OID constructIsLessExpression(const location& b, const location& e, const location& p, OID x,
                                OID y);
  OID constructIsLessEqualExpression(const location& b, const location& e, const location& p, OID x,
                                     OID y);
  OID constructIsGreaterExpression(const location& b, const location& e, const location& p, OID x,
                                   OID y);
  OID constructIsGreaterEqualExpression(const location& b, const location& e, const location& p,
                                        OID x, OID y);
  OID constructPlusExpression(const location& b, const location& e, const location& p, OID x,
                              OID y);
  OID constructMinusExpression(const location& b, const location& e, const location& p, OID x,
                               OID y);
  OID constructNamedExpression(const location& b, const location& e, const location& p,
                               const Compound& comp);
  OID constructIntConstantExpression(const location& b, const location& e, const location& p,
                                     int i);
  // The constant arrives as text and not as a bool, so a test compares it as a string.
  OID constructBoolConstantExpression(const location& b, const location& e, const location& p,
                                      std::string value);
  OID constructDataExpression(const location& b, const location& e, const location& p,
                              std::string value);
  // Both sides are names here, whereas constructAssignmentBehaviourStatement takes the OID of an
  // expression as its value.
  OID constructAssignmentExpression(const location& b, const location& e, const location& p,
                                    const Name& nm, const Name& nm2);

  // Must stay at its address while locations are in use, because m_ResumeAt is built from a
  // pointer to it.
  std::string m_StreamName;
  /// Where the engine starts: the stream's beginning, since the recorder never stops it.
  location m_ResumeAt{&m_StreamName};
  // Keep this above m_Lexer, whose constructor needs a reference to an error list. Members are
  // built in declaration order and destroyed in reverse, so the list exists for as long as the
  // scanner does.
  language::ErrorList m_Errors;
  /// One line per action, in call order: "#<oid>=<Action>(<arguments>)".
  std::vector<std::string> m_Calls;
  /// The range and position each action was given: "<begin>-<end>@<position>", as L.C texts.
  std::map<OID, std::string> m_Ranges;
  /// Off, the actions only hand out identities: the engine's own cost can then be measured.
  bool m_Recording = true;

 private:
  // Variadic so that each action can pass its own arguments in the order they are to be printed.
  // Only the declaration is here, so the actions that call it must be defined where its definition
  // is visible.
  template <typename... Args>
  OID record(const char* action, const location& b, const location& e, const location& p,
             const Args&... args);

  ScannerAdapter m_Lexer;
  language::GrammarStacks m_Stacks;
  // Kept apart from m_Calls, so identities can still be handed out while m_Recording is off and no
  // lines are stored.
  OID m_LastOid = 0;
};

}  // namespace enginetest
