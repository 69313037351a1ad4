// Property values of the object model: the abstract value interface that the metamodel
// implements, and the handle that objects and definitions hold.
#pragma once

#include <cstddef>
#include <string>

namespace om {

class PropertyDefinition;
class PropertyValueBase;

/// One property value; the object model knows no concrete property type.
class PropertyValueImpl {
 public:
  virtual ~PropertyValueImpl() = default;
  virtual PropertyValueImpl* clone() const = 0;
  virtual void assign(const PropertyValueImpl& other) = 0;
  virtual bool equals(const PropertyValueImpl& other) const = 0;
  virtual bool less(const PropertyValueImpl& other) const = 0;
  /// On false, `errorMessage` is replaced by the reason.
  virtual bool validate(const PropertyDefinition& def, std::string& errorMessage) const = 0;
  /// Whether handles may share this value. A value that hands out references into itself (a
  /// text) is not shared, so that such a reference follows every later write of its holder.
  virtual bool shareable() const { return false; }

  bool operator==(const PropertyValueImpl& other) const { return equals(other); }
  bool operator!=(const PropertyValueImpl& other) const { return !equals(other); }
  bool operator<(const PropertyValueImpl& other) const { return less(other); }

 protected:
  PropertyValueImpl() = default;
  // A copy is a new value: no handle holds it yet.
  PropertyValueImpl(const PropertyValueImpl&) {}
  PropertyValueImpl& operator=(const PropertyValueImpl&) { return *this; }

 private:
  friend class PropertyValueBase;
  std::size_t m_Handles = 0;
};

/// Holds at most one implementation; an empty handle is allowed. Copies of a shareable value
/// share it until one of them is written through the mutable `getImpl`: copying or assigning
/// such a handle (a definition's default, a value read by name) then never allocates. Other
/// values are copied deeply. Handles are not shared between threads.
class PropertyValueBase {
 public:
  /// Takes ownership of `impl` (null gives an empty handle); no other handle may hold it.
  explicit PropertyValueBase(PropertyValueImpl* impl);
  /// Holds a clone of `impl`.
  PropertyValueBase(const PropertyValueImpl& impl);
  PropertyValueBase(const PropertyValueBase& other);
  PropertyValueBase& operator=(const PropertyValueBase& other);
  ~PropertyValueBase();

  bool operator==(const PropertyValueBase& other) const;
  bool operator!=(const PropertyValueBase& other) const { return !(*this == other); }
  bool operator<(const PropertyValueBase& other) const;

  bool validate(const PropertyDefinition& def, std::string& errorMessage) const;
  bool hasImpl() const { return m_Impl != nullptr; }
  const PropertyValueImpl& getImpl() const;
  /// A value of this handle alone: a shared one is cloned first.
  PropertyValueImpl& getImpl();

 private:
  void release() noexcept;

  PropertyValueImpl* m_Impl;
};

}  // namespace om
