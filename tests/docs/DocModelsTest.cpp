// The models and the sessions written in the README and in docs/ are true, so that the guide
// cannot go stale. A fenced block tagged "ozm" is a model file ("ozm file=<name>" names it, also
// in a folder of its own, for the blocks that import it); one tagged "ozm rejected" is a model
// that the checks refuse, and the next fenced block holds the problems they print, one a line.
// In a block tagged "sh", a line "$ <program> <arguments>" runs one of the programs on the last
// model before it (a rejected one too), saved as model.ozm (or, with no model before it, in the
// repository's root), and the lines up to the next "$ " are its standard output; a first or last
// line "..." stands for what is left out (both, for a part from the middle). A command may end
// in "< <file>" (its standard input is that file of the model's folder) and in "2>&1" (its
// standard error follows its standard output in the lines shown).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "interpreter/File.h"
#include "tests/e2e/ProgramCase.h"

namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = OZM_SOURCE_DIR;

struct Block {
  int line = 0;  // of the opening fence, counted from 1
  std::string tag;
  std::string text;
};

struct ModelBlock {
  int line = 0;
  std::string fileName;  // model.ozm unless the block names its file
  bool rejected = false;
  std::string text;
  std::string problems;  // what the checks print for a rejected model
};

std::vector<Block> fencedBlocks(const fs::path& doc) {
  std::ifstream in(doc);
  std::vector<Block> blocks;
  std::string line;
  bool inside = false;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.starts_with("```")) {
      if (inside) blocks.back().text += line + '\n';
    } else if (inside) {
      inside = false;
    } else {
      blocks.push_back({number, line.substr(3), ""});
      inside = true;
    }
  }
  return blocks;
}

/// A block without a tag that reads like a model would escape the loading below.
bool looksLikeModel(const Block& block) {
  std::istringstream lines(block.text);
  std::string line;
  while (std::getline(lines, line) && (line.empty() || line.starts_with("//"))) {
  }
  for (const char* start : {"interface ", "component ", "namespace ", "import ", "enum "}) {
    if (line.starts_with(start)) return true;
  }
  return false;
}

/// The model blocks of a doc; a malformed one is reported against the doc and its line.
std::vector<ModelBlock> modelBlocks(const std::string& docName) {
  const std::vector<Block> blocks = fencedBlocks(SourceDir / docName);
  std::vector<ModelBlock> models;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& block = blocks[i];
    const std::string where = docName + ":" + std::to_string(block.line);
    if (block.tag.empty() && looksLikeModel(block)) {
      ADD_FAILURE() << where << ": a model in a block without the tag \"ozm\"";
    }
    if (block.tag != "ozm" && !block.tag.starts_with("ozm ")) continue;
    ModelBlock model{block.line, "model.ozm", false, block.text, ""};
    const std::string options = block.tag.substr(3);
    if (options == " rejected") {
      model.rejected = true;
      if (i + 1 == blocks.size()) {
        ADD_FAILURE() << where << ": a rejected model without the block of its problems";
        continue;
      }
      model.problems = blocks[++i].text;
    } else if (options.starts_with(" file=")) {
      model.fileName = options.substr(6);
    } else if (!options.empty()) {
      ADD_FAILURE() << where << ": unknown tag \"" << block.tag << "\"";
      continue;
    }
    models.push_back(model);
  }
  return models;
}

/// A fresh folder per model: the front end loads a file of one path once per process.
fs::path scratchFolder(const std::string& docName, int line) {
  std::string name = docName + "_" + std::to_string(line);
  for (char& c : name) {
    if (c == '/' || c == '.') c = '_';
  }
  const fs::path folder =
      fs::temp_directory_path() / ("ozm_doc_models_" + std::to_string(::getpid())) / name;
  fs::create_directories(folder);
  return folder;
}

/// What loading the model prints: nothing when it loads, else its problems, one a line, with the
/// scratch folder taken out of the file names.
std::string loadProblems(const fs::path& folder, const std::string& fileName) {
  const std::string prefix = "Parsing failed: \n";
  try {
    File file((folder / fileName).string(), {});
    return "";
  } catch (const std::runtime_error& failure) {
    std::string text = failure.what();
    if (text.starts_with(prefix)) text.erase(0, prefix.size());
    const std::string folderText = folder.string() + "/";
    for (std::size_t at = text.find(folderText); at != std::string::npos;
         at = text.find(folderText, at)) {
      text.erase(at, folderText.size());
    }
    return text;
  }
}

std::vector<std::string> docNames() {
  std::vector<std::string> names{"README.md"};
  for (const auto& entry : fs::directory_iterator(SourceDir / "docs")) {
    if (entry.path().extension() == ".md")
      names.push_back("docs/" + entry.path().filename().string());
  }
  return names;
}

/// The model's scratch folder, holding it and every named file of the doc, ready to be imported.
fs::path writeModelFolder(const std::string& docName, const std::vector<ModelBlock>& models,
                          const ModelBlock& model) {
  const fs::path folder = scratchFolder(docName, model.line);
  for (const ModelBlock& other : models) {
    if (other.fileName == "model.ozm") continue;
    // A named file may lie in a folder of its own, as a library found through -I does.
    fs::create_directories((folder / other.fileName).parent_path());
    std::ofstream(folder / other.fileName) << other.text;
  }
  std::ofstream(folder / model.fileName) << model.text;
  return folder;
}

struct Session {
  int line = 0;                   // of the command
  std::vector<std::string> args;  // the program as written first
  std::string input;              // the file read as standard input; none when empty
  bool showsErrors = false;       // standard error follows standard output
  std::string expected;
};

/// Takes the redirections off the end of the command's words.
void takeRedirections(Session& session) {
  std::vector<std::string>& words = session.args;
  for (bool found = true; found && words.size() > 1;) {
    found = false;
    if (words.back() == "2>&1") {
      session.showsErrors = true;
      words.pop_back();
      found = true;
    } else if (words.size() > 2 && words[words.size() - 2] == "<") {
      session.input = words.back();
      words.resize(words.size() - 2);
      found = true;
    }
  }
}

/// The words of a command line; double quotes group, as the shell's do here.
std::vector<std::string> commandWords(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool quoted = false;
  bool inWord = false;
  for (const char c : command) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

std::vector<Session> sessions(const Block& block) {
  std::vector<Session> found;
  std::istringstream lines(block.text);
  std::string line;
  for (int number = block.line + 1; std::getline(lines, line); ++number) {
    if (line.starts_with("$ ")) {
      found.push_back({number, commandWords(line.substr(2)), "", false, ""});
      takeRedirections(found.back());
    } else if (!found.empty()) {
      found.back().expected += line + '\n';
    }
  }
  return found;
}

/// Whether the output is the expected text, where a first or last line "..." leaves out the
/// output's beginning or its end; with both, the text stands somewhere in the output, from the
/// start of a line.
bool shows(const std::string& output, std::string expected) {
  const std::string gap = "...\n";
  const bool beginningLeftOut = expected.starts_with(gap);
  if (beginningLeftOut) expected.erase(0, gap.size());
  const bool endLeftOut = expected.ends_with(gap);
  if (endLeftOut) expected.erase(expected.size() - gap.size());
  if (beginningLeftOut && endLeftOut) {
    return ("\n" + output).find("\n" + expected) != std::string::npos;
  }
  if (beginningLeftOut) return output.ends_with(expected);
  if (endLeftOut) return output.starts_with(expected);
  return output == expected;
}

class DocModels : public ::testing::TestWithParam<std::string> {};

TEST_P(DocModels, EveryModelLoadsOrFailsAsTheTextSays) {
  const std::string& docName = GetParam();
  const std::vector<ModelBlock> models = modelBlocks(docName);
  if (docName.starts_with("docs/")) {
    EXPECT_FALSE(models.empty()) << docName << ": no block tagged \"ozm\"";
  }
  for (const ModelBlock& model : models) {
    const fs::path folder = writeModelFolder(docName, models, model);
    EXPECT_EQ(loadProblems(folder, model.fileName), model.problems)
        << docName << ":" << model.line << ": the model "
        << (model.rejected ? "fails otherwise than the text says" : "does not load");
    fs::remove_all(folder);
  }
}

TEST_P(DocModels, EverySessionPrintsWhatTheTextShows) {
  const std::string& docName = GetParam();
  const std::vector<ModelBlock> models = modelBlocks(docName);
  for (const Block& block : fencedBlocks(SourceDir / docName)) {
    if (block.tag != "sh") continue;
    const ModelBlock* model = nullptr;
    for (const ModelBlock& candidate : models) {
      if (candidate.line < block.line && candidate.fileName == "model.ozm") {
        model = &candidate;
      }
    }
    const fs::path folder = model ? writeModelFolder(docName, models, *model) : SourceDir;
    for (const Session& session : sessions(block)) {
      // A session names the program by its path in a build or by its bare name.
      const std::string program =
          e2e::programPath(fs::path(session.args.front()).filename().string());
      if (program.empty()) continue;
      const std::vector<std::string> args(session.args.begin() + 1, session.args.end());
      const std::string where = docName + ":" + std::to_string(session.line);
      if (!session.input.empty()) {
        std::error_code failed;
        if (model) {
          fs::copy_file(folder / session.input, folder / "stdin",
                        fs::copy_options::overwrite_existing, failed);
        }
        if (!model || failed) {
          ADD_FAILURE() << where << ": no file '" << session.input << "' beside the model";
          continue;
        }
      }
      const e2e::ProgramOutcome outcome =
          e2e::PreparedCase(folder).run(program, session.args.front(), args);
      if (model) fs::remove(folder / "stdin");
      const std::string shown = outcome.out + (session.showsErrors ? outcome.err : "");
      EXPECT_TRUE(shows(shown, session.expected)) << where << ": the session prints otherwise:\n"
                                                  << outcome.out << outcome.err;
    }
    if (model) fs::remove_all(folder);
  }
}

INSTANTIATE_TEST_SUITE_P(Docs, DocModels, ::testing::ValuesIn(docNames()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

}  // namespace
