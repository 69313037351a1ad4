// The bytes by which two interpreter states are told apart when a search merges the states
// that have the same future: raw identities and sizes, so that equal bytes mean equal parts.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "interpreter/StateVariableValue.h"

struct FrameNode;

class StateKey {
 public:
  void add(std::uint64_t word) { bytes.append(reinterpret_cast<const char*>(&word), sizeof word); }
  void add(const void* identity) {
    add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(identity)));
  }
  /// One byte: flags need no more.
  void addFlag(bool flag) { bytes += flag ? '\1' : '\0'; }
  /// Length first, so that neighbouring texts cannot run into each other.
  void add(const std::string& text) {
    add(static_cast<std::uint64_t>(text.size()));
    bytes += text;
  }
  /// A null value and the kind of value are part of it.
  void add(const StateVariableValue* value) {
    if (value == nullptr) return add(std::uint64_t{0});
    add(static_cast<const void*>(typeid(*value).name()));
    add(value->word());
  }

  std::string bytes;
  /// The frames of recorded steps' snapshots written so far, numbered from one in the order
  /// they were first written: by content, so that the numbers follow from the bytes before
  /// them, and by node, so that a frame that many snapshots share is looked at once.
  std::unordered_map<std::string, std::uint64_t> frameNumbers;
  std::unordered_map<const FrameNode*, std::uint64_t> frameNodeNumbers;
};
