// The process's table of interned texts: an open-addressed index over texts kept in order of
// their numbers.
#include "interpreter/InternedText.h"

#include <cstring>
#include <deque>

#include "interpreter/TextWords.h"

namespace {

using textwords::load32;
using textwords::load64;

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

std::uint64_t mixed(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  return hash ^ (hash >> 29);
}

}  // namespace

// A byte loop would cost more than the lookup it serves.
std::uint64_t textHash(std::string_view text) {
  const char* at = text.data();
  std::size_t left = text.size();
  std::uint64_t hash = kMultiplier ^ left;
  for (; left > 8; left -= 8, at += 8) hash = mixed(hash, load64(at));
  std::uint64_t last = 0;
  if (text.size() >= 8) {
    last = load64(text.data() + text.size() - 8);
  } else if (left >= 4) {
    last = load32(at) | load32(at + left - 4) << 32;
  } else if (left > 0) {
    const auto byte = [at](std::size_t i) {
      return std::uint64_t{static_cast<unsigned char>(at[i])};
    };
    last = byte(0) | byte(left / 2) << 8 | byte(left - 1) << 16;
  }
  return mixed(hash, last);
}

namespace {

class TextTable {
 public:
  TextId intern(std::string_view text) {
    const std::uint64_t hash = textHash(text);
    std::size_t slot = find(text, hash);
    if (m_slots[slot] != 0) return TextId{m_slots[slot] - 1};
    if (2 * (m_texts.size() + 1) > m_slots.size()) {
      grow();
      slot = find(text, hash);
    }
    // Whatever throws leaves the table as it was.
    m_filed.reserve(m_filed.size() + 1);
    const std::string& kept = m_texts.emplace_back(text);
    m_filed.push_back({hash, kept.data(), kept.size(), &kept});
    m_slots[slot] = static_cast<std::uint32_t>(m_texts.size());
    return TextId{m_slots[slot] - 1};
  }

  const std::string& text(TextId id) const { return *m_filed[static_cast<std::uint32_t>(id)].text; }

 private:
  /// What the lookup compares of a text, in one place, and the text.
  struct Filed {
    std::uint64_t hash;
    const char* data;
    std::size_t size;
    const std::string* text;
  };

  /// The slot holding the text, else the free slot where it would go.
  std::size_t find(std::string_view text, std::uint64_t hash) const {
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint32_t number = m_slots[slot];
      if (number == 0) return slot;
      const Filed& filed = m_filed[number - 1];
      if (filed.hash == hash && filed.size == text.size() &&
          textwords::sameBytes(filed.data, text.data(), text.size()))
        return slot;
    }
  }

  void grow() {
    std::vector<std::uint32_t> slots(2 * m_slots.size(), 0);
    const std::size_t mask = slots.size() - 1;
    for (std::uint32_t number = 1; number <= m_filed.size(); ++number) {
      std::size_t slot = m_filed[number - 1].hash & mask;
      while (slots[slot] != 0) slot = (slot + 1) & mask;
      slots[slot] = number;
    }
    m_slots = std::move(slots);
  }

  /// By number; a deque, so that the texts, and references handed out, stay where they are as
  /// texts are added.
  std::deque<std::string> m_texts;
  std::vector<Filed> m_filed;
  /// One plus the number of the text in the slot, zero for a free slot; at most half are taken.
  std::vector<std::uint32_t> m_slots = std::vector<std::uint32_t>(64, 0);
};

TextTable& table() {
  static TextTable texts;
  return texts;
}

}  // namespace

TextId internText(std::string_view text) {
  return table().intern(text);
}

const std::string& textOf(TextId id) {
  return table().text(id);
}

EventTrace internAll(const std::vector<std::string>& texts) {
  EventTrace trace;
  trace.reserve(texts.size());
  for (const std::string& text : texts) trace.push_back(internText(text));
  return trace;
}

std::vector<std::string> textsOf(const EventTrace& trace) {
  std::vector<std::string> texts;
  texts.reserve(trace.size());
  for (const TextId id : trace) texts.push_back(textOf(id));
  return texts;
}
