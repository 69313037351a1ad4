// Opening model files and naming their directories, as the driver and the import search do.
#pragma once

#include <fstream>
#include <string>

namespace language {

/// Opens a model file for reading. Only a regular file counts: a directory or a device would
/// fail later, inside the scanner, and end the process; here it is a file that cannot be opened.
bool openModelFile(const std::string& path, std::ifstream& stream);

/// The absolute path of the file that `path` leads to, free of links, "." and ".."; "" when it
/// leads to nothing.
std::string canonicalPath(const std::string& path);

/// The directory part of a path: up to the last "/" or "\", without the separator; "" when the
/// path has none or the separator stands first.
std::string directoryOf(const std::string& filename);

}  // namespace language
