// The lanechart program compiled into the allocation test, its main renamed to lanechart_main.
#include "ProgramEntries.h"

#define main lanechart_main
#include "src/lanechart.cpp"
