// Text forms of the language's basic values (booleans, integers, strings, string lists),
// written and read the same way whatever the process locale.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ozm {

using StringVector = std::vector<std::string>;

std::string Bool2String(bool value);
/// True for "1" or any casing of "true"; every other text reads as false.
void String2Bool(const std::string& value, bool& result);

std::string Int2String(int value);
/// Reads a leading decimal integer; no digits give 0, out-of-range values saturate.
void String2Int(const std::string& value, int& result);

std::string String2String(const std::string& value);
void String2String(const std::string& value, std::string& result);

/// Joins with commas, escaping commas and backslashes inside elements with a backslash.
std::string StringVector2String(const StringVector& value);
/// Splits a text written by StringVector2String back into its elements.
void String2StringVector(const std::string& value, StringVector& result);

/// Doubles backslashes, then prefixes each comma with a backslash.
std::string EscapeSeparator(std::string s);
/// Appends one escaped element, preceded by a comma unless `result` is still empty.
void AddBlock(std::string& result, const std::string& s);
/// Reads one unescaped element from `index` up to the next unescaped comma, moving `index`
/// past that comma. True when a comma ended the element, or when the end of the text did
/// and the element is not empty.
bool GetUnescapedBlock(const std::string& input, std::size_t& index, std::string& result);

}  // namespace ozm
