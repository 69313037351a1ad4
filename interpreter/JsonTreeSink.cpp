// Builds the diagram's tree value by value.
#include "interpreter/JsonTreeSink.h"

void JsonTreeSink::open(JsonValueType type) {
  JsonValue& value = next();
  value = JsonValue(type);
  opened.push_back(&value);
}

JsonValue& JsonTreeSink::next() {
  // With no container open, the value's place is the root itself, so a second top-level value
  // would replace the first one formed.
  if (opened.empty()) {
    return root;
  }
  JsonValue& container = *opened.back();
  if (container.type() == JVT_Array) {
    container.append(JsonValue());
    return *(container.end() - 1);
  }
  return container[pendingName];
}
