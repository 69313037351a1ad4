// The three programs in one executable that the allocation test starts afresh for every run, so
// that the refused request may be any of the process's, those before main included. The first
// argument names the program; the rest are its own.
#include <cstring>

#include "FailingNew.h"
#include "ProgramEntries.h"

int main(int argc, char* argv[]) {
  failingnew::noteMainBegins();
  if (argc < 2) return 2;
  int (*const entries[])(int, char**) = {lanechart_main, stepahead_main, stepundo_main};
  const char* const names[] = {"lanechart", "stepahead", "stepundo"};
  for (int i = 0; i < 3; ++i) {
    if (std::strcmp(argv[1], names[i]) == 0) return entries[i](argc - 1, argv + 1);
  }
  return 2;
}
