# Helpers of the check scripts that ctest runs with cmake -P.

# Runs a command and fails the check, with what it printed, unless it succeeds; its output
# (standard output and error together) is left in `out`.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${status}):\n${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(expect_equal what got wanted)
  if(NOT got STREQUAL wanted)
    message(FATAL_ERROR "${what}: '${got}', expected '${wanted}'")
  endif()
endfunction()
