// A diagram sink that builds the diagram's tree.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/MemberName.h"
#include "interpreter/json.h"

class JsonTreeSink {
 public:
  void openObject() { open(JVT_Object); }
  void closeObject() { opened.pop_back(); }
  void openArray() { open(JVT_Array); }
  void closeArray() { opened.pop_back(); }
  void name(const MemberName& name) { pendingName = name.bare(); }
  void string(std::string_view value) { next() = std::string(value); }
  void repeatedString(std::string_view value) { string(value); }
  void integer(long value) { next() = value; }
  /// A tree is formed value by value: nothing to replay.
  template <typename Write>
  void replayed(const void*, Write&& write) {
    write();
  }

  struct Fragment {};
  template <typename Write>
  void replayedIn(std::optional<Fragment>&, Write&& write) {
    write();
  }
  template <typename Write>
  void replayedClosing(std::optional<Fragment>&, Write&& write) {
    write();
  }
  /// Kept as formed, to be formed again where it is replayed.
  template <typename Write>
  void formedApart(std::optional<Fragment>& kept, Write&&) {
    kept.emplace();
  }
  static std::string_view textOf(const Fragment&) { return {}; }

  /// The value formed, once every container is closed.
  JsonValue take() { return std::move(root); }

 private:
  void open(JsonValueType type);
  /// The place of the value formed next: the root, an array's new last element, or the object's
  /// member of the name given last.
  JsonValue& next();

  JsonValue root;
  /// The containers open, innermost last. Only the innermost one grows, so the places of the
  /// others stay put.
  std::vector<JsonValue*> opened;
  std::string pendingName;
};
