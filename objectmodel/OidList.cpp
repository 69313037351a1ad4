// Inline-or-block storage shared by association and composition values.
#include "objectmodel/OidList.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "objectmodel/OMException.h"
#include "objectmodel/SizedBlocks.h"

namespace om {

namespace {

/// A list that outgrows the inline slot starts with room for two.
constexpr size_t kFirstCapacity = 2;

}  // namespace

// The copy's block is sized to the entries, not to the source's capacity: 3 entries held in room
// for 8 give a block of capacity 3.
OidList::OidList(const OidList& other) : m_Word(NULL_OID) {
  if (inlineForm(other)) {
    m_Word = other.size() == 0 ? NULL_OID : other.rawAt(0);
    return;
  }
  Block* source = other.block();
  adopt(makeBlock(source->size, source->begin(), source->size));
}

OidList& OidList::operator=(const OidList& other) {
  if (this == &other) return *this;
  if (inlineForm(other)) {
    const OID single = other.size() == 0 ? NULL_OID : other.rawAt(0);
    release();
    m_Word = single;
    return *this;
  }
  Block* source = other.block();
  // A block that is already large enough is reused, so this path allocates nothing; `reserveFor`
  // makes that room ahead of time.
  if (isBlock() && block()->capacity >= source->size) {
    Block* own = block();
    std::copy(source->begin(), source->end(), own->begin());
    own->size = source->size;
    return *this;
  }
  // Made before the old storage is released, so a failed allocation leaves this list unchanged.
  Block* fresh = makeBlock(source->size, source->begin(), source->size);
  release();
  adopt(fresh);
  return *this;
}

// Requires the block form: `block()` is read here without testing `isBlock()`.
OID OidList::getFromVector() const {
  Block* entries = block();
  if (entries->size > 1) throw OMException("Count must be <= 1");
  return entries->size == 0 ? NULL_OID : entries->at(0);
}

void OidList::set(OID id) {
  if (fitsInline(id)) {
    release();
    m_Word = id;
    return;
  }
  Block* fresh = makeBlock(1, &id, 1);
  release();
  adopt(fresh);
}

// Later entries move down one place and keep their order. A block that loses its last entry stays
// a block of size 0.
void OidList::eraseAt(size_t index) {
  checkIndex(index);
  if (!isBlock()) {
    m_Word = NULL_OID;
    return;
  }
  Block* entries = block();
  std::copy(entries->begin() + index + 1, entries->end(), entries->begin() + index);
  --entries->size;
}

size_t OidList::erase(OID id) {
  // An empty inline list holds NULL_OID in its word, so without this test erasing NULL_OID would
  // report one removal.
  if (id == NULL_OID) return 0;
  if (!isBlock()) {
    if (m_Word != id) return 0;
    m_Word = NULL_OID;
    return 1;
  }
  Block* entries = block();
  // Removes duplicates too, keeping the order of the rest: erasing 5 from 5, 7, 5 leaves 7 and
  // returns 2.
  OID* newEnd = std::remove_if(entries->begin(), entries->end(), IDPred(id));
  const size_t removed = static_cast<size_t>(entries->end() - newEnd);
  entries->size -= static_cast<std::uint32_t>(removed);
  return removed;
}

void OidList::swap(size_t index1, size_t index2) {
  if (index1 >= size()) throw OMException("index1 out of range");
  if (index2 >= size()) throw OMException("index2 out of range");
  if (index1 != index2) std::swap(rawAt(index1), rawAt(index2));
}

// Unlike `release`, keeps the block and its capacity, so that refilling the list need not
// allocate.
void OidList::clear() {
  if (isBlock()) {
    block()->size = 0;
  } else {
    m_Word = NULL_OID;
  }
}

size_t OidList::count(OID id) const {
  if (id == NULL_OID) return 0;
  if (!isBlock()) return m_Word == id ? 1 : 0;
  Block* entries = block();
  return static_cast<size_t>(std::count(entries->begin(), entries->end(), id));
}

// `find` answers `size()` when nothing matches, hence the comparison.
bool OidList::contains(OID id) const {
  return id != NULL_OID && find(id) < size();
}

OidVec OidList::asOidVec() const {
  if (isBlock()) return OidVec(block()->begin(), block()->end());
  return m_Word == NULL_OID ? OidVec() : OidVec{m_Word};
}

void OidList::rawWrite(size_t index, OID id) {
  // An identity that does not fit the word forces the block form even for a single entry. The
  // index is not checked here.
  if (!isBlock() && !fitsInline(id)) convertToVector("rawWrite(): already a vector");
  rawAt(index) = id;
}

void OidList::rawInsert(size_t index, OID id, const char* alreadyVectorMessage) {
  assert(index <= size() && id != NULL_OID);
  if (!isBlock()) {
    if (m_Word == NULL_OID && fitsInline(id)) {
      m_Word = id;
      return;
    }
    convertToVector(alreadyVectorMessage);
  }
  Block* entries = block();
  // A full block doubles: capacity 2 asks for 4. The old block is freed on the way, so `entries`
  // must be fetched again.
  if (entries->size == entries->capacity) {
    reserveTotal(2 * size_t{entries->capacity}, alreadyVectorMessage);
    entries = block();
  }
  // Copied from the back because source and destination overlap; a forward copy would overwrite
  // entries not yet moved.
  std::copy_backward(entries->begin() + index, entries->end(), entries->end() + 1);
  entries->at(index) = id;
  ++entries->size;
}

size_t OidList::find(OID id) const {
  const size_t n = size();
  for (size_t i = 0; i < n; ++i) {
    if (rawAt(i) == id) return i;
  }
  return n;
}

void OidList::checkIndex(size_t index) const {
  if (index >= size()) throw OMException("Index out of range");
}

// Compares entries, not storage: an emptied block equals an empty inline list.
bool OidList::equals(const OidList& other) const {
  const size_t n = size();
  if (n != other.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    if (rawAt(i) != other.rawAt(i)) return false;
  }
  return true;
}

// Shorter lists come first whatever they hold, so 9 sorts before 1, 2; equal sizes are decided by
// the first differing entry.
bool OidList::less(const OidList& other) const {
  const size_t n = size();
  if (n != other.size()) return n < other.size();
  for (size_t i = 0; i < n; ++i) {
    if (rawAt(i) != other.rawAt(i)) return rawAt(i) < other.rawAt(i);
  }
  return false;
}

// Makes the room that a later assignment from `source` needs, keeping the present entries until
// then.
void OidList::reserveFor(const OidList& source) {
  if (inlineForm(source)) return;
  const size_t needed = source.size();
  if (isBlock() && block()->capacity >= needed) return;
  const size_t held = size();
  Block* fresh = makeBlock(std::max(needed, held), held == 0 ? nullptr : &rawAt(0), held);
  release();
  adopt(fresh);
}

void OidList::reserveTotal(size_t total, const char* alreadyVectorMessage) {
  if (!isBlock()) {
    if (total <= 1) return;
    convertToVector(alreadyVectorMessage);
  }
  Block* entries = block();
  if (total <= entries->capacity) return;
  // At least doubles, so repeated small requests do not copy each time: capacity 4 asked for 5
  // becomes 8, asked for 20 becomes 20.
  const size_t capacity = std::max({total, 2 * size_t{entries->capacity}, kFirstCapacity});
  Block* fresh = makeBlock(capacity, entries->begin(), entries->size);
  release();
  adopt(fresh);
}

void OidList::convertToVector(const char* alreadyVectorMessage) {
  if (isBlock()) throw OMException(alreadyVectorMessage);
  // The word itself is the source, so `makeBlock` must copy it before `adopt` overwrites it.
  adopt(makeBlock(kFirstCapacity, &m_Word, m_Word == NULL_OID ? 0 : 1));
}

bool OidList::fitsInlineAll() const {
  const size_t n = size();
  return n == 0 || (n == 1 && fitsInline(rawAt(0)));
}

OidList::Block* OidList::makeBlock(size_t capacity, const OID* source, size_t count) {
  assert(count <= capacity);
  // The header stores size and capacity in 32 bits; a larger capacity would be cut short by the
  // casts below.
  if (capacity > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  void* memory = blocks::take(sizeof(Block) + capacity * sizeof(OID));
  auto* made =
      new (memory) Block{static_cast<std::uint32_t>(count), static_cast<std::uint32_t>(capacity)};
  if (count != 0) std::memcpy(made->begin(), source, count * sizeof(OID));
  return made;
}

void OidList::freeBlock(Block* block) noexcept {
  // The byte count must equal the one `makeBlock` took, so it comes from the capacity, not the
  // size.
  blocks::give(block, sizeof(Block) + size_t{block->capacity} * sizeof(OID));
}

// Overwrites the word without freeing anything, so a list that holds a block must call `release`
// first.
void OidList::adopt(Block* block) {
  const auto address = reinterpret_cast<std::uintptr_t>(block);
  // User-space addresses leave the top byte free, which is what tells the forms apart.
  assert(address < (std::uintptr_t{1} << 56));
  m_Word = static_cast<OID>(address | kBlockTag);
}

void OidList::release() noexcept {
  if (isBlock()) freeBlock(block());
  m_Word = NULL_OID;
}

}  // namespace om
