// Text forms of basic values; streams are pinned to the classic locale so that a program
// which changes the global locale still reads and writes plain decimal.
#include "ozm/ValueText.h"

#include <boost/algorithm/string/case_conv.hpp>
#include <locale>
#include <sstream>

#include "objectmodel/TextStream.h"

namespace ozm {

namespace {

enum class BlockEnd { Separator, EndOfText };

// Reads one element; tells whether an unescaped comma or the end of the text ended it, which
// the list reader needs to keep empty elements at either end.
BlockEnd readBlock(const std::string& input, std::size_t& index, std::string& result) {
  result.clear();
  bool escaped = false;
  for (; index < input.size(); ++index) {
    const char c = input[index];
    if (escaped) {
      result += c;
      escaped = false;
    } else if (c == '\\') {
      escaped = true;
    } else if (c == ',') {
      ++index;
      return BlockEnd::Separator;
    } else {
      result += c;
    }
  }
  return BlockEnd::EndOfText;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (std::size_t pos = s.find(from); pos != std::string::npos;
       pos = s.find(from, pos + to.size())) {
    s.replace(pos, from.size(), to);
  }
}

}  // namespace

std::string Bool2String(bool value) {
  return value ? "1" : "0";
}

void String2Bool(const std::string& value, bool& result) {
  result = value == "1" || boost::algorithm::to_lower_copy(value, std::locale::classic()) == "true";
}

std::string Int2String(int value) {
  om::TextStream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.text();
}

void String2Int(const std::string& value, int& result) {
  result = 0;
  std::istringstream in(value);
  in.imbue(std::locale::classic());
  in >> result;
  // A failed read of a number out of range leaves the saturated value; a read without digits
  // leaves 0. Either way the stream state is of no further interest.
}

std::string String2String(const std::string& value) {
  return value;
}

void String2String(const std::string& value, std::string& result) {
  result = value;
}

std::string EscapeSeparator(std::string s) {
  replaceAll(s, "\\", "\\\\");
  replaceAll(s, ",", "\\,");
  return s;
}

void AddBlock(std::string& result, const std::string& s) {
  if (!result.empty()) result += ',';
  result += EscapeSeparator(s);
}

// Every element after the first gets its comma, so empty elements at either end survive the
// round trip through String2StringVector.
std::string StringVector2String(const StringVector& value) {
  std::string result;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (i > 0) result += ',';
    result += EscapeSeparator(value[i]);
  }
  return result;
}

void String2StringVector(const std::string& value, StringVector& result) {
  result.clear();
  if (value.empty()) return;
  std::size_t index = 0;
  std::string block;
  BlockEnd end;
  do {
    end = readBlock(value, index, block);
    result.push_back(block);
  } while (end == BlockEnd::Separator);
}

bool GetUnescapedBlock(const std::string& input, std::size_t& index, std::string& result) {
  return readBlock(input, index, result) == BlockEnd::Separator || !result.empty();
}

}  // namespace ozm
