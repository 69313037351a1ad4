# Derives the engine's grammar from the main grammar: the same rules, tables and actions, bound to
# a recording driver instead of the model-building parser class. Bison takes the namespace as an
# option; what it has no option for (the driver's type and the code that declares it) is edited
# here. Every replaced text must occur exactly once, so that a change of the main grammar that
# these edits no longer fit stops the build.
file(READ "${INPUT}" grammar)

function(replace_once from to)
  string(FIND "${grammar}" "${from}" first)
  string(FIND "${grammar}" "${from}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "${INPUT}: expected exactly one occurrence of: ${from}")
  endif()
  string(REPLACE "${from}" "${to}" grammar "${grammar}")
  set(grammar "${grammar}" PARENT_SCOPE)
endfunction()

replace_once("%parse-param { language::Parser& driver }" "%parse-param { enginetest::Driver& driver }")
replace_once("namespace language {\nclass Parser;\n}" "namespace enginetest {\nclass Driver;\n}")
replace_once("#include \"parser/Parser.h\"\n#include \"parser/Scanner.h\"" "#include \"EngineDriver.h\"")
file(WRITE "${OUTPUT}" "${grammar}")
