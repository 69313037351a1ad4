// The text of a large JSON document in pieces of bounded size, with its repeated elements held
// as references.
#include "interpreter/JsonText.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>
#include <memory>

#include "interpreter/DecimalText.h"

namespace {

/// What a replayed element begins with: it always follows a sibling in its array.
constexpr std::string_view kReplayOpening = ",\n{";

/// How much a write to the stream gathers at least: an element's runs are a few dozen bytes each.
constexpr std::size_t kGathered = std::size_t{1} << 16;

}  // namespace

bool JsonText::spanFrom(std::size_t offset, Span& span) const {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (pieces.empty() || pieces.size() > kMost || pieces.back().size() > kMost) return false;
  assert(offset <= pieces.back().size());
  span = Span{static_cast<std::uint32_t>(pieces.size() - 1), static_cast<std::uint32_t>(offset),
              static_cast<std::uint32_t>(pieces.back().size() - offset)};
  return true;
}

JsonText::Form JsonText::form(const Span& head, const Span& tail) {
  assert(elements.size() < std::numeric_limits<Form>::max());
  // The element's first text mostly opened it right before its head: the opening is then
  // written with the head, in one run.
  Span opened = head;
  const std::size_t opening = kReplayOpening.size();
  const bool openedBefore =
      head.offset >= opening &&
      std::string_view(pieces[head.piece]).substr(head.offset - opening, opening) == kReplayOpening;
  if (openedBefore) {
    opened.offset -= static_cast<std::uint32_t>(opening);
    opened.length += static_cast<std::uint32_t>(opening);
  }
  elements.push_back({opened, tail, openedBefore});
  return static_cast<Form>(elements.size() - 1);
}

template <typename T>
void JsonText::Chunked<T>::addChunk() {
  m_chunks.push_back(std::make_unique_for_overwrite<T[]>(kChunk));
  m_free = kChunk;
}

// The forms are pushed where the diagram is formed.
template void JsonText::Chunked<std::uint8_t>::addChunk();
template void JsonText::Chunked<JsonText::Form>::addChunk();

void JsonText::Replays::startRun(const Replay& replay) {
  m_last = &m_runs.push_back({replay.piece, replay.at, replay.number, 0});
}

void JsonText::Replays::pushWide(Form form) {
  m_forms.push_back(kWideForm);
  m_wideForms.push_back(form);
}

template <typename Emit>
void JsonText::spell(Emit&& emit) const {
  // The pieces are final now: their texts stay where they are while the document is spelt.
  std::vector<Spelt> spelt;
  spelt.reserve(elements.size());
  for (const Element& element : elements)
    spelt.push_back({element.opened ? std::string_view() : kReplayOpening, textOf(element.head),
                     textOf(element.tail)});
  DecimalText decimal;
  std::size_t piece = 0;
  std::size_t from = 0;
  // Up to `at` in the piece, the pieces before it first.
  const auto textUpTo = [&](std::size_t upToPiece, std::size_t at) {
    for (; piece < upToPiece; ++piece, from = 0)
      emit.text(std::string_view(pieces[piece]).substr(from));
    emit.text(std::string_view(pieces[piece]).substr(from, at - from));
    from = at;
  };
  replays.forEach([&](std::uint32_t inPiece, std::uint32_t at) { textUpTo(inPiece, at); },
                  [&](Form form, long number) {
                    const std::string_view digits = decimal.of(number);
                    emit.element(spelt[form], digits, decimal.endingWord());
                  });
  if (!pieces.empty()) textUpTo(pieces.size() - 1, pieces.back().size());
}

namespace {

/// Counts the document's bytes.
struct Measured {
  std::size_t total = 0;
  void text(std::string_view run) { total += run.size(); }
  void element(const JsonText::Spelt& spelt, std::string_view number, std::string_view) {
    total += spelt.opening.size() + spelt.head.size() + number.size() + spelt.tail.size();
  }
};

/// Collects the document in one string.
struct Joined {
  std::string& joined;
  void text(std::string_view run) { joined.append(run); }
  void element(const JsonText::Spelt& spelt, std::string_view number, std::string_view) {
    joined.append(spelt.opening).append(spelt.head).append(number).append(spelt.tail);
  }
};

/// Gathers the runs of a document into writes of some size.
class Gathered {
 public:
  explicit Gathered(std::ostream& out) : m_out(out), m_buffer(new char[kGathered]) {}
  Gathered(const Gathered&) = delete;
  Gathered& operator=(const Gathered&) = delete;

  void text(std::string_view run) { runs(run); }
  /// The number's few digits are written as the word that ends with them, before the head,
  /// which then covers what the word holds in front of them: one copy of a known size in place
  /// of a call.
  void element(const JsonText::Spelt& spelt, std::string_view number, std::string_view word) {
    const std::size_t numberEnd = spelt.head.size() + number.size();
    const std::size_t length = numberEnd + spelt.tail.size();
    const bool worded = spelt.opening.empty() && word.size() == DecimalText::kWord &&
                        number.size() <= DecimalText::kWord && numberEnd >= DecimalText::kWord;
    if (!worded || m_used + length > kGathered)
      return runs(spelt.opening, spelt.head, number, spelt.tail);
    char* at = m_buffer.get() + m_used;
    std::memcpy(at + numberEnd - DecimalText::kWord, word.data(), DecimalText::kWord);
    std::copy(spelt.head.begin(), spelt.head.end(), at);
    std::copy(spelt.tail.begin(), spelt.tail.end(), at + numberEnd);
    m_used += length;
  }
  void flush() {
    write(std::string_view(m_buffer.get(), m_used));
    m_used = 0;
  }

 private:
  template <typename... Runs>
  void runs(const Runs&... runs) {
    const std::size_t length = (runs.size() + ...);
    if (m_used + length > kGathered) {
      flush();
      if (length > kGathered) return (write(runs), ...);
    }
    char* at = m_buffer.get() + m_used;
    ((at = std::copy(runs.begin(), runs.end(), at)), ...);
    m_used = static_cast<std::size_t>(at - m_buffer.get());
  }
  void write(std::string_view run) {
    m_out.write(run.data(), static_cast<std::streamsize>(run.size()));
  }

  std::ostream& m_out;
  std::unique_ptr<char[]> m_buffer;
  std::size_t m_used = 0;
};

}  // namespace

std::size_t JsonText::size() const {
  Measured measured;
  spell(measured);
  return measured.total;
}

void JsonText::writeTo(std::ostream& out) const {
  Gathered gathered(out);
  spell(gathered);
  gathered.flush();
}

std::string JsonText::str() const {
  std::string text;
  text.reserve(size());
  spell(Joined{text});
  return text;
}
