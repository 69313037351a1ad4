// The object model's index by identity and its user lists.
#include "objectmodel/ObjectModelIndex.h"

#include <algorithm>
#include <iterator>

namespace om {

// --- user lists ---

void UserList::reserveMore(std::size_t count) {
  const std::size_t needed = m_Refs.size() + count;
  // Geometric, as push_back would grow, so that reserving one at a time stays amortised.
  if (needed > m_Refs.capacity()) m_Refs.reserve(std::max(needed, 2 * m_Refs.capacity()));
}

std::vector<UserList::Ref>::iterator UserList::position(OID user) noexcept {
  if (m_Refs.empty() || m_Refs.back().user < user) return m_Refs.end();
  return std::lower_bound(m_Refs.begin(), m_Refs.end(), user,
                          [](const Ref& ref, OID id) { return ref.user < id; });
}

void UserList::insert(OID user) noexcept {
  auto at = position(user);
  if (at != m_Refs.end() && at->user == user) {
    if (at->dropped) {
      at->dropped = false;
      --m_Dropped;
    }
    return;
  }
  // The room is reserved and a Ref is trivially copyable: this moves memory, it cannot throw.
  m_Refs.insert(at, Ref{user, false});
}

void UserList::erase(OID user) noexcept {
  auto at = position(user);
  if (at == m_Refs.end() || at->user != user || at->dropped) return;
  if (at + 1 == m_Refs.end()) {
    m_Refs.pop_back();
  } else {
    at->dropped = true;
    ++m_Dropped;
  }
  if (m_Dropped > m_Refs.size() / 2) sweep();
}

void UserList::sweep() noexcept {
  m_Refs.erase(
      std::remove_if(m_Refs.begin(), m_Refs.end(), [](const Ref& ref) { return ref.dropped; }),
      m_Refs.end());
  m_Dropped = 0;
}

OidSet UserList::asOidSet() const {
  OidSet users;
  forEach([&users](OID user) { users.insert(users.end(), user); });
  return users;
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
