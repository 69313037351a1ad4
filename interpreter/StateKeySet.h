// The keys of the states that a merging search has run at one position: their bytes end to end
// in blocks released together, found through a table open to probing, so that a key kept costs
// its bytes and a slot instead of a string and a node of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class StateKeySet {
 public:
  StateKeySet() = default;
  /// Keeps copies of the other's keys.
  StateKeySet(const StateKeySet& other);
  StateKeySet& operator=(const StateKeySet& other);
  StateKeySet(StateKeySet&&) noexcept = default;
  StateKeySet& operator=(StateKeySet&&) noexcept = default;
  ~StateKeySet() = default;

  /// True when the key was not kept yet; it is kept then.
  bool insert(std::string_view key);
  std::size_t size() const { return count; }
  /// Forgets every key, keeping the first block and a table the size of a few keys.
  void clear();

 private:
  struct Slot {
    const char* bytes = nullptr;
    std::uint32_t length = 0;
    std::uint32_t hash = 0;
  };
  /// A copy of the bytes that lives until the next clear.
  const char* keep(std::string_view key);
  void grow();
  std::size_t mask() const { return slots.size() - 1; }

  static constexpr std::size_t kFirstSlots = 64;
  static constexpr std::size_t kBlockSize = std::size_t{1} << 14;
  std::vector<Slot> slots;
  std::size_t count = 0;
  /// The last block is the one being filled; a key longer than a block has one its size.
  std::vector<std::unique_ptr<char[]>> blocks;
  std::size_t capacityOfLast = 0;
  std::size_t usedOfLast = 0;
};
