// Opening model files: only regular files open; directories are named as the import search does.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "parser/SourceFiles.h"

namespace {

TEST(OpenModelFile, OpensARegularFileOnly) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::filesystem::path file = dir / "ozm_source_files_test.ozm";
  { std::ofstream(file) << "interface I {}"; }
  std::ifstream stream;
  EXPECT_TRUE(language::openModelFile(file.string(), stream));
  std::string first;
  stream >> first;
  EXPECT_EQ(first, "interface");
  std::filesystem::remove(file);

  std::ifstream missing;
  EXPECT_FALSE(language::openModelFile(file.string(), missing));
  // A directory opens as a stream on some systems and then fails inside the scanner.
  std::ifstream directory;
  EXPECT_FALSE(language::openModelFile(dir.string(), directory));
  EXPECT_FALSE(directory.is_open());
}

TEST(DirectoryOf, CutsAtTheLastSeparatorOfEitherKind) {
  EXPECT_EQ(language::directoryOf("models/a.ozm"), "models");
  EXPECT_EQ(language::directoryOf("lib\\sub/b.ozm"), "lib\\sub");
  EXPECT_EQ(language::directoryOf("lib/sub\\b.ozm"), "lib/sub");
  EXPECT_EQ(language::directoryOf("a.ozm"), "");
  EXPECT_EQ(language::directoryOf("/a.ozm"), "");
}

}  // namespace
