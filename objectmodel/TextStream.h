// The string stream for text that becomes output: where a plain string stream that fails to grow
// only goes bad, keeps what it holds and ignores every later insertion, this one throws.
#pragma once

#include <ios>
#include <new>
#include <sstream>
#include <string>

namespace om {

/// A failure inside an insertion (std::bad_alloc from the growing buffer, or whatever an inserted
/// object's own writer throws) leaves the insertion as it is, so the run reports it; and a stream
/// that went bad all the same refuses to give its text.
class TextStream : public std::ostringstream {
 public:
  TextStream() { exceptions(std::ios_base::badbit); }

  /// The whole text; std::bad_alloc if the stream lost any of it.
  std::string text() const {
    if (bad()) throw std::bad_alloc();
    return str();
  }
};

}  // namespace om
