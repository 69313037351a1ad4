// The diagram text sink: a replayed fragment writes what its first writing wrote, wherever it
// stands among its siblings.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/JsonTextSink.h"

namespace {

/// An array of elements, each an object whose "at" entries are the same open fragment closed
/// by the caller with a number; `replay` says whether the fragment is replayed or written anew.
std::string document(bool replay) {
  JsonTextSink sink;
  const int key = 0;
  sink.openArray();
  for (long element = 1; element <= 3; ++element) {
    sink.openObject();
    sink.name("kind");
    sink.string("step");
    sink.name("at");
    sink.openArray();
    for (long entry = 0; entry < 2; ++entry) {
      auto place = [&] {
        sink.openObject();
        sink.name("line");
        sink.integer(7);
        sink.name("end");
        sink.openObject();
        sink.name("column");
        sink.integer(9);
        sink.closeObject();
      };
      if (replay) {
        sink.replayed(&key, place);
      } else {
        place();
      }
      sink.name("index");
      sink.integer(element);
      sink.closeObject();
    }
    sink.closeArray();
    sink.closeObject();
  }
  sink.closeArray();
  return sink.text().str();
}

TEST(JsonTextSinkTest, ReplayedFragmentWritesItsFirstTextWithTheSeparatorsAround) {
  const std::string plain = document(false);
  EXPECT_EQ(document(true), plain);
  EXPECT_NE(plain.find("{\"line\":7,\n\"end\":{\"column\":9},\n\"index\":1},\n{\"line\":7"),
            std::string::npos);
}

TEST(JsonTextSinkTest, AFragmentThatThrowsIsWrittenAgainNextTime) {
  JsonTextSink sink;
  const int key = 0;
  sink.openArray();
  sink.openObject();
  sink.name("at");
  sink.openArray();
  EXPECT_THROW(sink.replayed(&key, [] { throw 1; }), int);
  sink.replayed(&key, [&] { sink.integer(5); });
  sink.replayed(&key, [] { FAIL() << "a kept fragment is replayed"; });
  sink.closeArray();
  sink.closeObject();
  sink.closeArray();
  EXPECT_EQ(sink.text().str(), "[{\"at\":[5,\n5]}]");
}

/// An array of elements, the first the kind alone, then each a kind, a label and a number; the
/// label changes every `labelRun` elements. With `replay`, an element is formed once per label
/// around its number and replayed after that, but every seventh, which is written anew among the
/// replays.
std::string elements(long count, long labelRun, bool replay, bool written) {
  JsonTextSink sink;
  sink.openArray();
  sink.openObject();
  sink.name("kind");
  sink.string("TraceType");
  sink.closeObject();
  std::optional<JsonTextSink::Fragment> head;
  std::optional<JsonTextSink::Fragment> tail;
  long label = -1;
  for (long element = 1; element <= count; ++element) {
    const std::string text = "label " + std::to_string(element / labelRun);
    if (element / labelRun != label) {
      label = element / labelRun;
      head.reset();
      tail.reset();
    }
    if (replay && head && tail && element % 7 != 0) {
      sink.replayedElement(*head, element, *tail);
      continue;
    }
    const auto formHead = [&] {
      sink.name("kind");
      sink.string(text);
      sink.name("at");
      sink.openArray();
      sink.openObject();
      sink.name("index");
    };
    const auto formTail = [&] {
      sink.closeObject();
      sink.closeArray();
      sink.closeObject();
    };
    sink.openObject();
    if (replay) {
      sink.replayedIn(head, formHead);
      sink.integer(element);
      sink.replayedClosing(tail, formTail);
    } else {
      formHead();
      sink.integer(element);
      formTail();
    }
  }
  sink.closeArray();
  if (!written) return sink.text().str();
  std::ostringstream out;
  sink.text().writeTo(out);
  EXPECT_EQ(out.str().size(), sink.text().size());
  return out.str();
}

TEST(JsonTextSinkTest, ReplayedElementsSpellTheTextOfElementsWrittenInFull) {
  // Long enough for many pieces of text, and elements kept longer than one piece.
  struct Case {
    long count;
    long labelRun;
  };
  for (const Case c : {Case{3, 1}, Case{40, 5}, Case{20000, 3}, Case{20000, 5000}}) {
    SCOPED_TRACE(c.count);
    const std::string plain = elements(c.count, c.labelRun, false, false);
    EXPECT_EQ(elements(c.count, c.labelRun, true, false), plain);
    EXPECT_EQ(elements(c.count, c.labelRun, true, true), plain);
  }
}

}  // namespace

namespace {

/// One element of kind `text` numbered `number`, formed in full the first time and replayed
/// after that.
void replayedElement(JsonTextSink& sink, std::optional<JsonTextSink::Fragment>& head,
                     std::optional<JsonTextSink::Fragment>& tail, long number) {
  if (head && tail) return sink.replayedElement(*head, number, *tail);
  sink.openObject();
  sink.replayedIn(head, [&] {
    sink.name("kind");
    sink.string("step");
    sink.name("at");
    sink.openArray();
    sink.openObject();
    sink.name("index");
  });
  sink.integer(number);
  sink.replayedClosing(tail, [&] {
    sink.closeObject();
    sink.closeArray();
    sink.closeObject();
  });
}

TEST(JsonTextSinkTest, ReplayedElementsOutOfSequenceKeepTheirOwnNumbers) {
  // Replays follow each other with nothing written between, but their numbers jump back and
  // forth, across widths: each keeps its own number, in the text and in what is written.
  const std::vector<long> numbers = {1, 2, 3, 9, 10, 4, 100000, 100001, 7, 8};
  std::string plain = "[";
  for (const long number : numbers) {
    if (plain.size() > 1) plain += ",\n";
    plain += "{\"kind\":\"step\",\n\"at\":[{\"index\":" + std::to_string(number) + "}]}";
  }
  plain += "]";
  JsonTextSink sink;
  std::optional<JsonTextSink::Fragment> head;
  std::optional<JsonTextSink::Fragment> tail;
  sink.openArray();
  for (const long number : numbers) replayedElement(sink, head, tail, number);
  sink.closeArray();
  EXPECT_EQ(sink.text().str(), plain);
  std::ostringstream written;
  sink.text().writeTo(written);
  EXPECT_EQ(written.str(), plain);
}

TEST(JsonTextSinkTest, AMovedSinkGoesOnWithItsReplayedElements) {
  // Elements replayed one after another are kept together: the sink they move to goes on
  // with them, and the one they left holds none.
  const long count = 12;
  JsonTextSink plain;
  plain.openArray();
  for (long number = 1; number <= count; ++number) {
    plain.openObject();
    plain.name("kind");
    plain.string("step");
    plain.name("at");
    plain.openArray();
    plain.openObject();
    plain.name("index");
    plain.integer(number);
    plain.closeObject();
    plain.closeArray();
    plain.closeObject();
  }
  plain.closeArray();

  JsonTextSink first;
  std::optional<JsonTextSink::Fragment> head;
  std::optional<JsonTextSink::Fragment> tail;
  first.openArray();
  for (long number = 1; number <= count / 2; ++number) replayedElement(first, head, tail, number);
  JsonTextSink moved(std::move(first));
  for (long number = count / 2 + 1; number <= count; ++number)
    replayedElement(moved, head, tail, number);
  moved.closeArray();
  EXPECT_EQ(moved.text().str(), plain.text().str());
  std::ostringstream written;
  moved.text().writeTo(written);
  EXPECT_EQ(written.str(), plain.text().str());
  EXPECT_EQ(first.text().str(), "");
}

}  // namespace
