// The parser class: drives one parse of a model text, resolves its imports and location
// directives, and builds model objects from the grammar's actions.
#pragma once

#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "parser/GrammarStack.h"
#include "parser/OpenDirectories.h"
#include "parser/ParserBase.h"
#include "parser/SourceFiles.h"
#include "parser/Types.h"
#include "parser/location.h"

namespace ozm {
class CompoundStatement;
class InterfaceInstance;
class Namespace;
}  // namespace ozm
namespace om {
class ObjectModel;
}

namespace language {

class Scanner;

class Parser : public ParserBase {
 public:
  /// How the text that this parser reads was imported.
  enum Imported { iNot = 0, iUsable = 1, iComponent = 2 };

  /// A top-level parser: owns the file register that its sub-parsers and passes share.
  explicit Parser(om::ObjectModel& om);
  /// A sub-parser of an import.
  Parser(om::ObjectModel& om, Files* files, Imported imported, bool behaviour);
  ~Parser();

  bool parseFile(const std::string& filename, const std::vector<std::string>& includes,
                 bool behaviour, bool check);
  bool parseStream(std::istream& in, const std::string& sname,
                   const std::vector<std::string>& includes, bool behaviour, bool check,
                   bool resolve);
  bool parseStreamRecursive(std::istream& in, const std::string& filename, bool behaviour,
                            bool check, bool resolve);

  /// The scanner of the parse in progress; the parser engine takes every token from it.
  Scanner& getLexer();
  /// Where the engine keeps the names and lists it is building.
  GrammarStacks& stacks() { return m_Stacks; }
  /// Records "cannot open 'name'" at loc, or without location when loc is null.
  void fileNotFound(const std::string& filename, const location* loc);
  /// Behaviour content of a file imported for its components only is left out.
  bool skipComponent() const { return m_Imported == iComponent && !m_Behaviour; }
  /// Systems of every imported file are left out.
  bool skipImported() const { return m_Imported != iNot && !m_Behaviour; }

  /// Resolves an import clause. When the file is to be parsed, its parse is set up and the
  /// result is true: the engine stops after the clause, and the driver parses the imported file
  /// before it resumes this text (see parseImportChain).
  bool handleImportClause(const std::string& nm, const location& loc);
  void handleImportedClause(const std::string& nm, const location& loc);
  void handleFileClause(const std::string& nm, const location& loc);
  void handleDirClause(const std::string& nm, const location& loc);

  // Model-building actions: each builds one object and returns its identity, or NULL_OID when it
  // builds nothing. The three locations are the construct's begin, end and main position.
  OID constructAllTypesAndModels(const OidVec& entries);
  OID constructNativeStatement(const location& beginloc, const location& endloc,
                               const location& loc, std::string value);
  OID constructNamespaceDeclaration(const location& beginloc, const location& endloc,
                                    const location& loc, NameSpan nm, const OidVec& entries);
  OID constructInterfaceDeclaration(const location& beginloc, const location& endloc,
                                    const location& loc, NameSpan nm, const OidVec& entries,
                                    OID behaviour);
  OID constructEventDeclaration(const location& beginloc, const location& endloc,
                                const location& loc, ozm::EventDirection dir, NameSpan typeName,
                                const Name& nm, const OidVec& params);
  OID constructDataTypeDeclaration(const location& beginloc, const location& endloc,
                                   const location& loc, NameSpan nm, std::string value);
  OID constructEnumTypeDeclaration(const location& beginloc, const location& endloc,
                                   const location& loc, NameSpan nm, const OidVec& values);
  OID constructEnumValueDeclaration(const location& beginloc, const location& endloc,
                                    const location& loc, const Name& nm);
  OID constructIntTypeDeclaration(const location& beginloc, const location& endloc,
                                  const location& loc, NameSpan nm, const int i1, const int i2);
  OID constructComponentDeclaration(const location& beginloc, const location& endloc,
                                    const location& loc, NameSpan nm, const OidVec& ports,
                                    OID behaviour, OID system);
  OID constructPortDeclaration(const location& beginloc, const location& endloc,
                               const location& loc, Direction dir, NameSpan names, const Name& nm);
  OID constructSystem(const location& beginloc, const location& endloc, const location& loc,
                      const OidVec& statements);
  OID constructInstantiationStatement(const location& beginloc, const location& endloc,
                                      const location& loc, NameSpan names, const Name& nm);
  OID constructBindingStatement(const location& beginloc, const location& endloc,
                                const location& loc, NameSpan names1, NameSpan names2);

  OID constructBehaviour(const location& beginloc, const location& endloc, const location& loc,
                         const Name& nm, const OidVec& declstats);
  OID constructVariableDeclaration(const location& beginloc, const location& endloc,
                                   const location& loc, NameSpan typeName, const Name& nm,
                                   OID value);
  OID constructInternalDeclaration(const location& beginloc, const location& endloc,
                                   const location& loc, NameSpan names, const Name& nm,
                                   const OidVec& params);
  OID constructFunctionDeclaration(const location& beginloc, const location& endloc,
                                   const location& loc, NameSpan typeName, const Name& nm,
                                   const OidVec& params, const OidVec& declstats);
  OID constructFormalParameter(const location& beginloc, const location& endloc,
                               const location& loc, ozm::ParameterDirection dir, NameSpan typeName,
                               const Name& nm);
  OID constructGuardedStatement(const location& beginloc, const location& endloc,
                                const location& loc, OID grd, OID statement);
  OID constructExpressionGuard(const location& beginloc, const location& endloc,
                               const location& loc, OID expr);
  OID constructOtherwiseGuard(const location& beginloc, const location& endloc,
                              const location& loc);
  OID constructCompoundBehaviourStatement(const location& beginloc, const location& endloc,
                                          const location& loc, const OidVec& list);
  OID constructOnEventStatement(const location& beginloc, const location& endloc,
                                const location& loc, const OidVec& events, OID statement);
  OID constructEventInstance(const location& beginloc, const location& endloc, const location& loc,
                             const Compound& comp);
  OID constructOptionalInstance(const location& beginloc, const location& endloc,
                                const location& loc);
  OID constructInevitableInstance(const location& beginloc, const location& endloc,
                                  const location& loc);
  OID constructIllegalInstance(const location& beginloc, const location& endloc,
                               const location& loc);
  OID constructBlockingStatement(const location& beginloc, const location& endloc,
                                 const location& loc, OID statement);
  OID constructIllegalStatement(const location& beginloc, const location& endloc,
                                const location& loc);
  OID constructAssignmentBehaviourStatement(const location& beginloc, const location& endloc,
                                            const location& loc, const Name& nm, OID value);
  OID constructActionOrFunctionCallStatement(const location& beginloc, const location& endloc,
                                             const location& loc, const Compound& comp);
  OID constructIfStatement(const location& beginloc, const location& endloc, const location& loc,
                           OID expr, OID thenStatement, OID elseStatement);
  OID constructReplyStatement(const location& beginloc, const location& endloc, const location& loc,
                              NameSpan nm, OID expr);
  OID constructReturnStatement(const location& beginloc, const location& endloc,
                               const location& loc, OID expr);

  OID constructNotExpression(const location& beginloc, const location& endloc, const location& loc,
                             OID expr);
  OID constructAndExpression(const location& beginloc, const location& endloc, const location& loc,
                             OID expr1, OID expr2);
  OID constructOrExpression(const location& beginloc, const location& endloc, const location& loc,
                            OID expr1, OID expr2);
  OID constructIsEqualExpression(const location& beginloc, const location& endloc,
                                 const location& loc, OID expr1, OID expr2);
  OID constructIsNotEqualExpression(const location& beginloc, const location& endloc,
                                    const location& loc, OID expr1, OID expr2);
  OID constructIsLessExpression(const location& beginloc, const location& endloc,
                                const location& loc, OID expr1, OID expr2);
  OID constructIsLessEqualExpression(const location& beginloc, const location& endloc,
                                     const location& loc, OID expr1, OID expr2);
  OID constructIsGreaterExpression(const location& beginloc, const location& endloc,
                                   const location& loc, OID expr1, OID expr2);
  OID constructIsGreaterEqualExpression(const location& beginloc, const location& endloc,
                                        const location& loc, OID expr1, OID expr2);
  OID constructPlusExpression(const location& beginloc, const location& endloc, const location& loc,
                              OID expr1, OID expr2);
  OID constructMinusExpression(const location& beginloc, const location& endloc,
                               const location& loc, OID expr1, OID expr2);
  OID constructNamedExpression(const location& beginloc, const location& endloc,
                               const location& loc, const Compound& comp);
  OID constructIntConstantExpression(const location& beginloc, const location& endloc,
                                     const location& loc, const int i);
  OID constructBoolConstantExpression(const location& beginloc, const location& endloc,
                                      const location& loc, std::string value);
  OID constructDataExpression(const location& beginloc, const location& endloc, const location& loc,
                              std::string value);
  OID constructAssignmentExpression(const location& beginloc, const location& endloc,
                                    const location& loc, const Name& nm, const Name& nm2);

  /// The name under which the text is parsed; every location of the parse points at it, so the
  /// parser object stays in place while they are in use.
  std::string m_StreamName;
  /// Where the scan stands when an engine starts on the text: its beginning, or the end of the
  /// import clause after which the engine stopped.
  location m_ResumeAt;
  /// The include paths. A sub-parser that an import made leaves this empty: its paths are those
  /// of the top-level parser followed by the directory of each importing file, which it reads
  /// from there, so that a chain of imports needs memory in proportion to its length, not to its
  /// square.
  std::vector<std::string> m_Includes;
  /// The next component is foreign unless a behaviour or system clause clears this first.
  bool m_isForeign = true;
  Scanner* m_Lexer = nullptr;
  GrammarStacks m_Stacks;
  /// The last search prefix of this file's imports.
  std::string m_Directory = ".";
  Imported m_Imported = iNot;
  /// Build imported files in full.
  bool m_Behaviour = false;

  /// Names of the model files parsed in this process, exactly as they were opened.
  static std::set<std::string> m_parsedFiles;
  /// The same files by identity, each with the name it was parsed under, so that a file reached
  /// under another name or link is known.
  static std::map<FileIdentity, std::string> m_parsedFileIdentities;

 private:
  using BinaryBuilder = OID (*)(om::ObjectModel&, OID, OID, const ozm::Placement&);
  /// A file whose parse has begun: its parser, its text and the scanner standing in it.
  struct OpenFile;

  /// The first steps of every parse: paths, flags, a clean error list and the registered file.
  void beginParse(const std::string& sname, const std::vector<std::string>& includes,
                  bool behaviour);
  /// Parses the text and, file by file, everything it imports; true when the text's engine
  /// accepted it.
  bool parseImportChain(std::istream& in);
  /// Runs one engine from m_ResumeAt to the end of the text or to an import to be parsed first.
  int runEngine(Scanner& scanner);
  /// Begins the parse of the imported file `name` in a sub-parser, for the driver to continue.
  void startImport(const std::string& name, std::string text, Imported mode);
  /// Where the imports of the innermost open file are searched: the include paths, then the
  /// directory of each open file from the top-level one down, each directory once.
  std::vector<const std::string*> importSearchList() const;
  /// Whether the file that `name` leads to was parsed in this process, under any name; when the
  /// name alone does not tell, `identity` receives that file's identity, for recordParsed.
  static bool parsedBefore(const std::string& name, std::optional<FileIdentity>& identity);
  /// `identity` is that of the file `name` leads to, none when it leads to nothing.
  static void recordParsed(const std::string& name, const std::optional<FileIdentity>& identity);

  /// Declarations by the list of a namespace that holds them.
  struct NamespaceLists {
    OidVec namespaces, types, models, natives;
  };
  /// Sorts declarations by class, in order; other entries are left out.
  NamespaceLists sortEntries(const OidVec& entries) const;
  /// Sorts declarations into a namespace by class; other entries are left out.
  void fileEntries(ozm::Namespace& space, const OidVec& entries) const;
  /// Models of an imported file, or of text a "#imported" directive marks, are imported.
  bool markedImported() const;
  /// Binds an internal port of "ozm.async" to a generated interface; refuses any other.
  void bindInternalPort(OID port);
  void fileFunctionEntries(ozm::CompoundStatement& body, const OidVec& declstats);
  void checkEventArguments(OidSpan args);
  OID binaryExpression(BinaryBuilder build, const location& beginloc, const location& endloc,
                       const location& loc, OID expr1, OID expr2);
  /// The passes over the whole model; true when none found a problem.
  bool runSemanticPasses(bool check);

  /// The import whose parse handleImportClause set up, until the driver takes it.
  std::unique_ptr<OpenFile> m_StartedImport;
  /// The parser whose parse opened the chain of imports that this file belongs to.
  const Parser* m_TopLevel = this;
  /// While this parser drives a chain of imports: the directory of each open file, this file's
  /// first and the innermost last.
  OpenDirectories m_OpenDirectories;
};

}  // namespace language
