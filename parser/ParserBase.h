// Common base of the parser and the semantic passes: the object model they work on, the shared
// register of the model's files, the error list, the location directives and the name helpers.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "objectmodel/AsIs.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/LocationCopy.h"
#include "parser/ErrorList.h"
#include "parser/LocationOverride.h"
#include "parser/Types.h"
#include "parser/location.h"

namespace ozm {
class ConstEventInstanceVec;
class EventDeclaration;
class EventInstance;
class Expression;
class File;
class InterfaceDeclaration;
class Location;
class ModelDeclaration;
class Named;
class TypeDeclaration;
}  // namespace ozm

namespace language {

class ParserBase : public ErrorList, public LocationOverride {
 public:
  /// The model's files in order of registration, shared by a parser, its sub-parsers and passes,
  /// with the first file of each name, which every location that a parse sets looks up.
  class Files {
   public:
    using const_iterator = std::vector<const ozm::File*>::const_iterator;
    void add(const ozm::File& file);
    /// The first file registered under that name, or null.
    const ozm::File* first(const std::string& name) const;
    const_iterator begin() const { return m_InOrder.begin(); }
    const_iterator end() const { return m_InOrder.end(); }
    std::size_t size() const { return m_InOrder.size(); }
    const ozm::File* front() const { return m_InOrder.front(); }
    const ozm::File* back() const { return m_InOrder.back(); }

   private:
    std::vector<const ozm::File*> m_InOrder;
    std::unordered_map<std::string, const ozm::File*> m_FirstByName;
  };

  /// A top-level parser: creates and owns a new, empty file register.
  explicit ParserBase(om::ObjectModel& om);
  /// A sub-parser or pass: borrows the register of the parser that made it.
  ParserBase(om::ObjectModel& om, Files* files);
  ParserBase(const ParserBase&) = delete;
  ParserBase& operator=(const ParserBase&) = delete;
  ~ParserBase();

  om::ObjectModel& getObjectModel() { return m_OM; }
  Files* getFiles() { return m_Files; }

  static Name createName(const std::string& id, const location& loc) { return Name(id, loc); }
  /// The element's name with its source range, as if the grammar had read it there.
  static Name copyName(const ozm::Named& named);
  /// "a.b", spanning from the begin of a to the end of b.
  static Name concatNames(const Name& a, const Name& b);
  /// All parts joined by "."; an empty list gives the default Name.
  static Name concatNames(NameSpan names);
  static std::string concatNameIds(NameSpan names);
  static Name firstName(NameSpan names);
  static Name lastName(NameSpan names);
  /// All parts but the last; fewer than two parts give the default Name.
  static Name prepartName(NameSpan names);
  /// All parts but the first; fewer than two parts give the default Name.
  static Name tailName(NameSpan names);
  static NameVec tail(NameSpan names);
  static bool isVariable(NameSpan names) { return names.size() == 1; }

  // Files of the model and locations between the parser and model objects. Locations set
  // under a "#file" or "#imported" directive count their lines from it and name its file.
  /// Registers a new file named fileName, also when one of that name exists already.
  void addFile(const std::string& fileName);
  /// The first registered file named fileName; throws om::OMException when there is none.
  const ozm::File& GetFile(const std::string& fileName) const;
  /// Begins at the object's main position (Line, Column), not at its BeginLine/BeginColumn.
  static location getLocation(const ozm::Location& locd);
  void setLocation(ozm::Location& locd, const location& beginLoc, const location& endLoc,
                   const location& loc) const;
  void setLocation(ozm::Location& locd, const location& loc) const;
  void setLocation(ozm::Location& locd, const ozm::Location& other) const;
  void setNameAndLocation(ozm::Named& named, const std::string& name, const location& beginLoc,
                          const location& endLoc, const location& loc) const;
  void setNameAndLocation(ozm::Named& named, const Name& name) const;
  /// Records msg followed by the quoted name, at the name: the form of a message about one
  /// named element, made from copyName of it.
  void errorNaming(const Name& name, const std::string& msg) { error(name.loc, msg + q(name.id)); }
  OID updateLocation(const ozm::Location& locd, const location& beginLoc, const location& endLoc,
                     const location& loc);
  OID updateLocation(const ozm::Location& locd, const location& loc);
  OID updateLocation(OID oid, const location& beginLoc, const location& endLoc,
                     const location& loc);
  OID updateLocation(OID oid, const location& loc);
  OID updateLocation(const ozm::Location& locd, const ozm::Location& other);
  OID updateLocation(OID oid, OID other);
  /// Where a location lands in the model: its numbers under the override, and its file; what
  /// the builders place their objects at before they store them.
  ozm::Placement placementOf(const location& beginLoc, const location& endLoc,
                             const location& loc) const;
  ozm::Placement placementOf(const location& loc) const { return placementOf(loc, loc, loc); }
  ozm::Placement placementOf(const ozm::Location& other) const;

  /// The stored object oid as T; a missing object or another class throws.
  template <typename T>
  const T& deref(OID oid) const {
    return om::AsType<T>(m_OM.find(oid));
  }
  /// A new object of class T with its mandatory children; it has no parent yet.
  template <typename T>
  const T& create() {
    return m_OM.createRecursiveAndCast<T>();
  }
  /// True when oid names a stored object of class T or a class derived from it.
  template <typename T>
  bool isref(OID oid) const {
    const om::Object* object = m_OM.tryFind(oid);
    return object != nullptr && om::IsType<T>(*object);
  }

 protected:
  om::ObjectModel& m_OM;
  Files* m_Files;

 private:
  std::unique_ptr<Files> m_OwnedFiles;

  /// The six numbers as a text gives them, before the override and the model's int range.
  struct SourceNumbers {
    location::counter_type beginLine, beginColumn, line, column, endLine, endColumn;
  };
  ozm::Placement placementIn(const std::string& file, const SourceNumbers& source) const;

  // Services for the semantic passes: types of expressions, the built-in modelling events, the
  // triggers of a model and the algebra of event-instance lists. Equality of event instances is
  // ozm::IsEqual throughout, so an unresolved instance equals nothing, not even itself.
 public:
  /// Only the exact text "false" is false; every other text reads as true.
  static ozm::BooleanValue getBooleanValue(const Name& name);
  /// By name alone: the plain type "bool".
  static bool isBooleanType(const ozm::TypeDeclaration& typ);
  /// Integer types equal each other whatever their ranges, data types likewise; any other type
  /// equals only itself.
  static bool isEqualType(const ozm::TypeDeclaration& typ1, const ozm::TypeDeclaration& typ2);

  // Each call adds a fresh type without parent to the model; it is never removed.
  const ozm::TypeDeclaration& getIntType() const;
  const ozm::TypeDeclaration& getIntType(const ozm::Expression& ignored) const;
  const ozm::TypeDeclaration& getDataType() const;
  const ozm::TypeDeclaration& getDataType(const ozm::Expression& ignored) const;
  bool isIntType(const ozm::TypeDeclaration& typ) const;
  bool isDataType(const ozm::TypeDeclaration& typ) const;
  /// Null when an unresolved reference hides the type; literals and arithmetic yield fresh
  /// types; a name or assignment expression throws.
  const ozm::TypeDeclaration* tryGetType(const ozm::Expression& expr) const;

  /// "illegal", "optional" and "inevitable".
  static bool isBuiltin(std::string_view name);
  /// By the written event name, resolved or not.
  static bool isBuiltin(const ozm::EventInstance& inst);
  /// "optional" and "inevitable" belong to the enclosing interface: null outside one. Throws
  /// for a name that is not built in.
  const ozm::EventDeclaration* tryGetBuiltinEvent(const ozm::EventInstance& inst) const;
  /// The interface's own in-event of that name, appended to its events on first demand.
  const ozm::EventDeclaration& getOptionalEvent(const ozm::InterfaceDeclaration& intf) const;
  const ozm::EventDeclaration& getInevitableEvent(const ozm::InterfaceDeclaration& intf) const;

  /// New resolved instances of every event that can trigger the model; each call makes a new
  /// set, which ClearAllTriggers removes again.
  ozm::ConstEventInstanceVec GetAllTriggers(const ozm::ModelDeclaration& model) const;
  /// Removes the instances from the model; the caller's list must not be read afterwards.
  void ClearAllTriggers(ozm::ConstEventInstanceVec triggers) const;

  static bool vecIsMember(const ozm::EventInstance& ei, const ozm::ConstEventInstanceVec& vec);
  /// Each element of vec1 once per equal element of vec2.
  static ozm::ConstEventInstanceVec vecIntersection(const ozm::ConstEventInstanceVec& vec1,
                                                    const ozm::ConstEventInstanceVec& vec2);
  /// vec1, then the elements of vec2 that equal none of vec1 (repetitions within vec2 stay).
  static ozm::ConstEventInstanceVec vecUnion(const ozm::ConstEventInstanceVec& vec1,
                                             const ozm::ConstEventInstanceVec& vec2);
  static ozm::ConstEventInstanceVec vecDifference(const ozm::ConstEventInstanceVec& vec1,
                                                  const ozm::ConstEventInstanceVec& vec2);
  static ozm::ConstEventInstanceVec vecRemove(const ozm::EventInstance& ei,
                                              const ozm::ConstEventInstanceVec& vec);

 private:
  const ozm::EventDeclaration& getInterfaceEvent(const ozm::InterfaceDeclaration& intf,
                                                 const std::string& name) const;
};

}  // namespace language
