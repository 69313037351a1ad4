// An ordered map whose copies share every node that an update did not rewrite: a copy costs
// three words, and a lookup, an update or a removal a path of a balanced tree, whatever the
// size. The newest few changes are kept beside the tree in a small log that the copies made
// between them share, so that a change after a kept copy costs no copy of anything; the log
// goes into the tree when it is full. Nodes and logs count their owners themselves, so that a
// copy is plain pointers: every recorded step holds one. The interpreter runs on one thread, so
// the counts are not atomic.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "interpreter/FreeListAllocator.h"

template <class Key, class Value>
class PersistentMap {
 public:
  using Entry = std::pair<Key, Value>;

  /// Asks at most the tree's first entries that recent changes removed.
  bool empty() const {
    return allOf([](const Entry&) { return false; });
  }
  /// Whether both maps are the very same version, so that they are surely equal.
  bool sharesAllWith(const PersistentMap& other) const {
    return root == other.root && log == other.log && logged == other.logged;
  }

  /// Null when the key is absent.
  const Value* find(const Key& key) const {
    if (const Change* change = recentChangeOf(key))
      return change->erased ? nullptr : &change->entry.second;
    return treeFind(root.get(), key);
  }

  /// The entry with the greatest key not above `key`; null when there is none.
  const Entry* floor(const Key& key) const {
    const Entry* fromTree = treeFloor(root.get(), key);
    // A tree entry that a recent change rewrote or removed is passed; the change's own entry,
    // if any, is found below.
    while (fromTree != nullptr && recentChangeOf(fromTree->first) != nullptr)
      fromTree = treeBelow(root.get(), fromTree->first);
    const Entry* fromRecent = recentFloor(key);
    if (fromRecent == nullptr) return fromTree;
    if (fromTree == nullptr || fromTree->first < fromRecent->first) return fromRecent;
    return fromTree;
  }

  /// Hands every entry to `visit`, by ascending key.
  template <class Visit>
  void forEach(Visit&& visit) const {
    allOf([&visit](const Entry& entry) {
      visit(entry);
      return true;
    });
  }
  /// Whether `holds` is true of every entry; asks by ascending key, up to the first false.
  template <class Holds>
  bool allOf(Holds&& holds) const {
    const std::uint8_t* next = log ? log->sortedBegin(logged) : nullptr;
    const std::uint8_t* end = log ? log->sortedEnd(logged) : nullptr;
    // The recent changes below a tree entry come before it; one of its key replaces it.
    const auto passRecentBelow = [&](const Key* bound) {
      for (; next != end && (bound == nullptr || (*log)[*next].entry.first < *bound); ++next) {
        const Change& change = (*log)[*next];
        if (!change.erased && !holds(change.entry)) return false;
      }
      return true;
    };
    auto merged = [&](const Entry& entry) {
      if (!passRecentBelow(&entry.first)) return false;
      if (next != end && !(entry.first < (*log)[*next].entry.first)) {
        const Change& change = (*log)[*next++];
        return change.erased || holds(change.entry);
      }
      return holds(entry);
    };
    return allBelow(root.get(), merged) && passRecentBelow(nullptr);
  }

  void assign(const Key& key, Value value) { change(Change{Entry(key, std::move(value)), false}); }

  void erase(const Key& key) {
    if (find(key) != nullptr) change(Change{Entry(key, Value()), true});
  }

  /// Removes every entry whose key `drops` holds for, in one pass that builds the tree anew:
  /// cheaper than a removal per entry once a good part of the map goes.
  template <class Drops>
  void eraseWhere(Drops&& drops) {
    std::vector<Entry> kept;
    forEach([&](const Entry& entry) {
      if (!drops(entry.first)) kept.push_back(entry);
    });
    log = nullptr;
    logged = 0;
    root = balanced(kept, 0, kept.size());
  }

 private:
  /// A counted owner of a node or a block, whose type frees itself through `release`.
  template <class Owned>
  class Shared {
   public:
    Shared() = default;
    Shared(std::nullptr_t) {}
    explicit Shared(const Owned* owned) : owned(owned) { retain(); }
    Shared(const Shared& other) : owned(other.owned) { retain(); }
    Shared(Shared&& other) noexcept : owned(std::exchange(other.owned, nullptr)) {}
    Shared& operator=(Shared other) noexcept {
      std::swap(owned, other.owned);
      return *this;
    }
    ~Shared() { release(); }

    const Owned* get() const { return owned; }
    const Owned* operator->() const { return owned; }
    const Owned& operator*() const { return *owned; }
    explicit operator bool() const { return owned != nullptr; }
    bool operator==(std::nullptr_t) const { return owned == nullptr; }
    bool operator==(const Shared& other) const { return owned == other.owned; }

   private:
    void retain() const {
      if (owned != nullptr) ++owned->owners;
    }
    void release() {
      const Owned* last = std::exchange(owned, nullptr);
      if (last == nullptr || --last->owners != 0) return;
      Owned::destroy(last);
    }

    const Owned* owned = nullptr;
  };

  struct Node;
  using Link = Shared<Node>;

  struct Node {
    Entry entry;
    Link left;
    Link right;
    int height;
    mutable int owners = 0;

    static void destroy(const Node* node) { delete node; }
    // A handler's end releases the nodes of every kept version by the thousand, which the heap
    // answers by merging each with its neighbours, cold by then; a free list just takes them.
    static void* operator new(std::size_t) {
      return freelist::Pool<sizeof(Node), alignof(Node)>::take();
    }
    static void operator delete(void* node) {
      freelist::Pool<sizeof(Node), alignof(Node)>::give(node);
    }
  };

  /// A recent assignment, or a removal.
  struct Change {
    Entry entry;
    bool erased;
  };

  /// How many recent changes one log holds.
  static constexpr std::size_t kLogged = 16;

  /// The recent changes of the maps that made them one after the other from the same start, in
  /// the order made: a map reads the first `logged` of them, so that a copy kept between two
  /// changes shares the block with the map that goes on, and a change costs a copy of the block
  /// only where another map already went on from there. For each length read, the block keeps
  /// the latest change of each key in key order.
  class Log {
   public:
    mutable int owners = 0;
    /// The changes made so far; those below never change.
    std::size_t written = 0;

    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log() { truncate(0); }

    const Change& operator[](std::uint8_t at) const { return changes()[at]; }
    /// The latest change of each key among the first `count`, by ascending key, as indices.
    const std::uint8_t* sortedBegin(std::size_t count) const {
      return order + count * (count - 1) / 2;
    }
    const std::uint8_t* sortedEnd(std::size_t count) const {
      return sortedBegin(count) + distinct[count - 1];
    }
    std::size_t distinctIn(std::size_t count) const { return distinct[count - 1]; }
    const std::uint8_t* lowerBound(std::size_t count, const Key& key) const {
      return std::lower_bound(
          sortedBegin(count), sortedEnd(count), key,
          [this](std::uint8_t at, const Key& bound) { return changes()[at].entry.first < bound; });
    }

    /// Writes the next change; the caller reads all that is written.
    void append(Change change) {
      const std::size_t count = written;
      new (changes() + count) Change(std::move(change));
      std::uint8_t* out = order + (count + 1) * count / 2;
      if (count == 0) {
        *out = 0;
        distinct[0] = 1;
      } else {
        const std::uint8_t* at = lowerBound(count, changes()[count].entry.first);
        const std::uint8_t* last = sortedEnd(count);
        const bool replaces =
            at != last && !(changes()[count].entry.first < changes()[*at].entry.first);
        out = std::copy(sortedBegin(count), at, out);
        *out++ = static_cast<std::uint8_t>(count);
        std::copy(replaces ? at + 1 : at, last, out);
        distinct[count] = static_cast<std::uint8_t>(distinctIn(count) + (replaces ? 0 : 1));
      }
      written = count + 1;
    }
    /// Drops the changes after the first `count`, which no map reads any more.
    void truncate(std::size_t count) {
      for (; written > count; --written) changes()[written - 1].~Change();
    }

    /// The latest change of each key among the first `count` of `old`, in a block of its own.
    static Log* compacted(const Log& old, std::size_t count) {
      Log* made = new Log;
      for (const std::uint8_t* at = old.sortedBegin(count); at != old.sortedEnd(count); ++at)
        made->append(old[*at]);
      return made;
    }
    static void destroy(const Log* log) { delete log; }

   private:
    Change* changes() const {
      return std::launder(reinterpret_cast<Change*>(const_cast<std::byte*>(storage)));
    }

    std::uint8_t distinct[kLogged] = {};
    std::uint8_t order[kLogged * (kLogged + 1) / 2] = {};
    alignas(Change) std::byte storage[kLogged * sizeof(Change)];
  };
  static_assert(kLogged <= 255);

  const Change* recentChangeOf(const Key& key) const {
    if (!log) return nullptr;
    const std::uint8_t* at = log->lowerBound(logged, key);
    if (at == log->sortedEnd(logged) || key < (*log)[*at].entry.first) return nullptr;
    return &(*log)[*at];
  }

  /// The recent entry with the greatest key not above `key`, passing removals.
  const Entry* recentFloor(const Key& key) const {
    if (!log) return nullptr;
    const std::uint8_t* first = log->sortedBegin(logged);
    const std::uint8_t* at = log->lowerBound(logged, key);
    if (at != log->sortedEnd(logged) && !((key < (*log)[*at].entry.first))) ++at;
    while (at != first) {
      const Change& change = (*log)[*--at];
      if (!change.erased) return &change.entry;
    }
    return nullptr;
  }

  void change(Change next) {
    if (log && log->written != logged) {
      // Changes beyond those read belong to versions already gone when no other map holds
      // the block; else another map went on from here and keeps them.
      if (log->owners == 1)
        mutableLog().truncate(logged);
      else
        startLog(Log::compacted(*log, logged));
    }
    if (log && logged == kLogged) {
      // Mostly rewrites of a few keys are kept beside the tree, each key once; many keys go in.
      if (2 * log->distinctIn(logged) < kLogged)
        startLog(Log::compacted(*log, logged));
      else
        logIntoTree();
    }
    if (!log) startLog(new Log);
    mutableLog().append(std::move(next));
    ++logged;
  }

  void startLog(Log* made) {
    log = Shared<Log>(made);
    logged = made->written;
  }

  /// The first change copies a path; the later ones mostly rewrite the copied nodes in place.
  void logIntoTree() {
    for (const std::uint8_t* at = log->sortedBegin(logged); at != log->sortedEnd(logged); ++at) {
      const Change& old = (*log)[*at];
      if (!old.erased)
        insertOwned(root, old.entry.first, old.entry.second);
      else if (treeFind(root.get(), old.entry.first) != nullptr)
        removeOwned(root, old.entry.first);
    }
    log = nullptr;
    logged = 0;
  }

  /// Only while no other map holds the log; appending is safe for the maps reading fewer.
  Log& mutableLog() { return const_cast<Log&>(*log.get()); }

  static const Value* treeFind(const Node* node, const Key& key) {
    const Entry* entry = treeFloor(node, key);
    return entry != nullptr && !(entry->first < key) ? &entry->second : nullptr;
  }

  static const Entry* treeFloor(const Node* node, const Key& key) {
    const Entry* best = nullptr;
    while (node != nullptr) {
      if (key < node->entry.first) {
        node = node->left.get();
      } else {
        best = &node->entry;
        node = node->right.get();
      }
    }
    return best;
  }

  /// The entry with the greatest key below `key`; null when there is none.
  static const Entry* treeBelow(const Node* node, const Key& key) {
    const Entry* best = nullptr;
    while (node != nullptr) {
      if (node->entry.first < key) {
        best = &node->entry;
        node = node->right.get();
      } else {
        node = node->left.get();
      }
    }
    return best;
  }

  // The tree is balanced, so the recursion is as deep as the tree is high.
  template <class Holds>
  static bool allBelow(const Node* node, Holds& holds) {
    for (; node != nullptr; node = node->right.get()) {
      if (!allBelow(node->left.get(), holds) || !holds(node->entry)) return false;
    }
    return true;
  }

  static int height(const Link& node) { return node ? node->height : 0; }

  static Link make(Entry entry, Link left, Link right) {
    const int h = 1 + std::max(height(left), height(right));
    return Link(new Node{std::move(entry), std::move(left), std::move(right), h});
  }

  /// The entries from `begin` to `end`, in key order, as a tree whose sides differ by at most
  /// one entry.
  static Link balanced(std::vector<Entry>& entries, std::size_t begin, std::size_t end) {
    if (begin == end) return nullptr;
    const std::size_t middle = begin + (end - begin) / 2;
    Link left = balanced(entries, begin, middle);
    Link right = balanced(entries, middle + 1, end);
    return make(std::move(entries[middle]), std::move(left), std::move(right));
  }

  /// Joins two subtrees whose heights differ by at most two under a new node, rotating once or
  /// twice where they differ by two.
  static Link balance(Entry entry, Link left, Link right) {
    if (height(left) > height(right) + 1) {
      if (height(left->left) >= height(left->right))
        return make(left->entry, left->left, make(std::move(entry), left->right, std::move(right)));
      const Link& pivot = left->right;
      return make(pivot->entry, make(left->entry, left->left, pivot->left),
                  make(std::move(entry), pivot->right, std::move(right)));
    }
    if (height(right) > height(left) + 1) {
      if (height(right->right) >= height(right->left))
        return make(right->entry, make(std::move(entry), std::move(left), right->left),
                    right->right);
      const Link& pivot = right->left;
      return make(pivot->entry, make(std::move(entry), std::move(left), pivot->left),
                  make(right->entry, pivot->right, right->right));
    }
    return make(std::move(entry), std::move(left), std::move(right));
  }

  static Link insert(const Link& node, const Key& key, Value value) {
    if (node == nullptr) return make(Entry(key, std::move(value)), nullptr, nullptr);
    if (key < node->entry.first)
      return balance(node->entry, insert(node->left, key, std::move(value)), node->right);
    if (node->entry.first < key)
      return balance(node->entry, node->left, insert(node->right, key, std::move(value)));
    return make(Entry(key, std::move(value)), node->left, node->right);
  }

  /// A node that no other map or node holds, reached from one that none does, may be rewritten.
  static Node& owned(const Link& node) { return const_cast<Node&>(*node.get()); }

  /// The same as `node = insert(node, key, value)`, rewriting the nodes that only `node` holds.
  static void insertOwned(Link& node, const Key& key, const Value& value) {
    if (node == nullptr || node->owners != 1) {
      node = insert(node, key, value);
      return;
    }
    Node& mine = owned(node);
    if (key < mine.entry.first) {
      insertOwned(mine.left, key, value);
    } else if (mine.entry.first < key) {
      insertOwned(mine.right, key, value);
    } else {
      mine.entry.second = value;
      return;
    }
    rebalanceOwned(node);
  }

  /// The same as `node = remove(node, key)`; the key is present.
  static void removeOwned(Link& node, const Key& key) {
    if (node->owners != 1) {
      node = remove(node, key);
      return;
    }
    Node& mine = owned(node);
    if (key < mine.entry.first) {
      removeOwned(mine.left, key);
    } else if (mine.entry.first < key) {
      removeOwned(mine.right, key);
    } else if (mine.left == nullptr || mine.right == nullptr) {
      node = Link(mine.left != nullptr ? mine.left : mine.right);
      return;
    } else {
      Entry least;
      mine.right = removeLeast(mine.right, least);
      mine.entry = std::move(least);
    }
    rebalanceOwned(node);
  }

  /// After one insertion or removal below an owned node: its sides differ by at most two. The
  /// nodes a rotation moves are relinked in place when they are owned too, else copied.
  static void rebalanceOwned(Link& node) {
    Node& mine = owned(node);
    const int left = height(mine.left);
    const int right = height(mine.right);
    if (left > right + 1) {
      const bool single = height(mine.left->left) >= height(mine.left->right);
      if (mine.left->owners != 1 || (!single && mine.left->right->owners != 1)) {
        node = balance(mine.entry, mine.left, mine.right);
        return;
      }
      if (!single) rotateLeftOwned(mine.left);
      rotateRightOwned(node);
    } else if (right > left + 1) {
      const bool single = height(mine.right->right) >= height(mine.right->left);
      if (mine.right->owners != 1 || (!single && mine.right->left->owners != 1)) {
        node = balance(mine.entry, mine.left, mine.right);
        return;
      }
      if (!single) rotateRightOwned(mine.right);
      rotateLeftOwned(node);
    } else {
      mine.height = 1 + std::max(left, right);
    }
  }

  static void fixHeight(Node& node) {
    node.height = 1 + std::max(height(node.left), height(node.right));
  }

  /// The node and its left child are owned; the child takes its place.
  static void rotateRightOwned(Link& node) {
    Link pivot = std::move(owned(node).left);
    owned(node).left = std::move(owned(pivot).right);
    fixHeight(owned(node));
    owned(pivot).right = std::move(node);
    fixHeight(owned(pivot));
    node = std::move(pivot);
  }

  /// The node and its right child are owned; the child takes its place.
  static void rotateLeftOwned(Link& node) {
    Link pivot = std::move(owned(node).right);
    owned(node).right = std::move(owned(pivot).left);
    fixHeight(owned(node));
    owned(pivot).left = std::move(node);
    fixHeight(owned(pivot));
    node = std::move(pivot);
  }

  static Link removeLeast(const Link& node, Entry& least) {
    if (node->left == nullptr) {
      least = node->entry;
      return node->right;
    }
    return balance(node->entry, removeLeast(node->left, least), node->right);
  }

  /// The key is present.
  static Link remove(const Link& node, const Key& key) {
    if (key < node->entry.first) return balance(node->entry, remove(node->left, key), node->right);
    if (node->entry.first < key) return balance(node->entry, node->left, remove(node->right, key));
    if (node->left == nullptr) return node->right;
    if (node->right == nullptr) return node->left;
    Entry least;
    Link right = removeLeast(node->right, least);
    return balance(std::move(least), node->left, std::move(right));
  }

  Link root;
  Shared<Log> log;
  /// The changes of `log` that this map reads.
  std::size_t logged = 0;
};
