// The command-line option scheme shared by the programs, named event trace input and the
// programs' common start-up.
#include "interpreter/CommandLineUtil.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>

#include "interpreter/AnswerOutput.h"
#include "interpreter/File.h"
#include "interpreter/TraceChannel.h"
#include "interpreter/TraceLines.h"
#include "objectmodel/HugePageHeap.h"
#include "objectmodel/SizedBlocks.h"

namespace {

bool isOptionArgument(const std::string& arg) {
  return arg.size() >= 2 && arg[0] == '-';
}

/// The argument after index i, when there is one and it can be a value (no leading '-').
const char* valueAfter(int i, int argc, const char* const argv[]) {
  if (i >= argc - 1) return nullptr;
  const char* next = argv[i + 1];
  return next[0] == '-' ? nullptr : next;
}

void appendListValue(OptionMap& options, const std::string& name, const std::string& value) {
  auto found = options.find(name);
  if (found == options.end()) {
    options.emplace(name, value);
  } else {
    found->second += kListValueSeparator;
    found->second += value;
  }
}

/// The trace of `in`, read to the end of its input. A read that failed on the way throws
/// `failure`: the events before it are no answer to the question asked. `cFile` is the C stream
/// beneath `in` when `in` reads through C's buffer, where a failed read leaves only C's error
/// flag and looks to `in` like the end of the input.
EventTrace readWholeTrace(std::istream& in, const std::string& failure,
                          std::string_view strippedPrefix, std::FILE* cFile = nullptr) {
  EventTrace trace = readInputTrace(in, strippedPrefix);
  if (in.bad() || (cFile != nullptr && std::ferror(cFile) != 0)) {
    throw std::runtime_error(failure);
  }
  return trace;
}

}  // namespace

OptionMap getOptions(int argc, const char* const argv[], OptionTable listOptions,
                     OptionTable valuedOptions, OptionTable boolOptions,
                     const char& defaultOption) {
  OptionMap options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i] ? argv[i] : "";
    if (!isOptionArgument(arg)) {
      auto target = valuedOptions.find(defaultOption);
      if (target != valuedOptions.end()) options[target->second] = arg;
      continue;
    }
    const char letter = arg[1];
    if (auto list = listOptions.find(letter); list != listOptions.end()) {
      if (const char* value = valueAfter(i, argc, argv)) {
        appendListValue(options, list->second, value);
        ++i;
      }
    } else if (auto valued = valuedOptions.find(letter); valued != valuedOptions.end()) {
      if (const char* value = valueAfter(i, argc, argv)) {
        options[valued->second] = value;
        ++i;
      }
    } else if (auto flag = boolOptions.find(letter); flag != boolOptions.end()) {
      options[flag->second] = "true";
    } else {
      std::cerr << "unknown option: '" << arg << "' ignored" << std::endl;
    }
  }
  return options;
}

bool hasOption(const OptionMap& om, const std::string& name) {
  auto found = om.find(name);
  return found != om.end() && !found->second.empty();
}

std::string getOption(const OptionMap& om, const std::string& name) {
  return hasOption(om, name) ? om.at(name) : std::string();
}

std::vector<std::string> getOptionList(const OptionMap& om, const std::string& name) {
  std::vector<std::string> values;
  if (!hasOption(om, name)) return values;
  const std::string& joined = om.at(name);
  std::size_t start = 0;
  while (start < joined.size()) {
    const std::size_t end = joined.find(kListValueSeparator, start);
    if (end == std::string::npos) {
      values.push_back(joined.substr(start));
      break;
    }
    values.push_back(joined.substr(start, end - start));
    start = end + 1;
  }
  return values;
}

namespace {

/// Takes what the stream's buffer holds in one piece, at least one character unless the input
/// has ended: whatever the buffer's get area holds, else a block read through it. Only a read
/// past the get area can fail, and it fails before handing out anything, as a line read does.
std::size_t takeBlock(std::streambuf& buffer, std::string& block) {
  using Traits = std::streambuf::traits_type;
  std::streamsize available = buffer.in_avail();
  if (available <= 0) {
    if (Traits::eq_int_type(buffer.sgetc(), Traits::eof())) return 0;
    available = buffer.in_avail();
  }
  const auto size = static_cast<std::streamsize>(block.size());
  const std::streamsize wanted = available > 0 && available < size ? available : size;
  return static_cast<std::size_t>(std::max<std::streamsize>(0, buffer.sgetn(block.data(), wanted)));
}

}  // namespace

namespace {

/// Appends the lines of one block; `partial` holds the start of a line that the blocks before
/// did not end, and then holds the end of this block that no newline ends.
void appendBlock(std::string_view text, std::string& partial, TraceLines& lines,
                 EventTrace& trace) {
  if (!partial.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      partial.append(text);
      return;
    }
    partial.append(text.substr(0, end));
    lines.appendLine(partial, trace);
    partial.clear();
    text.remove_prefix(end + 1);
  }
  partial.append(text.substr(lines.appendLines(text, trace)));
}

}  // namespace

// Read in large blocks and split in place: a trace of millions of lines costs finding its line
// ends, and interning each distinct line once, not a stream extraction per line. The stream
// ends as a line-by-line read leaves it: at its end, or bad after a read that threw, without the
// line that the failure cut.
EventTrace readInputTrace(std::istream& inputTraceStream, std::string_view strippedPrefix) {
  EventTrace trace;
  const std::istream::sentry ready(inputTraceStream, true);
  if (!ready) return trace;
  std::string block(std::size_t{1} << 16, '\0');
  std::string partial;
  TraceLines lines(strippedPrefix);
  try {
    for (std::size_t got; (got = takeBlock(*inputTraceStream.rdbuf(), block)) != 0;)
      appendBlock(std::string_view(block.data(), got), partial, lines, trace);
  } catch (...) {
    inputTraceStream.setstate(std::ios_base::badbit);
    return trace;
  }
  if (!partial.empty()) lines.appendLine(partial, trace);
  inputTraceStream.setstate(std::ios_base::eofbit | std::ios_base::failbit);
  return trace;
}

void string_split(std::string& str, std::string any, std::vector<std::string>& out) {
  // Walks by index so that a long trace text is split in linear time.
  std::size_t start = 0;
  while (start < str.size()) {
    const std::size_t p = str.find_first_of(any, start);
    if (p == start) {
      ++start;
    } else if (p == std::string::npos) {
      out.push_back(str.substr(start));
      break;
    } else {
      out.push_back(str.substr(start, p - start));
      start = p + 1;
    }
  }
  str.erase(0, std::min(start, str.size()));
  std::erase_if(out, [](const std::string& piece) {
    return piece.empty() || piece.find('<') != std::string::npos;
  });
}

namespace {

std::vector<std::string> stripEach(std::vector<std::string> namedEventTrace,
                                   std::string_view prefix) {
  for (std::string& event : namedEventTrace) {
    std::string_view kept = event;
    stripThroughFirst(kept, prefix);
    event.erase(0, event.size() - kept.size());
  }
  return namedEventTrace;
}

}  // namespace

std::vector<std::string> stripOffCspChannelName(std::vector<std::string> namedEventTrace,
                                                const std::string& channelName) {
  return stripEach(std::move(namedEventTrace), channel::prefixOf(channelName));
}

EventTrace readTraceFile(const std::string& path, std::string_view strippedPrefix) {
  std::ifstream traceFile(path);
  // A trace file that cannot be read is no empty trace: answering it would hide the mistake.
  std::error_code ignored;
  if (!traceFile || std::filesystem::is_directory(path, ignored)) {
    throw std::runtime_error("cannot open trace file '" + path + "'");
  }
  return readWholeTrace(traceFile, "cannot read trace file '" + path + "'", strippedPrefix);
}

std::vector<std::string> splitTraceText(std::string text) {
  std::vector<std::string> trace;
  string_split(text, ", \n", trace);
  return trace;
}

EventTrace readNamedEventTrace(const OptionMap& options, std::string_view strippedPrefix) {
  if (options.count("tracefile") != 0)
    return readTraceFile(options.at("tracefile"), strippedPrefix);
  if (options.count("trace") != 0)
    return internAll(stripEach(splitTraceText(options.at("trace")), strippedPrefix));
  return readWholeTrace(std::cin, "cannot read the trace from standard input", strippedPrefix,
                        stdin);
}

std::string interpreterNamingPrefix(const ozm::ModelDeclaration& model) {
  return model.asInterfaceDeclaration() != nullptr ? channel::prefixOf(model.getName()) : "";
}

namespace {

OptionMap readProgramOptions(int argc, const char* const argv[], OptionTableSource ownValuedOptions,
                             OptionTableSource ownBoolOptions) {
  OptionTable valuedOptions{
      {'m', "modelname"}, {'t', "tracefile"}, {'T', "trace"}, {'f', "modelpath"}};
  valuedOptions.insert(ownValuedOptions().begin(), ownValuedOptions().end());
  OptionTable boolOptions{{'h', "help"}};
  boolOptions.insert(ownBoolOptions().begin(), ownBoolOptions().end());
  return getOptions(argc, argv, {{'I', "includepath"}}, valuedOptions, boolOptions, 'f');
}

/// Whether the model can be left to the system. Not under AddressSanitizer (where the store
/// hands out heap blocks): a one-word identity list holds its block's address tagged, out of the
/// leak check's sight, so the model is freed there like any other caller's.
bool leavesModelToExit(ModelAtEnd atEnd) {
  return atEnd == ModelAtEnd::LeftToExit && !om::blocks::kUsesHeap;
}

int runModelProgramUnguarded(int argc, const char* const argv[], OptionTableSource ownValuedOptions,
                             OptionTableSource ownBoolOptions, const ManualPrinter& printManual,
                             const ModelAnswer& answer, ModelAtEnd atEnd, TraceNaming naming) {
  const OptionMap options = readProgramOptions(argc, argv, ownValuedOptions, ownBoolOptions);
  if (!hasOption(options, "modelname") || !hasOption(options, "modelpath") ||
      hasOption(options, "help")) {
    printManual(argc > 0 ? argv[0] : "");
    return 1;
  }
  auto loaded = std::make_unique<File>(getOption(options, "modelpath"),
                                       getOptionList(options, "includepath"));
  const File& file = leavesModelToExit(atEnd) ? keepUntilExit(std::move(loaded)) : *loaded;
  const std::string modelName = getOption(options, "modelname");
  const ozm::ModelDeclaration* model = file.TryGetModel(modelName);
  if (model == nullptr) {
    std::cerr << "Model '" << modelName << "' not found." << std::endl;
    return 1;
  }
  const std::string stripped =
      naming == TraceNaming::Interpreter ? interpreterNamingPrefix(*model) : "";
  answer(options, *model, readNamedEventTrace(options, stripped));
  return 0;
}

/// The last word of a failed run: `text`, then `reason` when given. Standard error may itself
/// fail (it may have been closed, or set to throw); the run then ends silently with the same
/// status.
void reportFailure(const char* text, const char* reason = "") noexcept {
  try {
    std::cerr << text << reason << std::endl;
  } catch (...) {
  }
}

int runModelProgramGuarded(int argc, const char* const argv[], OptionTableSource ownValuedOptions,
                           OptionTableSource ownBoolOptions, const ManualPrinter& printManual,
                           const ModelAnswer& answer, ModelAtEnd atEnd, TraceNaming naming) {
  // Everything the run does, down to reading its options and printing its manual, may fail
  // (memory runs out, a stream throws); none of it may end the program without a status.
  try {
    return runModelProgramUnguarded(argc, argv, ownValuedOptions, ownBoolOptions, printManual,
                                    answer, atEnd, naming);
  } catch (const std::bad_alloc&) {
    // The library's own name for it tells a user nothing.
    reportFailure("out of memory");
  } catch (const std::exception& failure) {
    reportFailure(failure.what());
  } catch (...) {
    reportFailure("unknown exception");
  }
  return 1;
}

}  // namespace

const OptionTable& noOwnOptions() {
  static const OptionTable none;
  return none;
}

int runModelProgram(int argc, const char* const argv[], OptionTableSource ownValuedOptions,
                    OptionTableSource ownBoolOptions, const ManualPrinter& printManual,
                    const ModelAnswer& answer, ModelAtEnd atEnd, TraceNaming naming) {
  // A reader that leaves early, or a file that reaches its size limit, makes a failed write,
  // reported below, not a signal that ends the run unseen.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  om::heap::growInHugePages();
  AnswerOutput output;
  const int status = runModelProgramGuarded(argc, argv, ownValuedOptions, ownBoolOptions,
                                            printManual, answer, atEnd, naming);
  // An answer that did not reach its reader is no success, whatever the run found.
  if (const int error = output.finish(); error != 0) {
    reportFailure("cannot write the answer: ", std::strerror(error));
    return 1;
  }
  return status;
}
