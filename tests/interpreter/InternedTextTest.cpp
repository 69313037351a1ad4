// The process's interned texts: one number for each text, the text back from its number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interpreter/InternedText.h"

namespace {

// Texts that a word-wise hash or comparison could take for one another: prefixes, a last byte
// beyond a whole word, an inner NUL, lengths around a word.
const std::vector<std::string> kTexts{"",
                                      "a",
                                      "ab",
                                      std::string("a\0b", 3),
                                      std::string("a\0c", 3),
                                      "abcdefg",
                                      "abcdefgh",
                                      "abcdefgi",
                                      "abcdefghabcdefgh",
                                      "abcdefghabcdefgi",
                                      "Switch.r",
                                      "Switch.return",
                                      "Switch.returN",
                                      std::string(1000, 'x'),
                                      std::string(1001, 'x')};

TEST(InternedTextTest, EqualTextsShareANumberAndOthersDoNot) {
  std::vector<TextId> ids;
  for (const std::string& text : kTexts) ids.push_back(internText(text));
  for (std::size_t i = 0; i < kTexts.size(); ++i) {
    EXPECT_EQ(internText(std::string(kTexts[i])), ids[i]) << i;
    EXPECT_EQ(textOf(ids[i]), kTexts[i]) << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]) << i << " " << j;
  }
  EXPECT_EQ(textsOf(internAll(kTexts)), kTexts);
}

TEST(InternedTextTest, TextsStayPutWhileTheTableGrows) {
  const TextId first = internText("held while others come");
  const std::string& held = textOf(first);
  std::vector<TextId> more;
  for (int i = 0; i < 20000; ++i) more.push_back(internText("other " + std::to_string(i)));
  EXPECT_EQ(&textOf(first), &held);
  EXPECT_EQ(held, "held while others come");
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(textOf(more[i]), "other " + std::to_string(i));
  EXPECT_EQ(internText("other 19999"), more.back());
}

}  // namespace
