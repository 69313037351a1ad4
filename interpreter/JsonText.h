// The text of a large JSON document, held in pieces of bounded size: growing it never copies
// what was already written, so it takes about as much memory as the text itself.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

class JsonText {
 public:
  /// The piece to append to next; a fresh one begins once the last one has reached its size or
  /// has less than `room` bytes left. Asked for at every element of a diagram.
  std::string& piece(std::size_t room = 0) {
    // A piece is never left with more spare room than one element takes, and every piece's
    // spare room counts in the memory the whole text takes.
    if (pieces.empty() || pieces.back().size() >= kPieceSize ||
        pieces.back().size() + room > pieces.back().capacity()) {
      pieces.emplace_back().reserve(kPieceSize);
    }
    return pieces.back();
  }
  std::size_t size() const;
  void writeTo(std::ostream& out) const;
  std::string str() const;

 private:
  /// Large enough that a piece holds many diagram elements, small enough that one piece
  /// outgrowing its reserve costs little.
  static constexpr std::size_t kPieceSize = std::size_t{1} << 16;

  std::vector<std::string> pieces;
};
