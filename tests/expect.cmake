# The checks of the command-line scripts (cmake -P): each collects a
# failure in `failures`, and report_failures() ends the script with all of
# them, so one run shows every case that went wrong.
set(failures)

function(expect what got want)
  if(NOT "${got}" STREQUAL "${want}")
    set(failures ${failures} "${what}:\n--- got\n${got}\n--- expected\n${want}" PARENT_SCOPE)
  endif()
endfunction()

function(expect_match what got pattern)
  if(NOT "${got}" MATCHES "${pattern}")
    set(failures ${failures} "${what}: '${got}' does not match '${pattern}'" PARENT_SCOPE)
  endif()
endfunction()

macro(report_failures)
  if(failures)
    list(JOIN failures "\n\n" report)
    message(FATAL_ERROR "${report}")
  endif()
endmacro()
