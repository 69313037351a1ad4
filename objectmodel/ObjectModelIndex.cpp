// The object model's index by identity and its user lists.
#include "objectmodel/ObjectModelIndex.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <iterator>

namespace om {

// --- user lists ---

namespace {

/// The most users that a table of `capacity` slots takes: a quarter of the slots stay free,
/// and at least one, so that a probe always ends.
std::size_t loadLimit(std::size_t capacity) {
  return capacity == 0 ? 0 : capacity - std::max<std::size_t>(1, capacity / 4);
}

}  // namespace

// Multiplicative hashing: the nearly consecutive identities of a model spread evenly over the
// table through the product's high bits.
std::size_t UserList::home(OID user) const noexcept {
  constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>((static_cast<std::uint64_t>(user) * kGolden) >> m_Shift);
}

std::size_t UserList::slotOf(OID user) const noexcept {
  const std::size_t mask = m_Capacity - 1;
  std::size_t slot = home(user);
  while (m_Slots[slot] != kEmpty && m_Slots[slot] != user) slot = (slot + 1) & mask;
  return slot;
}

void UserList::reserveMore(std::size_t count) {
  const std::size_t needed = m_Size + count;
  if (needed <= loadLimit(m_Capacity)) return;
  // Doubling, so that reserving one at a time stays amortised.
  std::size_t capacity = std::max<std::size_t>(2, 2 * m_Capacity);
  while (loadLimit(capacity) < needed) capacity *= 2;
  rehash(capacity);
}

void UserList::rehash(std::size_t capacity) {
  static_assert(kEmpty == 0, "fresh slots are value-initialised to free");
  std::unique_ptr<OID[]> old = std::exchange(m_Slots, std::make_unique<OID[]>(capacity));
  const std::size_t oldCapacity = std::exchange(m_Capacity, capacity);
  m_Shift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
  for (std::size_t i = 0; i < oldCapacity; ++i) {
    if (old[i] != kEmpty) m_Slots[slotOf(old[i])] = old[i];
  }
}

void UserList::insert(OID user) noexcept {
  assert(user != kEmpty && m_Capacity != 0 && "a user joins with the room that reserveMore made");
  const std::size_t slot = slotOf(user);
  if (m_Slots[slot] == user) return;
  assert(m_Size < loadLimit(m_Capacity));
  m_Slots[slot] = user;
  ++m_Size;
}

// Linear probing without tombstones: the users after the freed slot in its run move up into it
// unless that would put them before their home slot.
void UserList::erase(OID user) noexcept {
  if (m_Capacity == 0 || user == kEmpty) return;
  std::size_t hole = slotOf(user);
  if (m_Slots[hole] != user) return;
  const std::size_t mask = m_Capacity - 1;
  for (std::size_t next = (hole + 1) & mask; m_Slots[next] != kEmpty; next = (next + 1) & mask) {
    const std::size_t fromHome = (next - home(m_Slots[next])) & mask;
    if (fromHome >= ((next - hole) & mask)) {
      m_Slots[hole] = m_Slots[next];
      hole = next;
    }
  }
  m_Slots[hole] = kEmpty;
  --m_Size;
}

OidSet UserList::asOidSet() const {
  OidVec users;
  users.reserve(m_Size);
  forEach([&users](OID user) { users.push_back(user); });
  std::sort(users.begin(), users.end());
  // Ascending input: each insertion at the end hint takes constant time.
  OidSet result;
  for (OID user : users) result.insert(result.end(), user);
  return result;
}

// Once per target and room: a second new list for the same target would replace the first.
void UserRoom::reserve(ObjectIndex& index, OID target, std::size_t count) {
  ObjectEntry& entry = index.prepare(target);
  if (entry.users != nullptr) {
    entry.users->reserveMore(count);
    return;
  }
  // An object has its entry in the user index already, if not a list.
  if (count == 0 && entry.object != nullptr) return;
  m_Fresh.reserve(m_Fresh.size() + 1);
  auto users = std::make_unique<UserList>();
  users->reserveMore(count);
  m_Fresh.emplace_back(&entry, std::move(users));
}

void UserRoom::install() noexcept {
  for (auto& [entry, users] : m_Fresh) entry->users = std::move(users);
  m_Fresh.clear();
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

ObjectEntry& ObjectIndex::prepare(OID id) {
  const long number = pageOf(id);
  Page* page = findPage(number);
  if (page == nullptr) page = &makePage(number);
  return (*page)[slotOf(id)];
}

void ObjectIndex::clear() noexcept {
  m_Dense.clear();
  m_Sparse.clear();
  m_PageCount = 0;
  m_FirstPage = 0;
}

}  // namespace om
