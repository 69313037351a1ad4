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
  /// has less than `room` bytes left.
  std::string& piece(std::size_t room = 0);
  std::size_t size() const;
  void writeTo(std::ostream& out) const;
  std::string str() const;

 private:
  std::vector<std::string> pieces;
};
