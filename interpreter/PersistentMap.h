// An ordered map whose copies share every node that an update did not rewrite: a copy costs
// two pointers, and a lookup, an update or a removal a path of a balanced tree, whatever the
// size. The newest few changes are kept beside the tree in one small sorted block, so that an
// update that a kept copy still shares costs a copy of that block instead of a path of nodes;
// the block goes into the tree when it is full. Nodes and blocks count their owners themselves,
// so that a copy is plain pointers: every recorded step holds one. The interpreter runs on one
// thread, so the counts are not atomic.
#pragma once

#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "objectmodel/SizedBlocks.h"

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
    return root == other.root && recent == other.recent;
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
    const Change* next = recent ? recent->begin() : nullptr;
    const Change* end = recent ? recent->end() : nullptr;
    // The recent changes below a tree entry come before it; one of its key replaces it.
    const auto passRecentBelow = [&](const Key* bound) {
      for (; next != end && (bound == nullptr || next->entry.first < *bound); ++next) {
        if (!next->erased && !holds(next->entry)) return false;
      }
      return true;
    };
    auto merged = [&](const Entry& entry) {
      if (!passRecentBelow(&entry.first)) return false;
      if (next != end && !(entry.first < next->entry.first)) {
        const Change& change = *next++;
        return change.erased || holds(change.entry);
      }
      return holds(entry);
    };
    return allBelow(root.get(), merged) && passRecentBelow(nullptr);
  }

  void assign(const Key& key, Value value) { change(Change{Entry(key, std::move(value)), false}); }

  void erase(const Key& key) {
    if (find(key) == nullptr) return;
    if (treeFind(root.get(), key) == nullptr) {
      recent = recent->without(key);
    } else {
      change(Change{Entry(key, Value()), true});
    }
  }

  /// Removes every entry whose key `drops` holds for, in one pass that builds the tree anew:
  /// cheaper than a removal per entry once a good part of the map goes.
  template <class Drops>
  void eraseWhere(Drops&& drops) {
    std::vector<Entry> kept;
    forEach([&](const Entry& entry) {
      if (!drops(entry.first)) kept.push_back(entry);
    });
    recent = nullptr;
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
  };

  /// A recent assignment, or a removal of a key that the tree holds.
  struct Change {
    Entry entry;
    bool erased;
  };

  /// The recent changes by ascending key, at most kMostRecent of them, in one block of just
  /// their size.
  class Recent {
   public:
    mutable int owners = 0;

    const Change* begin() const { return changes(); }
    const Change* end() const { return changes() + count; }
    std::size_t size() const { return count; }

    /// Null when the key has no recent change.
    const Change* find(const Key& key) const {
      const Change* at = lowerBound(key);
      return at != end() && !(key < at->entry.first) ? at : nullptr;
    }
    const Change* lowerBound(const Key& key) const {
      return std::lower_bound(begin(), end(), key, [](const Change& change, const Key& bound) {
        return change.entry.first < bound;
      });
    }

    /// These changes with `change` in its place, replacing one of the same key.
    static Shared<Recent> with(const Recent* old, Change change) {
      const Change* at = old != nullptr ? old->lowerBound(change.entry.first) : nullptr;
      const bool replaces =
          old != nullptr && at != old->end() && !(change.entry.first < at->entry.first);
      const std::size_t size = (old != nullptr ? old->count : 0) + (replaces ? 0 : 1);
      // A copy that rewrote a value in place of a shared block is most often the live state
      // after a declaration's first step: room for one more lets the next declaration go in
      // without another copy.
      Recent* made = allocate(replaces && size < kMostRecent ? size + 1 : size);
      if (old != nullptr) made->copyFrom(old->begin(), at);
      new (made->changes() + made->count++) Change(std::move(change));
      if (old != nullptr) made->copyFrom(replaces ? at + 1 : at, old->end());
      return Shared<Recent>(made);
    }

    /// Puts the change in place of one of the same key, or among the others where there is
    /// room; false, leaving `change` as it was, where there is none. Only for a block that no
    /// other map holds.
    bool put(Change& change) {
      Change* at = const_cast<Change*>(lowerBound(change.entry.first));
      Change* last = changes() + count;
      if (at != last && !(change.entry.first < at->entry.first)) {
        *at = std::move(change);
        return true;
      }
      if (count == capacity) return false;
      if (at == last) {
        new (last) Change(std::move(change));
      } else {
        new (last) Change(std::move(last[-1]));
        std::move_backward(at, last - 1, last);
        *at = std::move(change);
      }
      ++count;
      return true;
    }

    /// These changes but the one of the key; null when none is left.
    Shared<Recent> without(const Key& key) const {
      if (count == 1) return nullptr;
      const Change* at = find(key);
      Recent* made = allocate(count - 1);
      made->copyFrom(begin(), at);
      made->copyFrom(at + 1, end());
      return Shared<Recent>(made);
    }

    static void destroy(const Recent* recent) {
      for (const Change& change : *recent) change.~Change();
      const std::size_t bytes = bytesFor(recent->capacity);
      recent->~Recent();
      om::blocks::give(const_cast<Recent*>(recent), bytes);
    }

   private:
    explicit Recent(std::size_t capacity) : capacity(capacity) {}

    static constexpr std::size_t bytesFor(std::size_t capacity) {
      return sizeof(Recent) + capacity * sizeof(Change);
    }
    /// From the sized free lists rather than the heap: every kept version holds a block of its
    /// own, and a handler's end releases them by the thousand, which the heap answers by merging
    /// each with its neighbours, cold by then.
    static Recent* allocate(std::size_t capacity) {
      void* block = om::blocks::take(bytesFor(capacity));
      return new (block) Recent(capacity);
    }
    Change* changes() const { return reinterpret_cast<Change*>(const_cast<Recent*>(this) + 1); }
    void copyFrom(const Change* from, const Change* to) {
      for (; from != to; ++from) new (changes() + count++) Change(*from);
    }

    std::size_t capacity;
    std::size_t count = 0;
  };
  static_assert(sizeof(Recent) % alignof(Change) == 0);
  static_assert(alignof(Recent) <= om::blocks::kAlignment &&
                alignof(Change) <= om::blocks::kAlignment);

  /// Recent changes up to this many cost a copy of the block; one more takes them into the tree.
  static constexpr std::size_t kMostRecent = 8;

  const Change* recentChangeOf(const Key& key) const {
    return recent ? recent->find(key) : nullptr;
  }

  /// The recent entry with the greatest key not above `key`, passing removals.
  const Entry* recentFloor(const Key& key) const {
    if (!recent) return nullptr;
    const Change* at = recent->lowerBound(key);
    if (at != recent->end() && !(key < at->entry.first)) ++at;
    while (at != recent->begin()) {
      --at;
      if (!at->erased) return &at->entry;
    }
    return nullptr;
  }

  void change(Change next) {
    if (recent && recent->size() == kMostRecent && recent->find(next.entry.first) == nullptr) {
      // The first change copies a path; the later ones mostly rewrite the copied nodes in place.
      for (const Change& old : *recent.get()) {
        if (old.erased)
          removeOwned(root, old.entry.first);
        else
          insertOwned(root, old.entry.first, old.entry.second);
      }
      recent = nullptr;
    }
    // A block that no kept copy shares takes the change in place.
    if (recent && recent->owners == 1 && const_cast<Recent*>(recent.get())->put(next)) return;
    recent = Recent::with(recent.get(), std::move(next));
  }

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
  Shared<Recent> recent;
};
