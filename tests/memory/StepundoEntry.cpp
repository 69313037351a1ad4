// The stepundo program compiled into the allocation test, its main renamed to stepundo_main.
#include "ProgramEntries.h"

#define main stepundo_main
#include "src/stepundo.cpp"
