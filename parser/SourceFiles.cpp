// Opening model files and naming their directories.
#include "parser/SourceFiles.h"

#include <filesystem>
#include <system_error>

namespace language {

bool openModelFile(const std::string& path, std::ifstream& stream) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  stream.open(path, std::ios::in);
  return stream.good();
}

std::string canonicalPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path canonical = std::filesystem::canonical(path, error);
  return error ? std::string() : canonical.string();
}

std::string directoryOf(const std::string& filename) {
  const std::size_t backslash = filename.rfind('\\');
  const std::size_t slash = filename.rfind('/');
  std::size_t cut = 0;
  if (backslash != std::string::npos) cut = backslash;
  if (slash != std::string::npos && slash > cut) cut = slash;
  return filename.substr(0, cut);
}

}  // namespace language
