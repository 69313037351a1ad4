// Where the scanner keeps the texts of the tokens it hands out: the engine moves a view of each
// text, and the texts stay in place until the scanner goes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace language {

class TextArena {
 public:
  /// A copy of the text that lives as long as the arena.
  std::string_view keep(std::string_view text) {
    if (text.size() > m_Room) addBlock(text.size());
    char* copy = m_Next;
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    m_Next += text.size();
    m_Room -= text.size();
    return std::string_view(copy, text.size());
  }

 private:
  // Blocks start small and double: a chain of imports keeps the arena of every open file, and
  // a file holds only its import clause's text when it opens the next one.
  static constexpr std::size_t FirstBlockSize = 64;
  static constexpr std::size_t LargestBlockSize = 16 * 1024;

  void addBlock(std::size_t atLeast) {
    m_BlockSize = std::min(m_BlockSize * 2, LargestBlockSize);
    const std::size_t size = std::max(atLeast, m_BlockSize);
    m_Blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
    m_Next = m_Blocks.back().get();
    m_Room = size;
  }

  std::vector<std::unique_ptr<char[]>> m_Blocks;
  char* m_Next = nullptr;
  std::size_t m_Room = 0;
  std::size_t m_BlockSize = FirstBlockSize / 2;
};

}  // namespace language
