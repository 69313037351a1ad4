// The directories of the files whose parse is open, where their imports are looked up after the
// include paths: the top-level file's first, the innermost file's last.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace language {

class OpenDirectories {
 public:
  /// Opens a file in `directory`, a text that stays in place until its pop.
  void push(const std::string& directory);
  /// Closes the innermost file.
  void pop() noexcept;
  void clear() noexcept;

  /// Every open file's directory, outermost first.
  const std::vector<const std::string*>& all() const { return m_All; }
  /// Each directory once, where an open file first brought it: a long chain of imports in one
  /// directory searches it once per import, not once per open file.
  const std::vector<const std::string*>& distinct() const { return m_Distinct; }

 private:
  std::vector<const std::string*> m_All;
  std::vector<const std::string*> m_Distinct;
  /// The open files per directory, keyed by the text of the first of them, which closes last.
  std::unordered_map<std::string_view, std::size_t> m_OpenFiles;
};

}  // namespace language
