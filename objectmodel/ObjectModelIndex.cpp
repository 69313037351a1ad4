// The object model's index by identity and its user lists.
#include "objectmodel/ObjectModelIndex.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <new>

namespace om {

// --- user lists ---

namespace {

/// The most entries that a table of `capacity` slots takes: a quarter of the slots stay free,
/// and at least one, so that a probe always ends.
std::size_t loadLimit(std::size_t capacity) {
  return capacity - std::max<std::size_t>(1, capacity / 4);
}

/// The fewest bits, `bits` or more, of a table that takes `needed` entries.
unsigned bitsFor(std::size_t needed, unsigned bits) {
  while (loadLimit(std::size_t{1} << bits) < needed) ++bits;
  return bits;
}

/// Runs pay for a list of this many users whose runs hold this many each on average; a list
/// kept in runs goes back to single users when its runs hold fewer than half as many.
constexpr std::size_t kRunsFrom = 64;
constexpr std::size_t kUsersPerRun = 4;

// Multiplicative hashing: nearly consecutive keys spread evenly over the table through the
// product's high bits.
std::size_t homeOf(std::uint64_t key, unsigned capacityBits) {
  constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>((key * kGolden) >> (64 - capacityBits));
}

/// Linear probing without tombstones: the entries after the freed slot `hole` in its run move up
/// into it unless that would put them before their home slot. Answers the slot left free.
template <class Slot, class IsFree, class Home>
std::size_t closeHole(Slot* slots, std::size_t mask, std::size_t hole, IsFree isFree, Home home) {
  for (std::size_t next = (hole + 1) & mask; !isFree(slots[next]); next = (next + 1) & mask) {
    const std::size_t fromHome = (next - home(slots[next])) & mask;
    if (fromHome >= ((next - hole) & mask)) {
      slots[hole] = slots[next];
      hole = next;
    }
  }
  return hole;
}

}  // namespace

UserList& UserList::operator=(UserList&& other) noexcept {
  if (this != &other) {
    release();
    m_Word = std::exchange(other.m_Word, kUnlisted);
  }
  return *this;
}

void UserList::release() noexcept {
  if (isTable()) ::operator delete(asTable());
  if (isRuns()) ::operator delete(asRuns());
}

void UserList::reset() noexcept {
  release();
  m_Word = kUnlisted;
}

std::size_t UserList::Table::home(OID user) const noexcept {
  return homeOf(static_cast<std::uint64_t>(user), capacityBits);
}

std::size_t UserList::Table::slotOf(OID user) const noexcept {
  const std::size_t mask = capacity() - 1;
  const OID* held = slots();
  std::size_t slot = home(user);
  while (held[slot] != kEmpty && held[slot] != user) slot = (slot + 1) & mask;
  return slot;
}

std::size_t UserList::Runs::home(OID first) const noexcept {
  return homeOf(static_cast<std::uint64_t>(first) >> kRunBits, capacityBits);
}

std::size_t UserList::Runs::slotOf(OID first) const noexcept {
  const std::size_t mask = capacity() - 1;
  const Run* held = slots();
  std::size_t slot = home(first);
  while (held[slot].bits != 0 && held[slot].first != first) slot = (slot + 1) & mask;
  return slot;
}

std::size_t UserList::size() const noexcept {
  if (isTable()) return asTable()->size;
  if (isRuns()) return asRuns()->size;
  return m_Word == kUnlisted || m_Word == kNoUser ? 0 : 1;
}

void UserList::reserveMore(std::size_t count, bool wide) {
  if (m_Word == kUnlisted) m_Word = kNoUser;
  if (isRuns()) {
    // Each new user may open a run of its own.
    const Runs& runs = *asRuns();
    if (runs.used + count > loadLimit(runs.capacity())) grow(count);
  } else if (isTable()) {
    if (size() + count > loadLimit(asTable()->capacity())) grow(count);
  } else if (size() + count > 1 || (wide && count != 0)) {
    grow(count);
  }
}

// Doubling, so that reserving one at a time stays amortised; the form is chosen anew each time.
void UserList::grow(std::size_t count) {
  const std::size_t users = size();
  const std::size_t runs = users >= kRunsFrom ? countRuns() : 0;
  const std::size_t usersPerRun = isRuns() ? kUsersPerRun / 2 : kUsersPerRun;
  if (runs != 0 && users >= runs * usersPerRun) {
    rehashAsRuns(bitsFor(runs + count, isRuns() ? asRuns()->capacityBits + 1 : 2));
  } else {
    rehash(bitsFor(users + count, isTable() ? asTable()->capacityBits + 1 : 2));
  }
}

std::size_t UserList::countRuns() const {
  if (isRuns()) return asRuns()->used;
  OidVec firsts;
  firsts.reserve(size());
  forEach([&firsts](OID user) { firsts.push_back(runOf(user)); });
  std::sort(firsts.begin(), firsts.end());
  return static_cast<std::size_t>(std::unique(firsts.begin(), firsts.end()) - firsts.begin());
}

void UserList::rehash(unsigned capacityBits) {
  static_assert(kEmpty == 0, "fresh slots are zeroed to free");
  const std::size_t capacity = std::size_t{1} << capacityBits;
  void* block = ::operator new(sizeof(Table) + capacity * sizeof(OID));
  Table* table = new (block) Table{static_cast<std::uint32_t>(capacityBits), 0};
  OID* slots = table->slots();
  std::fill(slots, slots + capacity, kEmpty);
  forEach([table, slots](OID user) {
    slots[table->slotOf(user)] = user;
    ++table->size;
  });
  release();
  m_Word = reinterpret_cast<std::uintptr_t>(table);
}

void UserList::rehashAsRuns(unsigned capacityBits) {
  const std::size_t capacity = std::size_t{1} << capacityBits;
  void* block = ::operator new(sizeof(Runs) + capacity * sizeof(Run));
  assert((reinterpret_cast<std::uintptr_t>(block) & kRunsTag) == 0 && "the tag bit is free");
  Runs* runs = new (block) Runs{static_cast<std::uint32_t>(capacityBits), 0, 0};
  Run* slots = runs->slots();
  std::fill(slots, slots + capacity, Run{NULL_OID, 0});
  forEach([runs, slots](OID user) {
    Run& run = slots[runs->slotOf(runOf(user))];
    if (run.bits == 0) {
      run.first = runOf(user);
      ++runs->used;
    }
    run.bits |= std::uint64_t{1} << (user - run.first);
    ++runs->size;
  });
  release();
  m_Word = reinterpret_cast<std::uintptr_t>(runs) | kRunsTag;
}

void UserList::insert(OID user) noexcept {
  assert(user != kEmpty && listed() && "a user joins with the room that reserveMore made");
  if (isRuns()) {
    Runs& runs = *asRuns();
    Run& run = runs.slots()[runs.slotOf(runOf(user))];
    if (run.bits == 0) {
      assert(runs.used < loadLimit(runs.capacity()));
      run.first = runOf(user);
      ++runs.used;
    }
    const std::uint64_t bit = std::uint64_t{1} << (user - run.first);
    if ((run.bits & bit) == 0) ++runs.size;
    run.bits |= bit;
    return;
  }
  if (!isTable()) {
    if (inlineUser() == user) return;
    assert(m_Word == kNoUser && fitsInline(user) && "one inline user; more need a table");
    m_Word = inlineWord(user);
    return;
  }
  Table& table = *asTable();
  const std::size_t slot = table.slotOf(user);
  if (table.slots()[slot] == user) return;
  assert(table.size < loadLimit(table.capacity()));
  table.slots()[slot] = user;
  ++table.size;
}

// A table stays a table when it shrinks, and runs stay runs: a target that had several users
// mostly gains them again.
void UserList::erase(OID user) noexcept {
  if (user == kEmpty || !listed()) return;
  if (isRuns()) return eraseFromRuns(user);
  if (!isTable()) {
    if (inlineUser() == user) m_Word = kNoUser;
    return;
  }
  Table& table = *asTable();
  OID* slots = table.slots();
  const std::size_t slot = table.slotOf(user);
  if (slots[slot] != user) return;
  const std::size_t hole = closeHole(
      slots, table.capacity() - 1, slot, [](OID held) { return held == kEmpty; },
      [&table](OID held) { return table.home(held); });
  slots[hole] = kEmpty;
  --table.size;
}

void UserList::eraseFromRuns(OID user) noexcept {
  Runs& runs = *asRuns();
  Run* slots = runs.slots();
  const std::size_t slot = runs.slotOf(runOf(user));
  const std::uint64_t bit = std::uint64_t{1} << (user - runOf(user));
  if ((slots[slot].bits & bit) == 0) return;
  slots[slot].bits &= ~bit;
  --runs.size;
  if (slots[slot].bits != 0) return;
  const std::size_t hole = closeHole(
      slots, runs.capacity() - 1, slot, [](const Run& held) { return held.bits == 0; },
      [&runs](const Run& held) { return runs.home(held.first); });
  slots[hole] = Run{NULL_OID, 0};
  --runs.used;
}

OidSet UserList::asOidSet() const {
  OidVec users;
  users.reserve(size());
  forEach([&users](OID user) { users.push_back(user); });
  std::sort(users.begin(), users.end());
  // Ascending input: each insertion at the end hint takes constant time.
  OidSet result;
  for (OID user : users) result.insert(result.end(), user);
  return result;
}

// Once per target and room: a second new list for the same target would replace the first. An
// object has its entry in the user index already, so its list may grow in place.
void UserRoom::reserve(ObjectIndex& index, OID target, std::size_t count, bool wide) {
  const ObjectEntry entry = index.prepare(target);
  if (entry.object != nullptr || entry.users.listed()) {
    entry.users.reserveMore(count, wide);
    return;
  }
  UserList users;
  users.reserveMore(count, wide);
  if (m_FewCount < kFewFresh) {
    m_Few[m_FewCount++] = Fresh(&entry.users, std::move(users));
  } else {
    m_More.emplace_back(&entry.users, std::move(users));
  }
}

void UserRoom::install() noexcept {
  for (std::size_t i = 0; i < m_FewCount; ++i) *m_Few[i].first = std::move(m_Few[i].second);
  m_FewCount = 0;
  for (auto& [list, users] : m_More) *list = std::move(users);
  m_More.clear();
}

// --- entries by identity ---

ObjectIndex::Page* ObjectIndex::findSparsePage(long number) noexcept {
  auto it = m_Sparse.find(number);
  return it == m_Sparse.end() ? nullptr : it->second.get();
}

// The directory may span at most about twice the pages it holds: a model's identities are
// nearly contiguous, and a stray one far away must not cost a pointer per page in between.
bool ObjectIndex::denseCanCover(long number) const noexcept {
  if (m_Dense.empty()) return true;
  const long last = m_FirstPage + static_cast<long>(m_Dense.size()) - 1;
  const long span = std::max(last, number) - std::min(m_FirstPage, number) + 1;
  return span <= static_cast<long>(2 * m_PageCount + 16);
}

ObjectIndex::Page& ObjectIndex::makePage(long number) {
  auto page = std::make_unique<Page>();
  if (!denseCanCover(number)) {
    auto& slot = m_Sparse[number];
    slot = std::move(page);
    ++m_PageCount;
    return *slot;
  }
  if (m_Dense.empty()) {
    m_FirstPage = number;
    m_Dense.resize(1);
  } else if (number < m_FirstPage) {
    std::vector<std::unique_ptr<Page>> grown(static_cast<std::size_t>(m_FirstPage - number));
    grown.reserve(grown.size() + m_Dense.size());
    std::move(m_Dense.begin(), m_Dense.end(), std::back_inserter(grown));
    m_Dense.swap(grown);
    m_FirstPage = number;
  } else if (number - m_FirstPage >= static_cast<long>(m_Dense.size())) {
    m_Dense.resize(static_cast<std::size_t>(number - m_FirstPage) + 1);
  }
  auto& slot = m_Dense[static_cast<std::size_t>(number - m_FirstPage)];
  slot = std::move(page);
  ++m_PageCount;
  return *slot;
}

ObjectEntry ObjectIndex::prepare(OID id) {
  const long number = pageOf(id);
  Page* page = findPage(number);
  if (page == nullptr) page = &makePage(number);
  return page->at(slotOf(id));
}

void ObjectIndex::clear() noexcept {
  m_Dense.clear();
  m_Sparse.clear();
  m_PageCount = 0;
  m_FirstPage = 0;
}

}  // namespace om
