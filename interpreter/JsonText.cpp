// The text of a large JSON document in pieces of bounded size.
#include "interpreter/JsonText.h"

namespace {

/// Large enough that a piece holds many diagram elements, small enough that one piece
/// outgrowing its reserve costs little.
constexpr std::size_t kPieceSize = std::size_t{1} << 16;

}  // namespace

std::string& JsonText::piece(std::size_t room) {
  // A piece is never left with more spare room than one element takes, and every piece's
  // spare room counts in the memory the whole text takes.
  if (pieces.empty() || pieces.back().size() >= kPieceSize ||
      pieces.back().size() + room > pieces.back().capacity()) {
    pieces.emplace_back().reserve(kPieceSize);
  }
  return pieces.back();
}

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
