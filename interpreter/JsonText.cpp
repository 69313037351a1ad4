// The text of a large JSON document in pieces of bounded size, with its repeated elements held
// as references.
#include "interpreter/JsonText.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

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
                    emit.element(form, spelt[form], digits, decimal.endingWord());
                  });
  if (!pieces.empty()) textUpTo(pieces.size() - 1, pieces.back().size());
}

namespace {

/// Counts the document's bytes.
struct Measured {
  std::size_t total = 0;
  void text(std::string_view run) { total += run.size(); }
  void element(JsonText::Form, const JsonText::Spelt& spelt, std::string_view number,
               std::string_view) {
    total += spelt.opening.size() + spelt.head.size() + number.size() + spelt.tail.size();
  }
};

/// Collects the document in one string.
struct Joined {
  std::string& joined;
  void text(std::string_view run) { joined.append(run); }
  void element(JsonText::Form, const JsonText::Spelt& spelt, std::string_view number,
               std::string_view) {
    joined.append(spelt.opening).append(spelt.head).append(number).append(spelt.tail);
  }
};

/// An element's text as one run for numbers of one width: its opening, its head, room for the
/// number and its tail. The number's digits then take one store of a word over the room, and the
/// whole element one copy.
class ElementRun {
 public:
  /// Whether the run holds the element for numbers of `width` digits.
  bool fits(std::size_t width) const { return m_width == width && !m_text.empty(); }
  void form(const JsonText::Spelt& spelt, std::size_t width) {
    m_text.assign(spelt.opening).append(spelt.head).append(width, '0').append(spelt.tail);
    m_width = width;
    m_numberEnd = spelt.opening.size() + spelt.head.size() + width;
    m_worded = std::endian::native == std::endian::little && width <= DecimalText::kWord &&
               m_numberEnd >= DecimalText::kWord;
    if (!m_worded) return;
    std::memcpy(&m_before, m_text.data() + m_numberEnd - DecimalText::kWord, DecimalText::kWord);
    // The room's bytes are the word's last ones, its high ones in this byte order.
    m_digitBits = ~std::uint64_t{0} << (8 * (DecimalText::kWord - width));
    m_before &= ~m_digitBits;
  }
  /// Copies the element numbered `number` to `at`, with `word` the word that ends with the
  /// number's digits; gives the end.
  char* copyTo(char* at, std::string_view number, std::string_view word) const {
    std::memcpy(at, m_text.data(), m_text.size());
    if (m_worded) {
      std::uint64_t digits;
      std::memcpy(&digits, word.data(), DecimalText::kWord);
      const std::uint64_t merged = m_before | (digits & m_digitBits);
      std::memcpy(at + m_numberEnd - DecimalText::kWord, &merged, DecimalText::kWord);
    } else {
      std::memcpy(at + m_numberEnd - number.size(), number.data(), number.size());
    }
    return at + m_text.size();
  }
  std::size_t size() const { return m_text.size(); }

 private:
  std::string m_text;
  std::size_t m_width = 0;
  std::size_t m_numberEnd = 0;
  bool m_worded = false;
  /// The word before the number's end with the room cleared, and the bits of the room.
  std::uint64_t m_before = 0;
  std::uint64_t m_digitBits = 0;
};

/// Gathers the runs of a document into writes of some size.
class Gathered {
 public:
  /// For a document of `forms` forms of replayed elements.
  Gathered(std::ostream& out, std::size_t forms)
      : m_out(out), m_buffer(new char[kGathered]), m_elements(forms) {}
  Gathered(const Gathered&) = delete;
  Gathered& operator=(const Gathered&) = delete;

  void text(std::string_view run) { runs(run); }
  /// A diagram's numbers grow one digit at a time, so each form's run is formed a few times.
  void element(JsonText::Form form, const JsonText::Spelt& spelt, std::string_view number,
               std::string_view word) {
    assert(form < m_elements.size());
    ElementRun& run = m_elements[form];
    if (!run.fits(number.size())) run.form(spelt, number.size());
    if (m_used + run.size() > kGathered) {
      flush();
      if (run.size() > kGathered) return runs(spelt.opening, spelt.head, number, spelt.tail);
    }
    m_used = static_cast<std::size_t>(run.copyTo(m_buffer.get() + m_used, number, word) -
                                      m_buffer.get());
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
  std::vector<ElementRun> m_elements;
};

}  // namespace

std::size_t JsonText::size() const {
  Measured measured;
  spell(measured);
  return measured.total;
}

void JsonText::writeTo(std::ostream& out) const {
  Gathered gathered(out, elements.size());
  spell(gathered);
  gathered.flush();
}

std::string JsonText::str() const {
  std::string text;
  text.reserve(size());
  spell(Joined{text});
  return text;
}
