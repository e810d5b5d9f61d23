# Runs one example of examples/ as a transcript case: the example's answers
# on standard input, its deck expected byte for byte, an empty error output
# and exit status 0.
#
#   cmake -DPROGRAM=path [-DEMULATOR=wine] -DANSWERS=x.answers -DDECK=X.DAT -DWORK=scratch -P run_example.cmake
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM ANSWERS DECK WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_example: ${var} is not set")
  endif()
endforeach()

# The case folder is put together beside the run's own work folder, which
# run_transcript.cmake empties first.
file(REMOVE_RECURSE "${WORK}")
get_filename_component(deck_name "${DECK}" NAME)
file(MAKE_DIRECTORY "${WORK}/case/files")
file(COPY_FILE "${ANSWERS}" "${WORK}/case/answers")
file(COPY_FILE "${DECK}" "${WORK}/case/files/${deck_name}")

set(CASE "${WORK}/case")
set(WORK "${WORK}/run")
include("${CMAKE_CURRENT_LIST_DIR}/run_transcript.cmake")
