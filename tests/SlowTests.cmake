# The cases that take more than a few seconds in a release build, labelled `slow` so that a
# quick loop can leave them out (`ctest -LE slow`). Read by CTest after each folder's tests are
# discovered; a name that a folder does not hold is ignored there.
set_tests_properties(
  metagen_description_checks
  ImportTest.LongChainOfImportsLoadsEveryFileOnce
  Ladder/Stress.AnswersWithAModelOrALocatedError/HundredThousandStatementsInOneCompound
  Stepping/ProgramCase.PrintsTheExpectedOutcome/stepahead_a_hundred_thousand_levels_of_nested_blocks
  Stepping/ProgramCase.PrintsTheExpectedOutcome/stepahead_memory_runs_out_while_loading
  Stepping/ProgramCase.PrintsTheExpectedOutcome/stepahead_model_file_of_100_megabytes
  Stepping/ProgramCase.PrintsTheExpectedOutcome/stepahead_a_hundred_thousand_declarations
  Stepping/ProgramCase.PrintsTheExpectedOutcome/stepahead_import_chain_of_ten_thousand_files
  Stepping/ProgramCase.PrintsTheExpectedOutcome/stepahead_trace_line_longer_than_memory_allows
  Stepping/ProgramCase.PrintsTheExpectedOutcome/stepahead_trace_file_of_a_million_events
  Stepping/ProgramCase.PrintsTheExpectedOutcome/stepundo_trace_file_of_a_million_events
  Stepping/ProgramCase.PrintsTheExpectedOutcome/stepundo_memory_runs_out_during_the_search
  Lanechart/ProgramCase.PrintsTheExpectedOutcome/memory_runs_out_during_the_search
  Lanechart/ProgramCase.PrintsTheExpectedOutcome/trace_file_of_a_million_events
  Lanechart/ProgramCase.PrintsTheExpectedOutcome/long_accepted_trace_file
  PROPERTIES LABELS slow)
