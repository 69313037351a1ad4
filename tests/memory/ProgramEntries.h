// The three programs' mains as functions the allocation test can call in a forked child: each
// program's own source is compiled in with its main renamed (LanechartEntry.cpp and its two
// siblings), so that the test runs exactly what the program runs.
#pragma once

int lanechart_main(int argc, char* argv[]);
int stepahead_main(int argc, char* argv[]);
int stepundo_main(int argc, char* argv[]);
