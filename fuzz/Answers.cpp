// Recording answers: one file, opened on first use, flushed at every answer so that an input
// that aborts still leaves the answers before it.
#include "Answers.h"

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

namespace {

std::FILE* answerFile() {
  static std::FILE* const file = [] {
    const char* path = std::getenv("OZM_FUZZ_ANSWERS");
    return path == nullptr ? nullptr : std::fopen(path, "ab");
  }();
  return file;
}

}  // namespace

void recordAnswer(std::string_view what, std::string_view text) {
  std::FILE* file = answerFile();
  if (file == nullptr) return;
  std::fprintf(file, "=== %.*s (%zu bytes)\n", static_cast<int>(what.size()), what.data(),
               text.size());
  std::fwrite(text.data(), 1, text.size(), file);
  std::fputc('\n', file);
  std::fflush(file);
}

}  // namespace fuzzcheck
