// The command-line option scheme shared by the programs, the reading, splitting and channel
// filtering of named event traces, and the start-up every program goes through.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/InternedText.h"

namespace ozm {
class ModelDeclaration;
}

/// Long option name to value: list values joined by kListValueSeparator, a flag's value is
/// "true".
using OptionMap = std::map<std::string, std::string>;
/// Joins the values of a list option. An argument ends at its first NUL, so no value holds one
/// and every value comes back whole, also one with a newline in it.
inline constexpr char kListValueSeparator = '\0';
/// Option letter to long option name.
using OptionTable = std::map<char, std::string>;

/// Reads argv[1..argc-1]; arguments that are not options go to `defaultOption`. Unknown
/// letters are reported on standard error and skipped.
OptionMap getOptions(int argc, const char* const argv[], OptionTable listOptions,
                     OptionTable valuedOptions, OptionTable boolOptions, const char& defaultOption);

/// An option given with the empty text counts as absent.
bool hasOption(const OptionMap& om, const std::string& name);
std::string getOption(const OptionMap& om, const std::string& name);
std::vector<std::string> getOptionList(const OptionMap& om, const std::string& name);

/// One event per line, without one carriage return at its end; lines left empty are skipped,
/// everything else is kept as it stands, but for everything up to and including the first
/// `strippedPrefix` in the line, which is dropped (none when it is empty). Stops at the end of
/// the input or at a failed read, which the stream's badbit tells apart.
EventTrace readInputTrace(std::istream& inputTraceStream, std::string_view strippedPrefix = {});

/// Appends the pieces of `str` between separators of `any` to `out`, then drops from `out`
/// every empty piece and every piece holding '<' (queue-flush markers). `str` is consumed.
void string_split(std::string& str, std::string any, std::vector<std::string>& out);

/// Every event, with everything up to and including the first "channelName." removed; a trace
/// handed over is stripped in place.
std::vector<std::string> stripOffCspChannelName(std::vector<std::string> namedEventTrace,
                                                const std::string& channelName);

/// The trace in the file at `path`, one event per line, stripped as readInputTrace strips; a
/// file that cannot be opened, or not be read to its end, throws std::runtime_error.
EventTrace readTraceFile(const std::string& path, std::string_view strippedPrefix = {});

/// The events of a trace given as text: separated by commas, blanks or newlines.
std::vector<std::string> splitTraceText(std::string text);

/// The trace of a run: from the "tracefile" option's file, else split from the "trace"
/// option's text, else read from standard input; each event stripped as readInputTrace strips.
/// A trace file that cannot be opened, or a trace file or standard input that cannot be read to
/// its end, throws std::runtime_error.
EventTrace readNamedEventTrace(const OptionMap& options, std::string_view strippedPrefix = {});

/// How a program takes its trace: as written, or in the interpreter's naming, in which an
/// interface's events go without the interface's name and dot.
enum class TraceNaming { AsWritten, Interpreter };
/// What an event of the model's trace loses in the interpreter's naming: the interface's name
/// and a dot; nothing for another model.
std::string interpreterNamingPrefix(const ozm::ModelDeclaration& model);

/// A program's own options, made when the run asks for them: a table built before the run's
/// handler could run out of memory where no failure is caught.
using OptionTableSource = const OptionTable& (*)();
/// The table of a program without options of its own.
const OptionTable& noOwnOptions();

using ManualPrinter = std::function<void(const std::string& programName)>;
using ModelAnswer = std::function<void(const OptionMap& options, const ozm::ModelDeclaration& model,
                                       EventTrace namedEventTrace)>;

/// What becomes of what a run built (the loaded model, a program's search), once the run ends.
enum class ModelAtEnd { Freed, LeftToExit };

/// For `LeftToExit`, once per type and process: the pointer keeps `owned` reachable until the
/// system takes it back, so a leak check finds nothing. It is volatile lest a store that nothing
/// reads be left out, and with it the allocation.
template <class T>
const T& keepUntilExit(std::unique_ptr<T> owned) {
  static T* volatile kept = nullptr;
  kept = owned.release();
  return *kept;
}

/// The whole run of a program over one model: reads the options -m, -f (also the bare
/// argument), -t, -T, -I and -h plus the program's own, prints the manual without a model name
/// or model file or on -h, loads the file, finds the model, reads the named event trace and
/// lets `answer` write the result; the trace is in the interpreter's naming when `naming` asks
/// for it, stripped as it is read, so that no event is held in both namings. Exit status 1 after
/// the manual, for a model not found and for anything thrown on the way, which is reported on
/// standard error (its message, "out of memory" for std::bad_alloc, or "unknown exception" for what
/// is no std::exception); else 0. What the run writes to std::cout reaches standard output in large
/// pieces; a write that fails there, on a full disk, a file at its size limit, a closed descriptor
/// or a pipe whose reader has left (SIGPIPE and SIGXFSZ are ignored from here on), ends the run
/// with status 1 and the line "cannot write the answer: " followed by the system's text for the
/// error. A non-blocking standard output that is full is waited for. A program's `main`, whose
/// process ends with the run, leaves the loaded model to the system
/// (`LeftToExit`, once per process): freeing it object by object would cost a twentieth of the
/// run. It stays reachable, so a leak check finds nothing. Any other caller frees it, and so
/// does the sanitized build, whose leak check cannot follow the store's tagged list blocks.
int runModelProgram(int argc, const char* const argv[], OptionTableSource ownValuedOptions,
                    OptionTableSource ownBoolOptions, const ManualPrinter& printManual,
                    const ModelAnswer& answer, ModelAtEnd atEnd = ModelAtEnd::Freed,
                    TraceNaming naming = TraceNaming::AsWritten);
