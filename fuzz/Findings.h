// What the fuzz targets over the programs' answers share: reporting a finding, faults already
// handed on, guarded calls, and the strict JSON check of diagrams.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace fuzzcheck {

/// Writes the finding to standard error and aborts, so that libFuzzer keeps the input.
[[noreturn]] void reportFinding(const std::string& what);

/// A fault already handed on: its message holds one of the '|'-separated texts of the
/// environment variable OZM_FUZZ_KNOWN. Empty or unset (the default) knows none, so that
/// every fault fails a run; a long triage run sets it to fuzz past the faults it has found.
bool isKnownFault(std::string_view message);

/// Calls `work`; an exception that escapes it is a finding unless it is a known fault.
/// Returns whether `work` ran to its end.
template <typename Work>
bool runGuarded(const char* what, Work&& work) {
  try {
    work();
    return true;
  } catch (const std::exception& failure) {
    if (!isKnownFault(failure.what())) {
      reportFinding(std::string(what) + " let an exception escape: " + failure.what());
    }
  } catch (...) {
    reportFinding(std::string(what) + " let an exception escape that is no std::exception");
  }
  return false;
}

/// Checks `json` with the strict checker, then with the library parser; a problem is a finding,
/// shown with the text near it.
void requireStrictJson(const char* what, std::string_view json);

}  // namespace fuzzcheck
