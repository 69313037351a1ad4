// The variables a recorded step was taken on. Most steps change no variable, so the steps a
// list records one after another on the very same version share one snapshot: a step then
// costs one count of holders instead of a copy of the vector, whose parts count their holders
// atomically.
#pragma once

#include <cstddef>
#include <new>

#include "interpreter/FreeListAllocator.h"
#include "interpreter/StateVector.h"

class StepSnapshot {
 public:
  explicit StepSnapshot(const StateVector& state) : block(Block::make(state)) {}
  /// Shares the other's snapshot.
  StepSnapshot(const StepSnapshot& other) : block(other.block) { ++block->owners; }
  StepSnapshot& operator=(const StepSnapshot&) = delete;
  ~StepSnapshot() {
    if (--block->owners == 0) Block::destroy(block);
  }

  const StateVector& state() const { return block->state; }

 private:
  /// Counted by the interpreter's one thread, so not atomically.
  struct Block {
    explicit Block(const StateVector& state) : state(state) {}
    const StateVector state;
    std::size_t owners = 1;

    static Block* make(const StateVector& state) {
      return new (freelist::Allocator<Block>().allocate(1)) Block(state);
    }
    static void destroy(Block* block) {
      block->~Block();
      freelist::Allocator<Block>().deallocate(block, 1);
    }
  };

  Block* block;
};
