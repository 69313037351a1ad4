// In-memory JSON tree for the sequence diagram: scalar leaves, arrays and objects whose members
// keep their order of first insertion, written with a fixed layout as strict JSON.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

/// A scalar leaf of the tree.
class JsonValueImpl {
 public:
  virtual ~JsonValueImpl() = default;
  virtual std::string str() const = 0;
  virtual std::ostream& put(std::ostream& os) const = 0;
  virtual std::unique_ptr<JsonValueImpl> clone() const = 0;
};

/// Written as a JSON string (JsonEscape.h): the diagram's texts come from model files, traces and
/// the command line, and must neither break the output nor forge elements of it.
class JsonValueString : public JsonValueImpl {
 public:
  explicit JsonValueString(std::string v) : value(std::move(v)) {}
  std::string str() const override;
  std::ostream& put(std::ostream& os) const override;
  std::unique_ptr<JsonValueImpl> clone() const override;
  std::string value;
};

class JsonValueInt : public JsonValueImpl {
 public:
  explicit JsonValueInt(long v) : value(v) {}
  std::string str() const override;
  std::ostream& put(std::ostream& os) const override;
  std::unique_ptr<JsonValueImpl> clone() const override;
  long value;
};

class JsonValueNull : public JsonValueImpl {
 public:
  std::string str() const override;
  std::ostream& put(std::ostream& os) const override;
  std::unique_ptr<JsonValueImpl> clone() const override;
};

/// Kept for completeness of the value kinds; the diagram never holds one.
class JsonValueDouble : public JsonValueImpl {
 public:
  explicit JsonValueDouble(double v) : value(v) {}
  std::string str() const override;
  std::ostream& put(std::ostream& os) const override;
  std::unique_ptr<JsonValueImpl> clone() const override;
  double value;
};

/// Kept for completeness of the value kinds; the diagram never holds one.
class JsonValueBool : public JsonValueImpl {
 public:
  explicit JsonValueBool(bool v) : value(v) {}
  std::string str() const override;
  std::ostream& put(std::ostream& os) const override;
  std::unique_ptr<JsonValueImpl> clone() const override;
  bool value;
};

/// Sole owner of exactly one leaf. The null leaf is held as no pointer at all: most nodes of a
/// diagram are containers, whose leaf is never read, and allocating one for each would cost more
/// than the rest of the node.
class JsonVariant {
 public:
  JsonVariant() noexcept = default;
  JsonVariant(const std::string& s);
  JsonVariant(std::string&& s);
  JsonVariant(const char* s);
  JsonVariant(const JsonVariant& other);
  JsonVariant(JsonVariant&& other) noexcept = default;
  JsonVariant& operator=(const JsonVariant& other);
  /// The source is left holding the null leaf.
  JsonVariant& operator=(JsonVariant&& other) noexcept = default;
  JsonVariant& operator=(const std::string& s);
  JsonVariant& operator=(std::string&& s);
  JsonVariant& operator=(const char* s);
  JsonVariant& operator=(const int& i);
  JsonVariant& operator=(const long& i);
  JsonVariant& operator=(const double& d);
  JsonVariant& operator=(const bool& b);

  const JsonValueImpl& leaf() const;
  std::string str() const { return leaf().str(); }

 private:
  std::unique_ptr<JsonValueImpl> impl;
};

enum JsonValueType { JVT_Variant = 0, JVT_Array = 1, JVT_Object = 2 };

/// A node of the tree. Only the part of the current kind is read or written; the others may hold
/// stale content, which the kind switches of the index operators clear.
class JsonValue {
 public:
  using Array = std::vector<JsonValue>;
  using Members = std::map<std::pair<unsigned, std::string>, JsonValue>;

  JsonValue();
  JsonValue(const JsonValueType& type);
  JsonValue(const char* s);
  JsonValue(const std::string& s);
  JsonValue(std::string&& s);
  JsonValue(const JsonValue& other) = default;
  /// Takes everything, the leaf included; the source keeps its kind, with a null leaf and no
  /// elements or members. Growing an array moves its elements instead of copying them.
  JsonValue(JsonValue&& other) noexcept;
  virtual ~JsonValue() = default;

  JsonValue& operator=(const JsonValue& other);
  /// Takes the elements and members; the source keeps its own leaf, the target gets a copy.
  JsonValue& operator=(JsonValue&& other);
  JsonValue& operator=(const std::string& s);
  JsonValue& operator=(std::string&& s);
  JsonValue& operator=(const char* s);
  JsonValue& operator=(const int& i);
  JsonValue& operator=(const long& i);
  JsonValue& operator=(const double& d);
  JsonValue& operator=(const bool& b);

  virtual std::string str() const;
  /// Makes the node an array and grows it with null elements until index i exists.
  virtual JsonValue& operator[](const std::size_t& i);
  /// Makes the node an object; a missing member is added last as null.
  virtual JsonValue& operator[](const std::string& name);
  virtual void append(const JsonValue& value);
  /// As the copying append, but takes `value` over instead of copying it.
  void append(JsonValue&& value);
  /// Room for `n` array elements, so that appending them never regrows the array.
  void reserve(std::size_t n) { arr.reserve(n); }

  JsonValue& operator[](const char* name) { return (*this)[std::string(name)]; }
  JsonValue& operator[](int i) { return (*this)[static_cast<std::size_t>(i)]; }

  Array::iterator begin() { return arr.begin(); }
  Array::iterator end() { return arr.end(); }
  Array::const_iterator begin() const { return arr.begin(); }
  Array::const_iterator end() const { return arr.end(); }
  Array::reverse_iterator rbegin() { return arr.rbegin(); }
  Array::reverse_iterator rend() { return arr.rend(); }

  std::string var_str() const;
  std::string arr_str() const;
  std::string obj_str() const;
  std::ostream& arr_put(std::ostream& os) const;
  std::ostream& obj_put(std::ostream& os) const;

  JsonValueType type() const { return jvt; }
  const JsonVariant& variant() const { return var; }
  std::size_t size() const {
    return jvt == JVT_Array ? arr.size() : jvt == JVT_Object ? obj.size() : 0;
  }

 private:
  void makeArray();
  void makeObject();
  /// Takes kind, containers and (when `withLeaf`) the leaf of `other`, which may live inside
  /// this node.
  void takeFrom(JsonValue&& other, bool withLeaf);
  template <typename T>
  JsonValue& assignScalar(const T& v);

  JsonValueType jvt;
  JsonVariant var;
  Array arr;
  Members obj;
};

std::ostream& operator<<(std::ostream& os, const JsonValueImpl& leaf);
std::ostream& operator<<(std::ostream& os, const JsonVariant& var);
std::ostream& operator<<(std::ostream& os, const JsonValue& value);
