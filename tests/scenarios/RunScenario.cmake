# Runs one scenario and compares its output with the expected file; without one
# (EXPECTED empty) the scenario only has to run to the end.
execute_process(COMMAND ${REPLAY} ${SCENARIO}
                OUTPUT_FILE ${ACTUAL}
                ERROR_VARIABLE errors
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dezuzivoz-replay exited with ${result}: ${errors}")
endif()
if(NOT EXPECTED)
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${ACTUAL}
                RESULT_VARIABLE different)
if(different)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "output differs from ${EXPECTED}")
endif()
