# Copies INPUT to OUTPUT with the text FROM replaced by TO; fails unless FROM occurs exactly once,
# so that a tool version that words its output differently stops the build instead of slipping by.
file(READ "${INPUT}" content)
string(FIND "${content}" "${FROM}" first)
string(FIND "${content}" "${FROM}" last REVERSE)
if(first EQUAL -1)
  message(FATAL_ERROR "${INPUT}: expected text not found: ${FROM}")
endif()
if(NOT first EQUAL last)
  message(FATAL_ERROR "${INPUT}: expected text found more than once: ${FROM}")
endif()
string(REPLACE "${FROM}" "${TO}" content "${content}")
file(WRITE "${OUTPUT}" "${content}")
