// The diagram's JSON tree: member order, kind switches, deep copies and the fixed text layout.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "interpreter/json.h"

namespace {

std::string written(const JsonValue& v) {
  std::ostringstream os;
  os << v;
  return os.str();
}

// str() and operator<< must agree for everything but the stream writer's special member.
void expectText(const JsonValue& v, const std::string& text) {
  EXPECT_EQ(v.str(), text);
  EXPECT_EQ(written(v), text);
}

TEST(JsonValueTest, EmptyNodesOfEachKind) {
  expectText(JsonValue(), "null");
  expectText(JsonValue(JVT_Array), "[]");
  expectText(JsonValue(JVT_Object), "{}");
}

TEST(JsonValueTest, ScalarsAndMemberNamesAreStrictJson) {
  JsonValue v;
  v = 0;
  expectText(v, "0");
  v = -42;
  expectText(v, "-42");
  v = "say \"hi\" \\ now\n";
  expectText(v, "\"say \\\"hi\\\" \\\\ now\\n\"");
  v = std::string();
  expectText(v, "\"\"");
  // A name that would close the member early cannot forge a second one.
  JsonValue named;
  named["a\":\"forged"] = 1;
  expectText(named, "{\"a\\\":\\\"forged\":1}");
}

TEST(JsonValueTest, MembersKeepOrderOfFirstInsertion) {
  JsonValue v;
  v["kind"] = "Initialize";
  v["index"] = 3;
  v["kind"] = "Error";
  expectText(v, "{\"kind\":\"Error\",\n\"index\":3}");
  EXPECT_EQ(v.size(), 2u);
}

TEST(JsonValueTest, IndexGrowsArrayWithNulls) {
  JsonValue v;
  v[2] = "x";
  expectText(v, "[null,\nnull,\n\"x\"]");
  v[0];
  EXPECT_EQ(v.size(), 3u);
}

TEST(JsonValueTest, KindSwitchesDropTheOtherContainer) {
  JsonValue v;
  v.append(JsonValue("a"));
  v["m"] = 1;
  expectText(v, "{\"m\":1}");
  v.append(JsonValue("b"));
  expectText(v, "[\"b\"]");
  v = "text";
  expectText(v, "\"text\"");
  // A scalar assignment leaves the old elements in place, but they are never written.
  v.append(JsonValue("c"));
  expectText(v, "[\"b\",\n\"c\"]");
}

TEST(JsonValueTest, CopiesAreDeep) {
  JsonValue original;
  original["list"].append(JsonValue("a"));
  JsonValue copy(original);
  copy["list"].append(JsonValue("b"));
  copy["extra"] = 1;
  expectText(original, "{\"list\":[\"a\"]}");
  expectText(copy, "{\"list\":[\"a\",\n\"b\"],\n\"extra\":1}");
  JsonValue assigned;
  assigned = original;
  original["list"] = "gone";
  expectText(assigned, "{\"list\":[\"a\"]}");
}

TEST(JsonValueTest, MoveTakesContainersAndClonesLeaf) {
  JsonValue source;
  source["a"] = 1;
  JsonValue target(JVT_Array);
  target.append(JsonValue("old"));
  target = std::move(source);
  expectText(target, "{\"a\":1}");
  EXPECT_EQ(source.size(), 0u);
  // The source of a move assignment keeps its leaf.
  JsonValue scalar("kept");
  target = std::move(scalar);
  expectText(target, "\"kept\"");
  expectText(scalar, "\"kept\"");
}

// Moving a node takes its whole content; an array grown by moves writes as one grown by copies.
TEST(JsonValueTest, MoveConstructionAndMovingAppendTakeTheWholeNode) {
  JsonValue element;
  element["kind"] = "OnEvent";
  element["state"].append(JsonValue("x"));
  JsonValue taken(std::move(element));
  expectText(taken, "{\"kind\":\"OnEvent\",\n\"state\":[\"x\"]}");
  EXPECT_EQ(element.size(), 0u);

  JsonValue moved(JVT_Array), copied(JVT_Array);
  moved.reserve(2);
  for (int i = 0; i < 40; ++i) {
    JsonValue item;
    item["i"] = i;
    copied.append(item);
    moved.append(std::move(item));
  }
  EXPECT_EQ(moved.str(), copied.str());
  // The moved value may be one of the array's own elements, also while the array regrows.
  for (int i = 0; i < 40; ++i) {
    moved.append(std::move(moved[0]));
  }
  EXPECT_EQ(moved.size(), 80u);
  EXPECT_EQ(moved[40].str(), "{\"i\":0}");
  EXPECT_EQ(moved[41].str(), "{}");
}

// The source of an assignment or append may live inside the target itself.
TEST(JsonValueTest, SelfReferentialAssignmentAndAppend) {
  JsonValue v;
  v["inner"]["x"] = 1;
  v = v["inner"];
  expectText(v, "{\"x\":1}");

  JsonValue moved;
  moved["inner"][0] = 5;
  moved = std::move(moved["inner"]);
  expectText(moved, "[5]");

  JsonValue arr;
  for (int i = 0; i < 8; ++i) {
    arr.append(JsonValue(std::to_string(i)));
  }
  for (int i = 0; i < 8; ++i) {
    arr.append(arr[0]);  // forces regrowth while the source is element 0
  }
  EXPECT_EQ(arr.size(), 16u);
  EXPECT_EQ(arr[15].str(), "\"0\"");
}

TEST(JsonValueTest, IteratorsWalkElements) {
  JsonValue v;
  v.append(JsonValue("a"));
  v.append(JsonValue("b"));
  std::string forward, backward;
  for (const auto& e : v) {
    forward += e.str();
  }
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    backward += it->str();
  }
  EXPECT_EQ(forward, "\"a\"\"b\"");
  EXPECT_EQ(backward, "\"b\"\"a\"");
}

TEST(JsonValueTest, FileLocationMemberIsWrittenBareByTheStreamWriterOnly) {
  JsonValue v;
  v["a"] = 1;
  v["filelocation"] = "m.ozm:3";
  v["b"] = 2;
  EXPECT_EQ(written(v), "{\"a\":1\nm.ozm:3:\n,\n\"b\":2}");
  EXPECT_EQ(v.str(), "{\"a\":1,\n\"filelocation\":\"m.ozm:3\",\n\"b\":2}");

  JsonValue first;
  first["filelocation"] = "f:1";
  first["b"] = 2;
  EXPECT_EQ(written(first), "{\nf:1:\n,\n\"b\":2}");
}

TEST(JsonValueTest, PartTextsIgnoreTheKind) {
  JsonValue v;
  v["m"] = 1;
  v = 7;
  EXPECT_EQ(v.var_str(), "7");
  EXPECT_EQ(v.obj_str(), "{\"m\":1}");
  EXPECT_EQ(v.arr_str(), "[]");
}

TEST(JsonVariantTest, LeavesAndCopies) {
  JsonVariant a("x");
  JsonVariant b(a);
  a = 5;
  std::ostringstream os;
  os << a << b << JsonVariant() << JsonValueInt(-3);
  EXPECT_EQ(os.str(), "5\"x\"null-3");
}

}  // namespace
