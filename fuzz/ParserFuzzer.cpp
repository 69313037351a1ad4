// libFuzzer target: arbitrary bytes as a model text read from standard input, through the whole
// front end (scanner, grammar, model-building actions and the semantic passes).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include "objectmodel/ObjectModel.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "front-end property violated: %s\n", what);
  std::abort();
}

}  // namespace

// Imports are searched in the working directory, so scripts/fuzz.sh runs this target in an empty
// one. The set of files already parsed is process-wide; it only ever holds names that the input
// tried to import, which were not found.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ozm::Factory factory;
  om::ObjectModel model(factory);
  model.createRecursive("ozm::Root");
  language::Parser parser(model);
  std::istringstream in(text);
  try {
    const bool ok = parser.parseStream(in, "stdin", std::vector<std::string>{}, true, true, true);
    require(!ok || !parser.hasErrors(), "a parse that recorded a problem does not succeed");
    std::ostringstream printed;
    parser.printErrors(printed);
  } catch (const std::exception&) {
    // Every program ends an exception of the library with its message and exit status 1.
  }
  return 0;
}
