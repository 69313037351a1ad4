// An ordered map whose copies share every node that an update did not rewrite: a copy costs
// one pointer, and a lookup, an update or a removal a path of a balanced tree, whatever the size.
// Nodes count their owners themselves, so that a copy is one plain pointer: every recorded step
// holds one. The interpreter runs on one thread, so the count is not atomic.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <class Key, class Value>
class PersistentMap {
 public:
  using Entry = std::pair<Key, Value>;

  bool empty() const { return root == nullptr; }
  /// Whether both maps are the very same version, so that they are surely equal.
  bool sharesAllWith(const PersistentMap& other) const { return root == other.root; }
  /// The same for every version this one shares all with, as long as this one lives.
  const void* version() const { return root.get(); }

  /// Null when the key is absent.
  const Value* find(const Key& key) const {
    const Entry* entry = floor(key);
    return entry != nullptr && !(entry->first < key) ? &entry->second : nullptr;
  }

  /// The entry with the greatest key not above `key`; null when there is none.
  const Entry* floor(const Key& key) const {
    const Entry* best = nullptr;
    for (const Node* node = root.get(); node != nullptr;) {
      if (key < node->entry.first) {
        node = node->left.get();
      } else {
        best = &node->entry;
        node = node->right.get();
      }
    }
    return best;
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
    return allBelow(root.get(), holds);
  }

  void assign(const Key& key, Value value) { root = insert(root, key, std::move(value)); }

  void erase(const Key& key) {
    if (find(key) != nullptr) root = remove(root, key);
  }

  /// Removes every entry whose key `drops` holds for, in one pass that builds the tree anew:
  /// cheaper than a removal per entry once a good part of the map goes.
  template <class Drops>
  void eraseWhere(Drops&& drops) {
    std::vector<Entry> kept;
    forEach([&](const Entry& entry) {
      if (!drops(entry.first)) kept.push_back(entry);
    });
    root = balanced(kept, 0, kept.size());
  }

 private:
  struct Node;

  /// An owning pointer to a node.
  class Link {
   public:
    Link() = default;
    Link(std::nullptr_t) {}
    explicit Link(const Node* node) : node(node) { retain(); }
    Link(const Link& other) : node(other.node) { retain(); }
    Link(Link&& other) noexcept : node(std::exchange(other.node, nullptr)) {}
    Link& operator=(Link other) noexcept {
      std::swap(node, other.node);
      return *this;
    }
    ~Link() { release(); }

    const Node* get() const { return node; }
    const Node* operator->() const { return node; }
    explicit operator bool() const { return node != nullptr; }
    bool operator==(std::nullptr_t) const { return node == nullptr; }
    bool operator==(const Link& other) const { return node == other.node; }

   private:
    void retain() const {
      if (node != nullptr) ++node->owners;
    }
    void release() {
      const Node* last = std::exchange(node, nullptr);
      if (last == nullptr || --last->owners != 0) return;
      delete last;
    }

    const Node* node = nullptr;
  };

  struct Node {
    Entry entry;
    Link left;
    Link right;
    int height;
    mutable int owners = 0;
  };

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
};
