// In-memory JSON tree for the sequence diagram and its fixed-layout writer.
#include "interpreter/json.h"

#include <cstdio>

#include "interpreter/JsonEscape.h"
#include "objectmodel/TextStream.h"

namespace {

// Builds, copies and prints the nodes of a JSON tree. Assigning to a node or indexing it sets its
// kind, and printing switches on that kind to choose the leaf, the elements or the members. Text
// leaves by two routes, str() for a string and operator<< for a stream; both recurse through the
// children and end in a leaf's virtual str() or put(). Node assignment and append allow for a
// source that lies inside the target, so they take its content out before they replace anything.
const char* const kSeparator = ",\n";
const char* const kFileLocationMember = "filelocation";

}  // namespace

std::string JsonValueString::str() const {
  std::string text;
  appendJsonString(text, value);
  return text;
}
std::ostream& JsonValueString::put(std::ostream& os) const {
  return writeJsonString(os, value);
}
std::unique_ptr<JsonValueImpl> JsonValueString::clone() const {
  return std::make_unique<JsonValueString>(value);
}

std::string JsonValueInt::str() const {
  // The longest 64-bit value, -9223372036854775808, needs 20 characters and a terminator, so 32
  // bytes do not truncate it.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld", value);
  return buffer;
}
std::ostream& JsonValueInt::put(std::ostream& os) const {
  return os << value;
}
std::unique_ptr<JsonValueImpl> JsonValueInt::clone() const {
  return std::make_unique<JsonValueInt>(value);
}

std::string JsonValueNull::str() const {
  return "null";
}
std::ostream& JsonValueNull::put(std::ostream& os) const {
  return os << "null";
}
std::unique_ptr<JsonValueImpl> JsonValueNull::clone() const {
  return std::make_unique<JsonValueNull>();
}

std::string JsonValueDouble::str() const {
  om::TextStream os;
  put(os);
  return os.text();
}
std::ostream& JsonValueDouble::put(std::ostream& os) const {
  return os << value;
}
std::unique_ptr<JsonValueImpl> JsonValueDouble::clone() const {
  return std::make_unique<JsonValueDouble>(value);
}

std::string JsonValueBool::str() const {
  return value ? "true" : "false";
}
std::ostream& JsonValueBool::put(std::ostream& os) const {
  // Streaming the bool itself would print 1 or 0 unless the stream had boolalpha set.
  return os << str();
}
std::unique_ptr<JsonValueImpl> JsonValueBool::clone() const {
  return std::make_unique<JsonValueBool>(value);
}

JsonVariant::JsonVariant(const std::string& s) : impl(std::make_unique<JsonValueString>(s)) {}
JsonVariant::JsonVariant(std::string&& s) : impl(std::make_unique<JsonValueString>(std::move(s))) {}
JsonVariant::JsonVariant(const char* s) : impl(std::make_unique<JsonValueString>(s)) {}
JsonVariant::JsonVariant(const JsonVariant& other)
    : impl(other.impl ? other.impl->clone() : nullptr) {}

// An empty impl stands for null, so callers get a valid reference either way. The static leaf has
// no data, so one instance serves every variant.
const JsonValueImpl& JsonVariant::leaf() const {
  static const JsonValueNull null;
  if (impl) {
    return *impl;
  }
  return null;
}

JsonVariant& JsonVariant::operator=(const JsonVariant& other) {
  // The clone is complete before the old leaf is freed, so this test merely saves a needless copy.
  if (this != &other) {
    impl = other.impl ? other.impl->clone() : nullptr;
  }
  return *this;
}
JsonVariant& JsonVariant::operator=(const std::string& s) {
  // The new leaf is built before the old one is freed, so s may be the text of the current leaf.
  impl = std::make_unique<JsonValueString>(s);
  return *this;
}
JsonVariant& JsonVariant::operator=(std::string&& s) {
  impl = std::make_unique<JsonValueString>(std::move(s));
  return *this;
}
// Without this overload a string literal would pick the bool one, because pointer to bool is a
// standard conversion and beats the conversion to std::string. s must not be null.
JsonVariant& JsonVariant::operator=(const char* s) {
  impl = std::make_unique<JsonValueString>(s);
  return *this;
}
JsonVariant& JsonVariant::operator=(const int& i) {
  impl = std::make_unique<JsonValueInt>(i);
  return *this;
}
JsonVariant& JsonVariant::operator=(const long& i) {
  impl = std::make_unique<JsonValueInt>(i);
  return *this;
}
JsonVariant& JsonVariant::operator=(const double& d) {
  impl = std::make_unique<JsonValueDouble>(d);
  return *this;
}
JsonVariant& JsonVariant::operator=(const bool& b) {
  impl = std::make_unique<JsonValueBool>(b);
  return *this;
}

JsonValue::JsonValue() : jvt(JVT_Variant) {}
JsonValue::JsonValue(const JsonValueType& type) : jvt(type) {}
JsonValue::JsonValue(const char* s) : jvt(JVT_Variant), var(s) {}
JsonValue::JsonValue(const std::string& s) : jvt(JVT_Variant), var(s) {}
JsonValue::JsonValue(std::string&& s) : jvt(JVT_Variant), var(std::move(s)) {}

JsonValue::JsonValue(JsonValue&& other) noexcept
    : jvt(other.jvt),
      var(std::move(other.var)),
      arr(std::move(other.arr)),
      obj(std::move(other.obj)) {
  // The standard leaves a moved-from map in an unspecified state; clearing makes the source
  // reliably empty, so a moved-from object prints as {}.
  other.arr.clear();
  other.obj.clear();
}

void JsonValue::takeFrom(JsonValue&& other, bool withLeaf) {
  // Taken out first: other may be an element or member of this node.
  JsonValueType kind = other.jvt;
  // Move assignment passes false, so its source keeps its leaf; copy assignment passes true, as
  // its source is a temporary.
  JsonVariant leaf = withLeaf ? std::move(other.var) : JsonVariant(other.var);
  Array elements = std::move(other.arr);
  Members members = std::move(other.obj);
  other.arr.clear();
  other.obj.clear();
  // From here on other must not be touched: replacing arr or obj destroys the old children, and
  // other may be one of them.
  jvt = kind;
  var = std::move(leaf);
  arr = std::move(elements);
  obj = std::move(members);
}

// The source may live inside this node (x = x["a"]), so it is copied before anything is replaced;
// the copy is this call's own, so its leaf is taken rather than copied again.
JsonValue& JsonValue::operator=(const JsonValue& other) {
  if (this != &other) {
    takeFrom(JsonValue(other), true);
  }
  return *this;
}

JsonValue& JsonValue::operator=(JsonValue&& other) {
  if (this != &other) {
    takeFrom(std::move(other), false);
  }
  return *this;
}

template <typename T>
JsonValue& JsonValue::assignScalar(const T& v) {
  jvt = JVT_Variant;
  var = v;
  return *this;
}

JsonValue& JsonValue::operator=(const std::string& s) {
  return assignScalar(s);
}
JsonValue& JsonValue::operator=(std::string&& s) {
  jvt = JVT_Variant;
  var = std::move(s);
  return *this;
}
JsonValue& JsonValue::operator=(const char* s) {
  return assignScalar(s);
}
JsonValue& JsonValue::operator=(const int& i) {
  return assignScalar(i);
}
JsonValue& JsonValue::operator=(const long& i) {
  return assignScalar(i);
}
JsonValue& JsonValue::operator=(const double& d) {
  return assignScalar(d);
}
JsonValue& JsonValue::operator=(const bool& b) {
  return assignScalar(b);
}

// Drops the members but keeps existing elements, so the index operator can call this on each
// access. Indexing an object by number therefore discards its members and invalidates references
// to them.
void JsonValue::makeArray() {
  jvt = JVT_Array;
  obj.clear();
}

void JsonValue::makeObject() {
  jvt = JVT_Object;
  arr.clear();
}

JsonValue& JsonValue::operator[](const std::size_t& i) {
  makeArray();
  if (arr.size() < i + 1) {
    // Index 2 on an empty array creates elements 0, 1 and 2, all null. Growing may move the
    // elements, so references obtained earlier can dangle.
    arr.resize(i + 1);
  }
  return arr[i];
}

JsonValue& JsonValue::operator[](const std::string& name) {
  makeObject();
  // The map is ordered by insertion number first, so a name cannot be looked up by key and the
  // search is linear in the number of members.
  for (auto& [key, member] : obj) {
    if (key.second == name) {
      return member;
    }
  }
  // Members are never removed singly, so the size is the next free number. Adding "b" and then "a"
  // gives the keys (0, "b") and (1, "a"), which iterate in that order.
  auto number = static_cast<unsigned>(obj.size());
  return obj.emplace(std::make_pair(number, name), JsonValue()).first->second;
}

// Copied before the array grows: value may be one of this node's own elements.
void JsonValue::append(const JsonValue& value) {
  // The temporary selects the rvalue overload; passing value itself would call this function again
  // without end.
  append(JsonValue(value));
}

// Taken out before the array grows, for the same reason.
void JsonValue::append(JsonValue&& value) {
  JsonValue taken(std::move(value));
  // Must follow the move above, since value may also be a member of this node, and switching the
  // kind destroys the members.
  makeArray();
  arr.push_back(std::move(taken));
}

std::string JsonValue::var_str() const {
  return var.str();
}

std::string JsonValue::arr_str() const {
  std::string text = "[";
  bool first = true;
  for (const auto& element : arr) {
    if (!first) {
      text += kSeparator;
    }
    first = false;
    text += element.str();
  }
  return text + "]";
}

std::string JsonValue::obj_str() const {
  std::string text = "{";
  bool first = true;
  for (const auto& [key, member] : obj) {
    if (!first) {
      text += kSeparator;
    }
    first = false;
    // Only the name is written; the number in the key serves the order alone.
    appendJsonString(text, key.second);
    text += ':';
    text += member.str();
  }
  return text + "}";
}

std::string JsonValue::str() const {
  switch (jvt) {
    case JVT_Variant:
      return var_str();
    case JVT_Array:
      return arr_str();
    case JVT_Object:
      return obj_str();
  }
  return "";
}

std::ostream& JsonValue::arr_put(std::ostream& os) const {
  os << '[';
  bool first = true;
  for (const auto& element : arr) {
    if (!first) {
      os << kSeparator;
    }
    first = false;
    os << element;
  }
  return os << ']';
}

// A "filelocation" member is written as a bare location line, without its name or a separator
// before it.
std::ostream& JsonValue::obj_put(std::ostream& os) const {
  os << '{';
  bool first = true;
  for (const auto& [key, member] : obj) {
    if (key.second == kFileLocationMember) {
      // For a string leaf this is the quoted, escaped text. Cutting the first and last character
      // removes the quotes but leaves the escapes: "a.cpp:3" becomes a.cpp:3 and is written as a
      // line of its own with a colon after it.
      std::string text = member.str();
      // The length test keeps size() - 2 from wrapping around; a text of one character, such as
      // the int leaf 5, gives an empty location.
      std::string inner = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string();
      os << '\n' << inner << ":\n";
      first = false;
      continue;
    }
    if (!first) {
      os << kSeparator;
    }
    first = false;
    writeJsonString(os, key.second) << ':' << member;
  }
  return os << '}';
}

std::ostream& operator<<(std::ostream& os, const JsonValueImpl& leaf) {
  return leaf.put(os);
}
std::ostream& operator<<(std::ostream& os, const JsonVariant& var) {
  return var.leaf().put(os);
}

// Works from the kind rather than through the virtual str(), so overriding str() in a derived
// class does not change what is streamed.
std::ostream& operator<<(std::ostream& os, const JsonValue& value) {
  switch (value.type()) {
    case JVT_Variant:
      return os << value.variant();
    case JVT_Array:
      return value.arr_put(os);
    case JVT_Object:
      return value.obj_put(os);
  }
  return os;
}
