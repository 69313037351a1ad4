// A diagram sink that forms the diagram's text in the layout of the diagram tree's writer: no
// blanks, and ",\n" between the elements of an array and between the members of an object.
#pragma once

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "interpreter/DecimalText.h"
#include "interpreter/JsonText.h"
#include "interpreter/MemberName.h"

class JsonTextSink {
 public:
  JsonTextSink() = default;
  // A copy would append to the pieces of the original.
  JsonTextSink(JsonTextSink&&) noexcept = default;
  JsonTextSink& operator=(JsonTextSink&&) noexcept = default;

  void openObject() { open('{'); }
  void closeObject() { close('}'); }
  void openArray() { open('['); }
  void closeArray() { close(']'); }
  void name(const MemberName& name) {
    out->append(separatorDue ? name.separated() : name.written());
    separatorDue = false;
  }
  void string(std::string_view value);
  void repeatedString(std::string_view value);
  void integer(long value);
  /// Forms what `write` forms, the first time for `key`, and replays that text every later
  /// time: most elements repeat a few locations. `write` forms the same text for one key each
  /// time, inside an element, and may leave containers open for the caller to close.
  template <typename Write>
  void replayed(const void* key, Write&& write);

  /// A fragment's text, and what it leaves open and due after it.
  struct Fragment {
    std::string text;
    int depthChange = 0;
    bool separatorDueAfter = false;
    /// Where the text was first written, when that was in the document itself.
    std::optional<JsonText::Span> place;
    /// For the tail of an element: the whole element that it closes, kept by the text once
    /// replayed.
    std::optional<JsonText::Form> closedElement;
  };
  /// The same, with the fragment kept by the caller, empty until formed.
  template <typename Write>
  void replayedIn(std::optional<Fragment>& kept, Write&& write);
  /// The same for a fragment that begins by closing what is open: no separator before it.
  template <typename Write>
  void replayedClosing(std::optional<Fragment>& kept, Write&& write);
  /// Forms the fragment as it would be formed inside an element where a value is due next,
  /// without writing it; nothing when it is kept already.
  template <typename Write>
  void formedApart(std::optional<Fragment>& kept, Write&& write);
  static std::string_view textOf(const Fragment& fragment) { return fragment.text; }
  /// An element formed before as `head`, a number and `tail`: an object opened, the head
  /// replayed, the number written and the tail replayed, closing the object. Where both were
  /// written in the document, among the elements of its array, the text refers to them.
  void replayedElement(const Fragment& head, long number, Fragment& tail) {
    assert(!head.separatorDueAfter && "the head ends with the number's name");
    if (tail.closedElement && depth == 1 && separatorDue) {
      // Nothing is written here, so the piece stays the one written last.
      if (out->size() == replayedUpTo && number == nextReplayed) {
        formed.replayNext(*tail.closedElement);
      } else {
        measureElement();
        formed.replay(*tail.closedElement, number);
        replayedUpTo = out->size();
      }
      nextReplayed = number + 1;
      depth += 1 + head.depthChange + tail.depthChange;
      separatorDue = tail.separatorDueAfter;
      return;
    }
    firstReplayed(head, number, tail);
  }

 private:
  /// The same the first time, when the text does not refer to the element yet.
  void firstReplayed(const Fragment& head, long number, Fragment& tail);

 public:
  JsonText& text() { return formed; }

 private:
  void separate() {
    if (separatorDue) {
      *out += ",\n";
    }
  }
  void append(std::string_view written) {
    separate();
    out->append(written);
    separatorDue = true;
  }
  // The document and each of its elements begin where the text's next piece says, so that a
  // piece ends at an element's end. Moving the text leaves its pieces where they are, so `out`
  // stays valid when the sink is moved.
  // A piece begins with room for an element as long as the longest so far; an element is
  // measured when the next one opens, in the piece that holds it.
  void open(char bracket) {
    if (depth++ <= 1) beginElement();
    separate();
    *out += bracket;
    separatorDue = false;
  }
  void beginElement() {
    replayedUpTo = kNoReplay;
    if (out != nullptr) longestElement = std::max(longestElement, out->size() - elementStart);
    out = &formed.piece(longestElement);
    elementStart = out->size();
  }
  /// The same where the element is written in no piece.
  void measureElement() {
    longestElement = std::max(longestElement, out->size() - elementStart);
    elementStart = out->size();
  }
  void close(char bracket) {
    --depth;
    *out += bracket;
    separatorDue = true;
  }

  JsonText formed;
  /// Where fragments are formed apart.
  std::string apart;
  std::unordered_map<const void*, std::optional<Fragment>> fragments;
  std::string* out = nullptr;
  /// The last repeated string and its written form.
  std::string repeated;
  std::string repeatedWritten;
  DecimalText decimal;
  /// Where the element being formed begins in its piece, and the longest element formed.
  std::size_t elementStart = 0;
  std::size_t longestElement = 0;
  /// Where the last replayed element stands in its piece and the number after it: a replay
  /// there continues the run of replays, and the longest element is measured already.
  static constexpr std::size_t kNoReplay = static_cast<std::size_t>(-1);
  std::size_t replayedUpTo = kNoReplay;
  long nextReplayed = 0;
  /// How many objects and arrays are open.
  int depth = 0;
  /// Whether a value or member written next follows one of its siblings.
  bool separatorDue = false;
};

template <typename Write>
void JsonTextSink::replayed(const void* key, Write&& write) {
  replayedIn(fragments[key], write);
}

template <typename Write>
void JsonTextSink::replayedIn(std::optional<Fragment>& kept, Write&& write) {
  // Inside an element the pieces never change, so the fragment lies in one of them.
  assert(depth > 1 && "a replayed fragment lies inside an element");
  separate();
  if (kept) {
    out->append(kept->text);
    depth += kept->depthChange;
    separatorDue = kept->separatorDueAfter;
    return;
  }
  separatorDue = false;
  const std::size_t start = out->size();
  const int depthBefore = depth;
  write();
  // Kept only once formed in full: a write that throws leaves nothing to replay.
  Fragment formedNow{out->substr(start), depth - depthBefore, separatorDue, std::nullopt, {}};
  JsonText::Span place;
  if (out != &apart && formed.spanFrom(start, place)) formedNow.place = place;
  kept = std::move(formedNow);
}

template <typename Write>
void JsonTextSink::formedApart(std::optional<Fragment>& kept, Write&& write) {
  if (kept) return;
  // The sink's place is restored however the forming ends.
  struct Restore {
    JsonTextSink& sink;
    std::string* out;
    int depth;
    bool separatorDue;
    ~Restore() {
      sink.out = out;
      sink.depth = depth;
      sink.separatorDue = separatorDue;
    }
  } restore{*this, out, depth, separatorDue};
  apart.clear();
  out = &apart;
  separatorDue = false;
  // As inside an element, wherever the sink stands.
  depth = std::max(depth, 2);
  replayedIn(kept, write);
}

template <typename Write>
void JsonTextSink::replayedClosing(std::optional<Fragment>& kept, Write&& write) {
  separatorDue = false;
  replayedIn(kept, write);
}
