// The trace fuzz target's models and dictionary: every model file loads cleanly, and the
// dictionary, written by hand, names every event, channel and reply value of every model.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "interpreter/File.h"
#include "ozm/EventSets.h"
#include "ozm/Utilities.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> modelFiles() {
  std::vector<fs::path> paths;
  for (const char* folder : {OZM_FUZZ_EXAMPLES, OZM_FUZZ_MODELS}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() == ".ozm") paths.push_back(entry.path());
    }
  }
  return paths;
}

/// The quoted values of the dictionary's entries (name="value").
std::set<std::string> dictionaryValues() {
  std::set<std::string> values;
  std::ifstream in(OZM_FUZZ_TRACE_DICT);
  for (std::string line; std::getline(in, line);) {
    const std::size_t open = line.find("=\"");
    if (line.starts_with("#") || open == std::string::npos || line.back() != '"') continue;
    values.insert(line.substr(open + 2, line.size() - open - 3));
  }
  return values;
}

/// What a named event trace of the model is made of: events and reply values, each channel
/// name with its dot.
std::set<std::string> traceWords(const ozm::ModelDeclaration& model) {
  std::set<std::string> words;
  if (model.asInterfaceDeclaration() != nullptr) words.insert(model.getName() + ".");
  std::vector<ozm::PortEvent> events = ozm::ObservableEvents(model);
  if (model.hasBehaviour()) {
    const auto internal = ozm::InternalEvents(model);
    events.insert(events.end(), internal.begin(), internal.end());
  }
  for (const ozm::PortEvent& event : events) {
    words.insert(event.event_str());
    if (event.HasPort()) words.insert(event.GetPort().getName() + ".");
    for (const ozm::PortReturn& reply : event.PortReturns()) words.insert(reply.value_str());
  }
  return words;
}

TEST(TraceModels, LoadCleanlyAndTheDictionaryNamesTheirWords) {
  const std::set<std::string> dictionary = dictionaryValues();
  const std::vector<fs::path> paths = modelFiles();
  ASSERT_FALSE(paths.empty());
  for (const fs::path& path : paths) {
    SCOPED_TRACE(path.string());
    std::unique_ptr<File> file;
    try {
      file = std::make_unique<File>(path.string(), std::vector<std::string>{});
    } catch (const std::exception& failure) {
      ADD_FAILURE() << failure.what();
      continue;
    }
    EXPECT_FALSE(file->ModelNames().empty());
    for (const std::string& name : file->ModelNames()) {
      const ozm::ModelDeclaration* model = file->TryGetModel(name);
      ASSERT_NE(model, nullptr) << name;
      for (const std::string& word : traceWords(*model)) {
        EXPECT_TRUE(dictionary.count(word) != 0)
            << name << ": \"" << word << "\" not in the dictionary";
      }
    }
  }
}

}  // namespace
