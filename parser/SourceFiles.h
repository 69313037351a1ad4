// Opening model files, telling them apart and naming their directories, as the driver and the
// import search do.
#pragma once

#include <compare>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace language {

/// Opens a model file for reading. Only a regular file counts: a directory or a device would
/// fail later, inside the scanner, and end the process; here it is a file that cannot be opened.
bool openModelFile(const std::string& path, std::ifstream& stream);

/// What tells one file from another, whatever name, symbolic link or hard link leads to it.
struct FileIdentity {
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

/// The identity of the file that `path` leads to; none when it leads to nothing.
std::optional<FileIdentity> fileIdentity(const std::string& path);

/// The directory part of a path: up to the last "/" or "\", without the separator; "" when the
/// path has none or the separator stands first.
std::string directoryOf(const std::string& filename);

}  // namespace language
