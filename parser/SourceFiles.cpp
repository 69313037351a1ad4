// Opening model files, telling them apart and naming their directories.
#include "parser/SourceFiles.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace language {

bool openModelFile(const std::string& path, std::ifstream& stream) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  stream.open(path, std::ios::in);
  return stream.good();
}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
  // Nothing in the path of a hard link shows that it names a file seen before; the standard
  // library can compare two paths but gives no key to look a file up by.
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uintmax_t>(status.st_dev),
                      static_cast<std::uintmax_t>(status.st_ino)};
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
