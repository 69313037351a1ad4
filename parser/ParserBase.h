// Common base of the parser and the semantic passes: the object model they work on, the shared
// register of the model's files, the error list, the location directives and the name helpers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "parser/ErrorList.h"
#include "parser/LocationOverride.h"
#include "parser/Types.h"
#include "parser/location.h"

namespace om {
class ObjectModel;
}
namespace ozm {
class File;
}

namespace language {

class ParserBase : public ErrorList, public LocationOverride {
 public:
  /// The model's files in order of registration, shared by a parser, its sub-parsers and passes.
  using Files = std::vector<const ozm::File*>;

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
  /// "a.b", spanning from the begin of a to the end of b.
  static Name concatNames(const Name& a, const Name& b);
  /// All parts joined by "."; an empty list gives the default Name.
  static Name concatNames(const NameVec& names);
  static std::string concatNameIds(const NameVec& names);
  static Name firstName(const NameVec& names);
  static Name lastName(const NameVec& names);
  /// All parts but the last; fewer than two parts give the default Name.
  static Name prepartName(const NameVec& names);
  /// All parts but the first; fewer than two parts give the default Name.
  static Name tailName(const NameVec& names);
  static NameVec tail(const NameVec& names);
  static bool isVariable(const NameVec& names) { return names.size() == 1; }

 protected:
  om::ObjectModel& m_OM;
  Files* m_Files;

 private:
  std::unique_ptr<Files> m_OwnedFiles;
};

}  // namespace language
