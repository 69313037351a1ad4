// The text of a large JSON document, held in pieces of bounded size: growing it never copies
// what was already written, so it takes about as much memory as the text itself. An element that
// repeats one written before but for a number is held as a reference to that one's text.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JsonText {
 public:
  /// Text written before, by where it lies in the pieces.
  struct Span {
    std::uint32_t piece = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
  };
  /// Identifies an element's text kept for its replays.
  using Form = std::uint32_t;
  /// The texts of a replayed element around its number, as the document is spelt out.
  struct Spelt {
    std::string_view opening;
    std::string_view head;
    std::string_view tail;
  };

  /// The piece to append to next; a fresh one begins once the last one has reached its size or
  /// has less than `room` bytes left. Asked for at every element of a diagram.
  std::string& piece(std::size_t room = 0) {
    // A piece is never left with more spare room than one element takes, and every piece's
    // spare room counts in the memory the whole text takes.
    if (pieces.empty() || pieces.back().size() >= kPieceSize ||
        pieces.back().size() + room > pieces.back().capacity()) {
      pieces.emplace_back().reserve(kPieceSize);
    }
    return pieces.back();
  }
  /// The text in the last piece from `offset` to its end; null when it does not fit a span.
  bool spanFrom(std::size_t offset, Span& span) const;
  /// Keeps an element written as `head`, a number and `tail`, closing it, for `replay`.
  Form form(const Span& head, const Span& tail);
  /// The element of `form` with another number, after a separator, at the end of the last
  /// piece: a few bytes in place of its text, which only writing the document spells out.
  void replay(Form form, long number) {
    assert(!pieces.empty() && form < elements.size());
    replays.push_back({static_cast<std::uint32_t>(pieces.size() - 1),
                       static_cast<std::uint32_t>(pieces.back().size()), form, number});
  }

  std::size_t size() const;
  void writeTo(std::ostream& out) const;
  std::string str() const;

 private:
  /// Large enough that a piece holds many diagram elements, small enough that one piece
  /// outgrowing its reserve costs little.
  static constexpr std::size_t kPieceSize = std::size_t{1} << 16;

  struct Element {
    Span head;
    Span tail;
    /// Whether the head begins with the separator and the bracket that open the element.
    bool opened;
  };
  /// A replayed element, standing in the last piece at `at`, before the text written after it.
  struct Replay {
    std::uint32_t piece;
    std::uint32_t at;
    Form form;
    long number;
  };

  std::string_view textOf(const Span& span) const {
    return std::string_view(pieces[span.piece]).substr(span.offset, span.length);
  }
  /// Hands the document to `emit` run by run, in order.
  template <typename Emit>
  void spell(Emit&& emit) const;

  /// Held in chunks of a bounded size, like the pieces: a growing list is never copied whole.
  template <typename T>
  class Chunked {
   public:
    Chunked() = default;
    // What was moved from is left empty, with no room in a chunk it no longer has.
    Chunked(Chunked&& other) noexcept
        : m_chunks(std::move(other.m_chunks)), m_free(std::exchange(other.m_free, 0)) {}
    Chunked& operator=(Chunked&& other) noexcept {
      m_chunks = std::move(other.m_chunks);
      m_free = std::exchange(other.m_free, 0);
      return *this;
    }

    /// The value's place, which stays where it is while the list grows.
    T& push_back(const T& value) {
      if (m_free == 0) addChunk();
      T& slot = m_chunks.back()[kChunk - m_free--];
      slot = value;
      return slot;
    }
    const T& operator[](std::size_t i) const { return m_chunks[i / kChunk][i % kChunk]; }
    template <typename Visit>
    void forEach(Visit&& visit) const {
      for (std::size_t c = 0; c < m_chunks.size(); ++c) {
        const std::size_t used = c + 1 == m_chunks.size() ? kChunk - m_free : kChunk;
        for (const T* value = m_chunks[c].get(); value != m_chunks[c].get() + used; ++value)
          visit(*value);
      }
    }

   private:
    static constexpr std::size_t kChunk = std::size_t{1} << 12;
    /// Apart from the push, which nearly always finds room.
    void addChunk();
    std::vector<std::unique_ptr<T[]>> m_chunks;
    /// The room left in the last chunk.
    std::size_t m_free = 0;
  };

  /// The replayed elements: nearly all of them follow each other at one place, numbered one up
  /// each, so a run of them keeps its place and first number once and only each one's form.
  class Replays {
   public:
    Replays() = default;
    // The last run's place moves along with its chunk, and what was moved from holds no run.
    Replays(Replays&& other) noexcept
        : m_runs(std::move(other.m_runs)),
          m_last(std::exchange(other.m_last, nullptr)),
          m_forms(std::move(other.m_forms)),
          m_wideForms(std::move(other.m_wideForms)) {}
    Replays& operator=(Replays&& other) noexcept {
      m_runs = std::move(other.m_runs);
      m_last = std::exchange(other.m_last, nullptr);
      m_forms = std::move(other.m_forms);
      m_wideForms = std::move(other.m_wideForms);
      return *this;
    }

    void push_back(const Replay& replay) {
      if (m_last == nullptr || !continues(*m_last, replay)) startRun(replay);
      ++m_last->count;
      if (replay.form >= kWideForm) return pushWide(replay.form);
      m_forms.push_back(static_cast<std::uint8_t>(replay.form));
    }
    /// Hands each run's place to `atRun`, then each of its elements to `element`.
    template <typename AtRun, typename Element>
    void forEach(AtRun&& atRun, Element&& element) const {
      std::size_t nextRun = 0;
      std::size_t left = 0;
      long number = 0;
      std::size_t nextWide = 0;
      m_forms.forEach([&](std::uint8_t narrow) {
        const Form form = narrow < kWideForm ? narrow : m_wideForms[nextWide++];
        if (left == 0) {
          const Run& run = m_runs[nextRun++];
          atRun(run.piece, run.at);
          left = run.count;
          number = run.first;
        }
        element(form, number++);
        --left;
      });
    }

   private:
    struct Run {
      std::uint32_t piece;
      std::uint32_t at;
      long first;
      std::size_t count;
    };
    /// Apart from the push, which nearly always continues the last run.
    void startRun(const Replay& replay);
    /// Apart from the push, which nearly always meets a form that a byte holds.
    void pushWide(Form form);
    static bool continues(const Run& run, const Replay& replay) {
      return run.piece == replay.piece && run.at == replay.at &&
             run.first + static_cast<long>(run.count) == replay.number;
    }
    /// A diagram has a few dozen forms: each replay keeps its form in a byte, and the rare form
    /// past what a byte holds in a list of its own, in the same order.
    static constexpr std::uint8_t kWideForm = 0xff;
    Chunked<Run> m_runs;
    Run* m_last = nullptr;
    Chunked<std::uint8_t> m_forms;
    Chunked<Form> m_wideForms;
  };

  std::vector<std::string> pieces;
  std::vector<Element> elements;
  Replays replays;
};
