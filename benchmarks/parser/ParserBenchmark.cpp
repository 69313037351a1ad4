// Throughput of the main scanner and of the parser engine over growing model texts: the cost per
// byte must stay flat as the text grows, and deep nesting must cost no more than wide text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "EngineDriver.h"
#include "objectmodel/ObjectModel.h"
#include "ozm/AllClasses.g.h"
#include "ozm/Factory.g.h"
#include "parser/ErrorList.h"
#include "parser/Parser.h"
#include "parser/Scanner.h"

namespace {

/// A model text of `interfaces` interfaces, each with events, a type and a small behaviour.
std::string modelText(int interfaces) {
  std::string text = "namespace bench {\n";
  for (int i = 0; i < interfaces; ++i) {
    const std::string n = std::to_string(i);
    text += "interface I" + n + " {\n  enum E { a, b, c };\n  in bool e(in int x, out E y);\n" +
            "  out void o();\n  behaviour {\n    E s = E.a; // state\n" +
            "    [s == E.a && !(x < 3)] { on e(v <- w): { s = E.b; reply(true); } }\n" +
            "    [otherwise] on optional: o; /* done */\n  }\n}\n";
  }
  return text + "}\n";
}

bool carriesText(int kind) {
  using token = language::BisonParser::token;
  return kind == token::ID || kind == token::DOLLARSTRING || kind == token::IMPORT ||
         kind == token::IMPORTED || kind == token::FILE || kind == token::DIR;
}

/// The number of tokens in `text`, each value released as the parser would.
long scanTokens(const std::string& text, language::ErrorList& errors) {
  std::istringstream in(text);
  language::Scanner scanner(&in, nullptr, &errors);
  language::location loc;
  language::BisonParser::semantic_type value;
  long tokens = 0;
  for (int kind; (kind = scanner.lex(&value, &loc)) != 0; ++tokens) {
    if (kind == language::BisonParser::token::INTEGER) {
      value.destroy<int>();
    } else if (carriesText(kind)) {
      value.destroy<std::string>();
    }
  }
  return tokens;
}

void BM_ScanModelText(benchmark::State& state) {
  const std::string text = modelText(static_cast<int>(state.range(0)));
  language::ErrorList errors;
  for (auto _ : state) benchmark::DoNotOptimize(scanTokens(text, errors));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ScanModelText)->RangeMultiplier(10)->Range(10, 10000);

void BM_ParseModelText(benchmark::State& state) {
  const std::string text = modelText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::istringstream in(text);
    enginetest::Driver driver(in, "bench.ozm");
    driver.m_Recording = false;
    benchmark::DoNotOptimize(driver.parse());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ParseModelText)->RangeMultiplier(10)->Range(10, 10000);

void BM_ParseDeepNesting(benchmark::State& state) {
  const std::size_t depth = static_cast<std::size_t>(state.range(0));
  const std::string text = "interface I { behaviour { x = " + std::string(depth, '(') + "1" +
                           std::string(depth, ')') + "; } }";
  for (auto _ : state) {
    std::istringstream in(text);
    enginetest::Driver driver(in, "deep.ozm");
    driver.m_Recording = false;
    benchmark::DoNotOptimize(driver.parse());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_ParseDeepNesting)->RangeMultiplier(10)->Range(1000, 1000000);

/// A model of at least `lines` lines: pairs of an interface and a component using it, with
/// guards, handlers, replies and expressions in their behaviours.
std::string modelOfLines(int lines) {
  std::string text;
  for (int i = 0, written = 0; written < lines; ++i, written += 19) {
    const std::string n = std::to_string(i);
    text += "interface I" + n + " {\n  in bool e(D x);\n" +
            "  out void o(); extern D $int$;\n  behaviour {\n" +
            "    bool s = false;\n    [!s && 1 < 2] {\n" +
            "      on e: { s = true; reply(true); }\n    }\n" +
            "    [otherwise] on optional: o;\n  }\n}\n" +
            "component C" + n + " {\n  provides I" + n + " p;\n  requires I" + n + " r;\n" +
            "  behaviour {\n    bool b = false;\n" +
            "    [true] on p.e(x): { b = r.e(x); p.reply(b == true || false); }\n" +
            "  }\n}\n";
  }
  return text;
}

const std::string& linesModel(int lines) {
  static std::map<int, std::string> made;
  auto found = made.find(lines);
  if (found == made.end()) found = made.emplace(lines, modelOfLines(lines)).first;
  return found->second;
}

void reportLines(benchmark::State& state, const std::string& text) {
  const auto lines = std::count(text.begin(), text.end(), '\n');
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * lines);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
  state.counters["ns_per_line"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * lines,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The floor: reading the same bytes and counting their newlines.
void BM_LinesNewlineCount(benchmark::State& state) {
  const std::string& text = linesModel(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::istringstream in(text);
    std::string line;
    long count = 0;
    while (std::getline(in, line)) ++count;
    benchmark::DoNotOptimize(count);
  }
  reportLines(state, text);
}
BENCHMARK(BM_LinesNewlineCount)->RangeMultiplier(10)->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);

void BM_LinesScanOnly(benchmark::State& state) {
  const std::string& text = linesModel(static_cast<int>(state.range(0)));
  language::ErrorList errors;
  for (auto _ : state) benchmark::DoNotOptimize(scanTokens(text, errors));
  reportLines(state, text);
}
BENCHMARK(BM_LinesScanOnly)->RangeMultiplier(10)->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);

// Scanning, parsing, building the model objects and the semantic passes.
void BM_LinesWholeParse(benchmark::State& state) {
  const std::string& text = linesModel(static_cast<int>(state.range(0)));
  ozm::Factory factory;
  for (auto _ : state) {
    auto model = std::make_unique<om::ObjectModel>(factory);
    model->createRecursive(ozm::Root::ClassName);
    bool ok = false;
    {
      language::Parser parser(*model);
      std::istringstream in(text);
      ok = parser.parseStream(in, "bench.ozm", {}, false, true, true);
    }
    if (!ok) {
      state.SkipWithError("the benchmark model does not parse");
      break;
    }
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  reportLines(state, text);
}
BENCHMARK(BM_LinesWholeParse)->RangeMultiplier(10)->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
