// A heap that grows in large steps, each backed by 2 MiB pages once the heap has outgrown a small
// run's.
//
// A large load or a long diagram touches hundreds of megabytes of fresh heap, scattered over
// small blocks: on 4 KiB pages much of its time went to TLB misses and page faults. The C
// library's heap cannot be asked for huge pages as it grows, so the storage that grows by chunks
// (the store's blocks, the interpreter's pools) notes each new chunk here, and the part of the
// heap grown since the last note is advised then: with the heap grown well ahead of its use, that
// is before most of it is first touched.
#pragma once

namespace om::heap {

/// Makes the heap grow in large steps and keeps it from being trimmed, and turns the notes on.
/// For a program's start: the settings are the whole process's. Does nothing under an
/// address-space limit (the steps would count against it) or under the sanitizers' heap.
void growInHugePages() noexcept;

/// Advises the heap grown since the last note, past the first few megabytes, for huge pages.
/// Costs a compare while the heap has not grown; does nothing before `growInHugePages`.
void noteGrowth() noexcept;

}  // namespace om::heap
