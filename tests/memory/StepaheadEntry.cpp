// The stepahead program compiled into the allocation test, its main renamed to stepahead_main.
#include "ProgramEntries.h"

#define main stepahead_main
#include "src/stepahead.cpp"
