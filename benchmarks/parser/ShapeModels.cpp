// The model texts of the load ladder. Each text loads without errors; the benchmark checks it.
#include "ShapeModels.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace bench {

std::string mixedLines(int lines) {
  std::string text;
  for (int i = 0, written = 0; written < lines; ++i, written += 19) {
    const std::string n = std::to_string(i);
    text += "interface I" + n + " {\n  in bool e(D x);\n" +
            "  out void o(); extern D $int$;\n  behaviour {\n" +
            "    bool s = false;\n    [!s && 1 < 2] {\n" +
            "      on e: { s = true; reply(true); }\n    }\n" +
            "    [otherwise] on optional: o;\n  }\n}\n" + "component C" + n + " {\n  provides I" +
            n + " p;\n  requires I" + n + " r;\n" + "  behaviour {\n    bool b = false;\n" +
            "    [true] on p.e(x): { b = r.e(x); p.reply(b == true || false); }\n" + "  }\n}\n";
  }
  return text;
}

namespace {

std::string repeated(const std::string& part, int times) {
  std::string text;
  text.reserve(part.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

std::string numbered(const std::string& before, int i, const std::string& after) {
  return before + std::to_string(i) + after;
}

/// An interface with the in-event `e`, a state variable `b` and the given behaviour lines.
std::string interfaceWith(const std::string& statements) {
  return "interface I {\n  in void e();\n  behaviour {\n    bool b = false;\n" + statements +
         "  }\n}\n";
}

/// `I` with a trivial behaviour, for components to provide and require.
const char* const PortInterface = "interface I {\n  in void e();\n  behaviour { on e: {} }\n}\n";

/// A component providing `I` as `p`, with a state variable `b` and the given behaviour lines.
std::string componentWith(const std::string& statements) {
  return std::string(PortInterface) + "component C {\n  provides I p;\n  behaviour {\n" +
         "    bool b = false;\n" + statements + "  }\n}\n";
}

std::string nestedIfs(int depth) {
  return interfaceWith("on e: {\n" + repeated("if (b)\n", depth) + "b = true;\n}\n");
}

std::string nestedGuards(int depth) {
  return interfaceWith(repeated("[b]\n", depth) + "on e: {}\n");
}

// Blocking statements cannot nest in one another: each level of a guard nest holds one.
std::string blockingAtEveryDepth(int depth) {
  return componentWith(repeated("[b] { blocking on p.e(): {}\n", depth) + repeated("}", depth) +
                       "\n");
}

std::string nestedBraces(int depth) {
  return interfaceWith("on e: {\n" + repeated("{\n", depth) + "b = true;\n" + repeated("}", depth) +
                       "\n}\n");
}

std::string statementList(int length) {
  return interfaceWith("on e: {\n" + repeated("b = !b;\n", length) + "}\n");
}

// Bare event names, each a statement that the resolver rewrites into an action, in one list.
std::string actionList(int length) {
  return "interface I {\n  in void e();\n  out void o();\n  behaviour {\n    on e: {\n" +
         repeated("o;\n", length) + "}\n  }\n}\n";
}

std::string functionName(int i, int count) {
  return "f" + std::to_string(i % count);
}

/// `count` functions, function i calling function i + 1; the last calls f0 when `ring`.
std::string functions(int count, bool ring) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const bool calls = i + 1 < count || ring;
    text += "void " + functionName(i, count) + "() { " +
            (calls ? functionName(i + 1, count) + "(); " : "") + "}\n";
  }
  return interfaceWith(text + "on e: { f0(); }\n");
}

std::string functionChain(int count) {
  return functions(count, false);
}
std::string functionRing(int count) {
  return functions(count, true);
}

// A dense call graph: function i calls the next four around a ring, one call per branch, so
// that every function is recursive and every recursive call is a tail call.
std::string functionMesh(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "void " + functionName(i, count) + "() { if (b) { " + functionName(i + 1, count) +
            "(); } else if (b) { " + functionName(i + 2, count) + "(); } else if (b) { " +
            functionName(i + 3, count) + "(); } else { " + functionName(i + 4, count) + "(); } }\n";
  }
  return interfaceWith(text + "on e: { f0(); }\n");
}

// Every function calls itself in one branch and the next in the other: a chain of recursive
// functions, each its own cycle, so that the tail-recursion rule asks about calls that leave it.
std::string functionSelfChain(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::string self = functionName(i, count);
    const std::string next = i + 1 < count ? functionName(i + 1, count) + "(); " : "";
    text += "void " + self + "() { if (b) { " + self + "(); } else { " + next + "} }\n";
  }
  return interfaceWith(text + "on e: { f0(); }\n");
}

// Pairs of functions in layers, each calling both functions of the next layer: no function is
// recursive, and the number of call paths doubles with every layer.
std::string functionLattice(int count) {
  const int layers = count / 2;
  std::string text;
  for (int layer = 0; layer < layers; ++layer) {
    const std::string next = std::to_string(layer + 1);
    const std::string body =
        layer + 1 < layers ? "{ a" + next + "(); b" + next + "(); }\n" : "{ }\n";
    text += numbered("void a", layer, "() ") + body + numbered("void b", layer, "() ") + body;
  }
  return interfaceWith(text + "on e: { a0(); }\n");
}

std::string eventsOfOneInterface(int count) {
  std::string events;
  std::string handlers;
  for (int i = 0; i < count; ++i) {
    events += numbered("  in void e", i, "();\n");
    handlers += numbered("    on e", i, ": {}\n");
  }
  return "interface I {\n" + events + "  behaviour {\n" + handlers + "  }\n}\n";
}

std::string providedPorts(int count) {
  std::string ports;
  std::string handlers;
  for (int i = 0; i < count; ++i) {
    ports += numbered("  provides I p", i, ";\n");
    handlers += numbered("    on p", i, ".e(): {}\n");
  }
  return std::string(PortInterface) + "component C {\n" + ports + "  behaviour {\n" + handlers +
         "  }\n}\n";
}

// Instances c0 to c<count-1> of one component, each requiring what the next provides.
std::string systemChain(int count) {
  std::string instances;
  std::string bindings = "    p <=> c0.p;\n";
  for (int i = 0; i < count; ++i) {
    instances += numbered("    C c", i, ";\n");
    const std::string next = i + 1 < count ? numbered("c", i + 1, ".p") : "r";
    bindings += numbered("    c", i, ".r <=> " + next + ";\n");
  }
  return std::string(PortInterface) +
         "component C {\n  provides I p;\n  requires I r;\n"
         "  behaviour { on p.e(): { r.e(); } }\n}\n"
         "component S {\n  provides I p;\n  requires I r;\n  system {\n" +
         instances + bindings + "  }\n}\n";
}

std::string andChain(int operands) {
  return interfaceWith("[b\n" + repeated("&& b\n", operands - 1) + "] on e: {}\n");
}

std::string elseIfChain(int branches) {
  return interfaceWith("on e: {\nif (b) b = true;\n" +
                       repeated("else if (b) b = true;\n", branches - 1) + "}\n");
}

/// The richer seed models side by side: seven interfaces in the global namespace, a namespace,
/// systems, an asynchronous port, `illegal` and `blocking`.
const char* const RichModels[] = {"gate.ozm", "relay.ozm", "vending.ozm", "workbench.ozm"};
/// Every name those models declare outside an interface or a component.
const std::set<std::string> RichGlobalNames = {
    "Level",  "ISensor", "ILog", "IPanel", "Gate",  "IJob",   "ISync", "Relay",
    "Worker", "Plant",   "shop", "Vendor", "ITask", "IStart", "Hand",  "Bench"};

std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool isWordChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

/// `text` with every word of `names` followed by `suffix`.
std::string renamed(const std::string& text, const std::set<std::string>& names,
                    const std::string& suffix) {
  std::string result;
  result.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size();) {
    if (!isWordChar(text[i])) {
      result += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && isWordChar(text[end])) ++end;
    const std::string word = text.substr(i, end - i);
    result += names.count(word) != 0 ? word + suffix : word;
    i = end;
  }
  return result;
}

std::string richModels() {
  std::string text;
  for (const char* file : RichModels) text += fileText(std::string(OZM_FUZZ_MODELS_DIR "/") + file);
  return text;
}

// Copies of the rich models, each with its global names numbered: what a real model of many
// files looks like, with a global namespace that grows with the model.
std::string richCopies(int lines) {
  static const std::string unit = richModels();
  static const auto unitLines = static_cast<int>(std::count(unit.begin(), unit.end(), '\n'));
  std::string text;
  for (int i = 0, written = 0; written < lines; ++i, written += unitLines) {
    text += renamed(unit, RichGlobalNames, "_" + std::to_string(i));
  }
  return text;
}

/// One unit of the realistic shape, its names numbered with `@`: a namespace of two enumerations
/// and three interfaces (events with parameters and replies, guards nested two deep), and a
/// namespace of an interface, two components (provided, required, injected and asynchronous
/// ports, replies, nested guards) and, in a nested namespace, a system binding their instances.
const char* const RealisticUnit = R"(namespace hw_@ {
  enum Mode { Off, Idle, Busy, Fault };
  subint Level { 0 .. 3 };
  extern Raw $int$;

  interface ISensor {
    in void arm();
    in void disarm();
    in Mode mode();
    in bool above(Raw min);
    out void tripped();
    out void cleared();
    behaviour {
      Mode m = Mode.Off;
      Level n = 0;
      [m == Mode.Off] {
        on arm: m = Mode.Idle;
        on disarm: illegal;
        on mode: reply(m);
        on above: reply(false);
      }
      [m != Mode.Off] {
        [m == Mode.Idle] {
          on arm: illegal;
          on disarm: m = Mode.Off;
          on mode: reply(Mode.Idle);
          on above: reply(n > 1);
          on optional: { m = Mode.Busy; tripped; }
        }
        [otherwise] {
          on arm, disarm: illegal;
          on mode: reply(m);
          on above: reply(true);
          [n < 3] on optional: { n = n + 1; m = Mode.Idle; cleared; }
          [n == 3] on inevitable: { m = Mode.Fault; cleared; }
        }
      }
    }
  }

  interface ILog {
    in void note();
    behaviour {
      on note: {}
    }
  }

  interface IDrive {
    in Mode start();
    in void stop();
    out void done();
    behaviour {
      bool running = false;
      [!running] {
        on start: { running = true; reply(Mode.Busy); }
        on stop: {}
      }
      [running] {
        on start: reply(Mode.Fault);
        on stop: running = false;
        on optional: { done; running = false; }
      }
    }
  }
}

namespace app_@ {
  interface IPanel {
    in void start();
    in bool busy();
    in hw_@.Mode status();
    out void alert();
    behaviour {
      bool started = false;
      [!started] {
        on start: started = true;
        on busy: reply(false);
        on status: reply(hw_@.Mode.Off);
      }
      [started] {
        on start: {}
        on busy: reply(true);
        on busy: reply(false);
        on status: reply(hw_@.Mode.Idle);
        on optional: alert;
      }
    }
  }

  component Gate {
    provides IPanel panel;
    requires hw_@.ISensor front;
    requires hw_@.ISensor back;
    requires hw_@.IDrive drive;
    requires injected hw_@.ILog log;
    behaviour {
      requires ozm.async later;
      bool started = false;
      hw_@.Mode m = hw_@.Mode.Off;
      [!started] {
        on panel.start(): { front.arm(); back.arm(); started = true; }
        on panel.busy(): panel.reply(false);
        on panel.status(): panel.reply(m);
      }
      [started] {
        on panel.start(): {}
        on panel.busy(): panel.reply(m == hw_@.Mode.Busy);
        on panel.status(): panel.reply(m);
        [m == hw_@.Mode.Off] {
          on front.tripped(): { m = drive.start(); log.note(); }
          on back.tripped(): later.req();
        }
        [m != hw_@.Mode.Off] {
          on front.tripped(), back.tripped(): {
            if (m == hw_@.Mode.Busy) panel.alert(); else log.note();
          }
          on drive.done(): { m = hw_@.Mode.Off; panel.alert(); }
        }
        on later.ack(): {
          hw_@.Mode s = front.mode();
          if (s == hw_@.Mode.Fault) { drive.stop(); panel.alert(); }
        }
      }
      on front.cleared(), back.cleared(): log.note();
    }
  }

  component Motor {
    provides hw_@.IDrive drive;
    behaviour {
      requires ozm.async spin;
      bool running = false;
      [!running] {
        on drive.start(): { spin.req(); running = true; drive.reply(hw_@.Mode.Busy); }
        on drive.stop(): {}
      }
      [running] {
        on drive.start(): drive.reply(hw_@.Mode.Fault);
        on drive.stop(): { spin.clr(); running = false; }
        on spin.ack(): { running = false; drive.done(); }
      }
    }
  }

  namespace ctl {
    component Plant {
      provides app_@.IPanel panel;
      requires hw_@.ISensor front;
      requires hw_@.ISensor back;
      system {
        app_@.Gate gate;
        app_@.Motor motor;
        panel <=> gate.panel;
        gate.front <=> front;
        gate.back <=> back;
        gate.drive <=> motor.drive;
      }
    }
  }
}
)";

/// `text` with every `@` replaced by `number`.
std::string numberedUnit(const char* text, const std::string& number) {
  std::string result;
  for (const char* c = text; *c != 0; ++c) {
    if (*c == '@') {
      result += number;
    } else {
      result += *c;
    }
  }
  return result;
}

// What an editor's model of many files looks like: distinct namespaces with interfaces and
// components that name each other across them, asynchronous ports and systems in every unit.
std::string realistic(int lines) {
  static const auto unitLines = static_cast<int>(std::count(
      RealisticUnit, RealisticUnit + std::char_traits<char>::length(RealisticUnit), '\n'));
  std::string text;
  for (int i = 0, written = 0; written < lines; ++i, written += unitLines) {
    text += numberedUnit(RealisticUnit, std::to_string(i));
  }
  return text;
}

// One namespace opened again for every interface, as files of one library each do: the merge
// of the namespaces must not cost the length of the merged lists for every opening.
std::string reopenedNamespace(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += numbered("namespace lib {\n  interface I", i,
                     " {\n    in void a();\n    behaviour {\n      on a: {}\n    }\n  }\n}\n");
  }
  return text;
}

const std::vector<int> Decades = {100, 1000, 10000};
const std::vector<int> NextDecade = {100000};

}  // namespace

const std::vector<Shape>& loadShapes() {
  static const std::vector<Shape> shapes = {
      {"MixedLines", "line", mixedLines, {1000, 10000, 100000}, {1000000}},
      {"RichCopies", "line", richCopies, {1000, 10000, 100000}, {1000000}},
      {"Realistic", "line", realistic, {1000, 10000, 100000}, {1000000}},
      {"NestedIf", "level", nestedIfs, Decades, NextDecade},
      {"NestedGuards", "level", nestedGuards, Decades, NextDecade},
      {"BlockingAtEveryDepth", "level", blockingAtEveryDepth, Decades, NextDecade},
      {"NestedBraces", "level", nestedBraces, Decades, NextDecade},
      {"StatementList", "statement", statementList, Decades, NextDecade},
      {"ActionList", "statement", actionList, Decades, NextDecade},
      {"FunctionChain", "function", functionChain, Decades, NextDecade},
      {"FunctionRing", "function", functionRing, Decades, NextDecade},
      {"FunctionSelfChain", "function", functionSelfChain, Decades, NextDecade},
      // The lattice has 2^(n/2) call paths: it shows whether the recursion analysis follows
      // paths or visits functions.
      {"FunctionMesh", "function", functionMesh, Decades, NextDecade},
      {"FunctionLattice", "function", functionLattice, Decades, NextDecade},
      {"EventsOfOneInterface", "event", eventsOfOneInterface, Decades, NextDecade},
      {"ProvidedPorts", "port", providedPorts, Decades, NextDecade},
      {"ReopenedNamespace", "namespace", reopenedNamespace, Decades, NextDecade},
      {"SystemChain", "instance", systemChain, Decades, NextDecade},
      {"AndChain", "operand", andChain, Decades, NextDecade},
      {"ElseIfChain", "branch", elseIfChain, Decades, NextDecade},
  };
  return shapes;
}

}  // namespace bench
