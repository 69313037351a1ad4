// Reading a trace file while memory runs out. A line that cannot grow stops std::getline with
// the stream's badbit set and no exception; the reader must take that for the failed read it is,
// never for the end of the trace.
#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "FailingNew.h"
#include "interpreter/CommandLineUtil.h"

namespace {

struct Read {
  std::vector<std::string> trace;
  std::string failure;  // what the read threw; empty when it returned
  long thrown = 0;      // refusals made during the read, caught on the way or not
};

/// Reads the trace file with allocation `failAt` of the read refused.
Read readFailingAt(const std::string& path, long failAt) {
  failingnew::Counters counters;
  counters.failAt = failAt;
  Read read;
  failingnew::arm(&counters);
  try {
    read.trace = textsOf(readTraceFile(path));
    failingnew::arm(nullptr);
  } catch (const std::exception& failure) {
    failingnew::arm(nullptr);
    read.failure = failure.what();
  }
  read.thrown = counters.thrown;
  return read;
}

TEST(TraceFileUnderFailure, ALineThatCannotGrowIsAReadError) {
  const std::string path = ::testing::TempDir() + "ozm_trace_with_a_long_line";
  std::ofstream(path) << "M.a\n" << std::string(100000, 'x') << "\nM.b\n";
  const std::vector<std::string> whole = textsOf(readTraceFile(path));
  ASSERT_EQ(whole.size(), 3u);

  long readErrors = 0;
  for (long k = 1;; ++k) {
    const Read read = readFailingAt(path, k);
    if (read.thrown == 0) break;  // past the read's last allocation
    if (read.failure.empty()) {
      EXPECT_EQ(read.trace, whole) << "allocation " << k << " cut the trace short";
    } else if (read.failure != "std::bad_alloc") {
      EXPECT_EQ(read.failure, "cannot read trace file '" + path + "'") << "allocation " << k;
      ++readErrors;
    }
  }
  EXPECT_GT(readErrors, 0) << "no refusal was swallowed by the line reader";
  std::remove(path.c_str());
}

}  // namespace
