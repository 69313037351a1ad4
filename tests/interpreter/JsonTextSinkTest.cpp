// The diagram text sink: a replayed fragment writes what its first writing wrote, wherever it
// stands among its siblings.
#include <gtest/gtest.h>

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

}  // namespace
