// The names of one scope, hashed once per lookup.
#include "parser/ScopeNames.h"

#include <cstring>

namespace language {

namespace {

/// Mixes eight bytes of a name into the hash.
std::uint64_t mix(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
  return hash ^ (hash >> 29);
}

std::uint64_t wordAt(std::string_view text, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, text.data() + at, sizeof word);
  return word;
}

/// The bytes of a name shorter than a word, in one word without a step per byte: two loads of
/// four that overlap, or the first, middle and last of up to three. Names of one length differ
/// in their words.
std::uint64_t shortWord(std::string_view text) {
  const std::size_t size = text.size();
  if (size >= sizeof(std::uint32_t)) {
    std::uint32_t first;
    std::uint32_t last;
    std::memcpy(&first, text.data(), sizeof first);
    std::memcpy(&last, text.data() + size - sizeof last, sizeof last);
    return std::uint64_t{first} << 32 | last;
  }
  if (size == 0) return 0;
  const auto byte = [&text](std::size_t at) {
    return std::uint64_t{static_cast<unsigned char>(text[at])};
  };
  return byte(0) << 16 | byte(size / 2) << 8 | byte(size - 1);
}

/// Eight bytes at a time, the last word overlapping the one before it: names are a word or two
/// long, and a byte-wise hash costs a step per byte. The length is mixed in first.
std::uint64_t hashOf(std::string_view text) {
  std::uint64_t hash = mix(0xcbf29ce484222325ull, text.size());
  if (text.size() < sizeof(std::uint64_t)) return mix(hash, shortWord(text));
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) < text.size(); at += sizeof(std::uint64_t)) {
    hash = mix(hash, wordAt(text, at));
  }
  return mix(hash, wordAt(text, text.size() - sizeof(std::uint64_t)));
}

/// The index size that a scope's first name gets.
constexpr std::size_t kFirstIndexSize = 8;

}  // namespace

HashedName::HashedName(std::string_view name) : text(name), hash(hashOf(name)) {}

std::size_t ScopeNames::positionOf(const HashedName& name) const {
  const std::size_t mask = m_Index.size() - 1;
  // The high bits: the low ones of the multiplication mix least.
  std::size_t position = static_cast<std::size_t>(name.hash >> 32) & mask;
  while (m_Index[position] != 0) {
    const Entry& entry = m_Entries[m_Index[position] - 1];
    if (entry.hash == name.hash && entry.name == name.text) return position;
    position = (position + 1) & mask;
  }
  return position;
}

const ScopeNames::Slots* ScopeNames::find(const HashedName& name) const {
  if (m_Index.empty()) return nullptr;
  const std::uint32_t held = m_Index[positionOf(name)];
  return held == 0 ? nullptr : &m_Entries[held - 1].slots;
}

ScopeNames::Slots& ScopeNames::findOrAdd(const HashedName& name) {
  if ((m_Entries.size() + 1) * 2 > m_Index.size()) growIndex();
  const std::size_t position = positionOf(name);
  if (m_Index[position] != 0) return m_Entries[m_Index[position] - 1].slots;
  m_Entries.push_back(Entry{name.hash, std::string(name.text), Slots{}});
  m_Index[position] = static_cast<std::uint32_t>(m_Entries.size());
  return m_Entries.back().slots;
}

void ScopeNames::reserve(std::size_t count) {
  if (count == 0) return;
  const std::size_t names = m_Entries.size() + count;
  m_Entries.reserve(names);
  std::size_t size = m_Index.empty() ? kFirstIndexSize : m_Index.size();
  while (names * 2 > size) size *= 2;
  if (size != m_Index.size()) growIndexTo(size);
}

void ScopeNames::growIndex() {
  growIndexTo(m_Index.empty() ? kFirstIndexSize : m_Index.size() * 2);
}

void ScopeNames::growIndexTo(std::size_t size) {
  m_Index.assign(size, 0);
  const std::size_t mask = size - 1;
  for (std::size_t i = 0; i < m_Entries.size(); ++i) {
    std::size_t position = static_cast<std::size_t>(m_Entries[i].hash >> 32) & mask;
    while (m_Index[position] != 0) position = (position + 1) & mask;
    m_Index[position] = static_cast<std::uint32_t>(i + 1);
  }
}

}  // namespace language
