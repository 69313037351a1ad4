// Throughput of the main scanner and of the parser engine over growing model texts: the cost per
// byte must stay flat as the text grows, and deep nesting must cost no more than wide text.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "EngineDriver.h"
#include "parser/ErrorList.h"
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

void BM_ScanModelText(benchmark::State& state) {
  const std::string text = modelText(static_cast<int>(state.range(0)));
  language::ErrorList errors;
  for (auto _ : state) {
    std::istringstream in(text);
    language::Scanner scanner(&in, nullptr, &errors);
    language::location loc;
    language::BisonParser::semantic_type value;
    int tokens = 0;
    for (int kind; (kind = scanner.lex(&value, &loc)) != 0; ++tokens) {
      if (kind == language::BisonParser::token::INTEGER) {
        value.destroy<int>();
      } else if (kind == language::BisonParser::token::ID) {
        value.destroy<std::string>();
      }
    }
    benchmark::DoNotOptimize(tokens);
  }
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

}  // namespace
