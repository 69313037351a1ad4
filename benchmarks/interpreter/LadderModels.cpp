// Loading the ladder's models through the tool runtime, as the programs load theirs.
#include "LadderModels.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>

#include "interpreter/File.h"

namespace ladder {

namespace {

// The reference points into the given file's model, so it holds only while that File lives. A
// missing name becomes an exception, which the ladder's runner turns into an error of that one
// benchmark.
const ozm::ModelDeclaration& lookUp(const File& file, const std::string& name) {
  const ozm::ModelDeclaration* model = file.TryGetModel(name);
  if (model == nullptr) throw std::runtime_error("benchmark model '" + name + "' not found");
  return *model;
}

/// Loaded files stay for the whole run, so that a benchmark's repeated calls parse nothing.
std::map<std::string, std::unique_ptr<File>>& loadedFiles() {
  static std::map<std::string, std::unique_ptr<File>> files;
  return files;
}

/// File loads from a path, so a model text goes through a scratch file of this process.
std::unique_ptr<File> loadText(const std::string& text) {
  static int counter = 0;
  // The process id keeps parallel runs apart and the counter keeps the texts of one run apart:
  // process 4711 writes ozm-ladder-4711-0.ozm, then ozm-ladder-4711-1.ozm.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("ozm-ladder-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".ozm");
  // The unnamed stream ends with this statement, so the text is flushed and the file closed before
  // File opens it.
  std::ofstream(path) << text;
  // Deletes the scratch file on leaving the function, after the File has been built and also when
  // its constructor throws.
  struct Remove {
    std::filesystem::path path;
    ~Remove() { std::filesystem::remove(path); }
  } scratch{path};
  return std::make_unique<File>(path.string(), std::vector<std::string>());
}

}  // namespace

const ozm::ModelDeclaration& exampleModel(const std::string& name) {
  const std::string path = OZM_EXAMPLES_DIR "/switch.ozm";
  // A first request inserts an empty pointer, filled through this reference. If loading throws,
  // the entry stays empty and the next call tries again.
  std::unique_ptr<File>& file = loadedFiles()[path];
  if (!file) file = std::make_unique<File>(path, std::vector<std::string>());
  return lookUp(*file, name);
}

const ozm::ModelDeclaration& textModel(const std::string& text) {
  // The whole text is the key, so each size of a generated model gets its own entry; the prefix
  // keeps texts apart from the paths that exampleModel uses.
  std::unique_ptr<File>& file = loadedFiles()["text:" + text];
  if (!file) file = loadText(text);
  return lookUp(*file, "I");
}

Trace repeated(const Trace& pattern, std::size_t events) {
  Trace trace;
  trace.reserve(events);
  // A pattern of 4 and 10 events gives 8 entries, as a third round would reach 12. The pattern
  // must not be empty, or the trace would never grow and the loop never end.
  while (trace.size() + pattern.size() <= events)
    trace.insert(trace.end(), pattern.begin(), pattern.end());
  return trace;
}

// With k calls there are 2^k ways: a trace of 28 events holds 14 calls, so 16384 ways.
std::string nondeterministicText() {
  return "interface I { in void a(); behaviour { on a: {} on a: {} } }\n";
}

// Three calls give 8 paths, yet b can only be true or false at the end of each.
std::string twoHandlersComponentText() {
  return "interface P { in void a(); behaviour { on a: {} } }\n"
         "component I { provides P p; behaviour { bool b = false; on p.a(): b = !b; on p.a(): {} "
         "} }\n";
}

std::string tailRecursiveText() {
  return "interface I { in void a(); out void o(); behaviour { void f() { o; f(); } on a: f(); } "
         "}\n";
}

std::string nestedBracesText(std::size_t depth) {
  return "interface I { in void a(); behaviour { on a: " + std::string(depth, '{') +
         std::string(depth, '}') + " } }\n";
}

// Each level leaves one brace open and the tail closes them all. The flag starts true and is only
// ever set to true, so no test stops the descent.
std::string nestedIfsText(std::size_t depth) {
  std::string body;
  for (std::size_t i = 0; i < depth; ++i) body += "if (b) { b = true; ";
  return "interface I { in void a(); behaviour { bool b = true; on a: " + body +
         std::string(depth, '}') + " } }\n";
}

std::string longListText(std::size_t length) {
  std::string body;
  for (std::size_t i = 0; i < length; ++i) body += "b = true; ";
  return "interface I { in void a(); behaviour { bool b = false; on a: { " + body + "} } }\n";
}

// The handler replies E.v0, so at least one value is needed; 3 values give the list v0, v1, v2.
std::string enumReplyText(std::size_t values) {
  std::string list;
  for (std::size_t i = 0; i < values; ++i) list += (i == 0 ? "v" : ", v") + std::to_string(i);
  return "enum E { " + list + " };\n" +
         "interface I { in E get(); behaviour { on get: reply(E.v0); } }\n";
}

std::string declarationBlockText(std::size_t count) {
  std::string body;
  for (std::size_t i = 0; i < count; ++i) body += "bool x" + std::to_string(i) + " = true; ";
  return "interface I { in void a(); behaviour { on a: { " + body + "} } }\n";
}

std::string queuedNotificationsText() {
  return "interface P { in void a(); behaviour { on a: {} } }\n"
         "interface N { out void n(); behaviour { on optional: n; } }\n"
         "component I { provides P p; requires external N r; "
         "behaviour { on r.n(): {} on p.a(): {} } }\n";
}

// The level's number goes into the variable's name, so no inner declaration repeats an outer one:
// x0, x1 and so on.
std::string declaredAtEveryLevelText(std::size_t depth) {
  std::string body;
  for (std::size_t i = 0; i < depth; ++i) body += "if (b) { bool x" + std::to_string(i) + " = b; ";
  return "interface I { in void a(); behaviour { bool b = true; on a: " + body +
         std::string(depth, '}') + " } }\n";
}

}  // namespace ladder
