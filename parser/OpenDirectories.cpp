// The open files' directories, each also once.
#include "parser/OpenDirectories.h"

#include <cassert>

#include "parser/RoomForOneMore.h"

namespace language {

// Everything that allocates comes first: a failed push leaves the lists as they were.
void OpenDirectories::push(const std::string& directory) {
  reserveOneMore(m_All);
  reserveOneMore(m_Distinct);
  const auto [entry, fresh] = m_OpenFiles.try_emplace(directory, 0);
  ++entry->second;
  m_All.push_back(&directory);
  if (fresh) m_Distinct.push_back(&directory);
}

void OpenDirectories::pop() noexcept {
  assert(!m_All.empty() && "only an open file closes");
  const auto entry = m_OpenFiles.find(*m_All.back());
  m_All.pop_back();
  if (--entry->second != 0) return;
  m_OpenFiles.erase(entry);
  m_Distinct.pop_back();
}

void OpenDirectories::clear() noexcept {
  m_All.clear();
  m_Distinct.clear();
  m_OpenFiles.clear();
}

}  // namespace language
