// The text of a large JSON document in pieces of bounded size.
#include "interpreter/JsonText.h"

std::size_t JsonText::size() const {
  std::size_t total = 0;
  for (const std::string& p : pieces) {
    total += p.size();
  }
  return total;
}

void JsonText::writeTo(std::ostream& out) const {
  for (const std::string& p : pieces) {
    out.write(p.data(), static_cast<std::streamsize>(p.size()));
  }
}

std::string JsonText::str() const {
  std::string text;
  text.reserve(size());
  for (const std::string& p : pieces) {
    text += p;
  }
  return text;
}
