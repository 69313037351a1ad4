// One loaded model file: owns the object model of a run and finds models by dotted name.
#pragma once

#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"

class File {
 public:
  /// Parses and checks the file ("-" reads standard input) with its imports; a file with
  /// any problem throws std::runtime_error "Parsing failed: \n" and the list of problems.
  File(const std::string& modelFilePath, const std::vector<std::string>& includes);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  om::ObjectModel& ObjectModel() { return objectModel; }
  const om::ObjectModel& ObjectModel() const { return objectModel; }

  /// The interface or component of that dotted name (A.B.M), or null.
  const ozm::ModelDeclaration* TryGetModel(const std::string& name) const;
  /// The dotted names of every model outside the built-in namespace.
  std::vector<std::string> ModelNames() const;

 private:
  void initObjectModelWithNewRoot();
  void loadFile(const std::string& modelFilePath, const std::vector<std::string>& includes);

  // The object model creates its objects through the factory, so the factory comes first.
  ozm::Factory omFactory;
  om::ObjectModel objectModel;
};

/// Writes the name of `ns` and of every namespace inside it to standard output, one per line,
/// each namespace before its sub-namespaces (an inspection aid; the programs do not call it).
void print_ns(const ozm::Namespace& ns);
