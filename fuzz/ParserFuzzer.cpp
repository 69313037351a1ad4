// libFuzzer target: arbitrary bytes as a model text read from standard input, through the whole
// front end (scanner, grammar, model-building actions and the semantic passes). Problems of the
// text belong in the error list, so an exception that escapes the parse is a finding, but for
// the pre-parser's verdict on an imported file and running out of memory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/OMException.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/Factory.g.h"
#include "parser/Parser.h"

namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "front-end property violated: %s\n", what);
  std::abort();
}

[[noreturn]] void escaped(const char* kind, const char* what) {
  std::fprintf(stderr, "front-end property violated: %s escaped the parse: %s\n", kind, what);
  std::abort();
}

/// The one model-text problem that the front end throws instead of listing: a syntax error that
/// the pre-parser finds in an imported file.
bool isDesignedFailure(const om::OMException& e) {
  return std::string_view(e.what()).starts_with("unexpected pre-parser error: ");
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
  } catch (const om::OMException& e) {
    if (!isDesignedFailure(e)) escaped("an object-model exception", e.what());
  } catch (const std::bad_alloc&) {
    // The input asked for more than the fuzzer's memory limit grants.
  } catch (const std::exception& e) {
    escaped("an exception", e.what());
  }
  return 0;
}
