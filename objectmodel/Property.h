// Property values of the object model: the abstract value interface that the metamodel
// implements, and the owning, deep-copying handle that objects and definitions hold.
#pragma once

#include <string>

namespace om {

class PropertyDefinition;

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

  bool operator==(const PropertyValueImpl& other) const { return equals(other); }
  bool operator!=(const PropertyValueImpl& other) const { return !equals(other); }
  bool operator<(const PropertyValueImpl& other) const { return less(other); }
};

/// Owns at most one implementation; copies are deep. An empty handle is allowed.
class PropertyValueBase {
 public:
  /// Takes ownership of `impl` (null gives an empty handle).
  explicit PropertyValueBase(PropertyValueImpl* impl);
  explicit PropertyValueBase(const PropertyValueImpl& impl);
  PropertyValueBase(const PropertyValueBase& other);
  PropertyValueBase& operator=(const PropertyValueBase& other);
  ~PropertyValueBase();

  bool operator==(const PropertyValueBase& other) const;
  bool operator!=(const PropertyValueBase& other) const { return !(*this == other); }
  bool operator<(const PropertyValueBase& other) const;

  bool validate(const PropertyDefinition& def, std::string& errorMessage) const;
  bool hasImpl() const { return m_Impl != nullptr; }
  const PropertyValueImpl& getImpl() const;
  PropertyValueImpl& getImpl();

 private:
  PropertyValueImpl* m_Impl;
};

}  // namespace om
