// The diagram text sink: a replayed fragment writes what its first writing wrote, wherever it
// stands among its siblings.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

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
