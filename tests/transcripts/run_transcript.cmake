# Runs one transcript case: the program with the case's answers on standard
# input, in a fresh work folder; then compares the exit status, standard
# output, standard error and every expected file byte for byte.
#
#   cmake -DPROGRAM=path [-DEMULATOR=wine] -DCASE=case-folder -DWORK=scratch -P run_transcript.cmake
#
# A case folder holds:
#   answers   the bytes of standard input (required)
#   args      command-line arguments, one per line (optional)
#   status    the expected exit status (default 0)
#   stdout    the expected screen bytes (optional: not compared when absent)
#   stdout_has*    files whose bytes must each appear in standard output
#   stdout_lacks*  files whose bytes must not appear in standard output
#   stderr    the expected error output (default: empty)
#   before/   files put into the work folder before the run (optional)
#   files/    files expected in the work folder after the run, byte for byte
#   absent    names, one per line, that must not exist after the run
#   wrapper   a POSIX shell script that runs the program (its command is
#             "$@") after setting up what a folder cannot hold: process
#             limits, permissions, another user. It runs in the work folder
#             and exits 77, with the reason on standard error, to skip the
#             case. Cases with a wrapper are skipped where there is no
#             /bin/sh or the program runs under an emulator.
#   posix_only  why the case holds only on POSIX systems; the Windows
#             build does not run it (tests/CMakeLists.txt)
cmake_minimum_required(VERSION 3.25)

foreach(var PROGRAM CASE WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_transcript: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/run")
if(IS_DIRECTORY "${CASE}/before")
  file(COPY "${CASE}/before/" DESTINATION "${WORK}/run")
endif()

set(args)
if(EXISTS "${CASE}/args")
  file(STRINGS "${CASE}/args" args)
endif()

set(command ${EMULATOR} "${PROGRAM}" ${args})
if(EXISTS "${CASE}/wrapper")
  if(CMAKE_HOST_WIN32 OR EMULATOR OR NOT EXISTS /bin/sh)
    message("transcript skipped: ${CASE} needs a POSIX shell and a native program")
    return()
  endif()
  set(command /bin/sh "${CASE}/wrapper" ${command})
endif()

execute_process(
  COMMAND ${command}
  WORKING_DIRECTORY "${WORK}/run"
  INPUT_FILE "${CASE}/answers"
  OUTPUT_FILE "${WORK}/stdout"
  ERROR_FILE "${WORK}/stderr"
  RESULT_VARIABLE status
  TIMEOUT 120)

if(EXISTS "${CASE}/wrapper" AND status STREQUAL "77")
  file(READ "${WORK}/stderr" reason)
  string(STRIP "${reason}" reason)
  message("transcript skipped: ${reason}")
  return()
endif()

set(failures)
set(expected_status 0)
if(EXISTS "${CASE}/status")
  file(STRINGS "${CASE}/status" expected_status LIMIT_COUNT 1)
endif()
if(NOT "${status}" STREQUAL "${expected_status}")
  list(APPEND failures "exit status ${status}, expected ${expected_status}")
endif()

function(compare expected actual what)
  if(NOT EXISTS "${actual}")
    set(failures ${failures} "${what}: missing" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${expected}" "${actual}" RESULT_VARIABLE differs)
  if(differs)
    set(failures ${failures} "${what}: differs (expected ${expected}, got ${actual})" PARENT_SCOPE)
  endif()
endfunction()

if(EXISTS "${CASE}/stdout")
  compare("${CASE}/stdout" "${WORK}/stdout" "standard output")
endif()
file(GLOB has_parts "${CASE}/stdout_has*")
file(GLOB lacks_parts "${CASE}/stdout_lacks*")
if(has_parts OR lacks_parts)
  file(READ "${WORK}/stdout" out_text)
  foreach(part IN LISTS has_parts lacks_parts)
    file(READ "${part}" part_text)
    string(FIND "${out_text}" "${part_text}" at)
    get_filename_component(part_name "${part}" NAME)
    if(part IN_LIST has_parts AND at EQUAL -1)
      list(APPEND failures "standard output lacks the bytes of ${part_name}")
    elseif(part IN_LIST lacks_parts AND NOT at EQUAL -1)
      list(APPEND failures "standard output holds the bytes of ${part_name}")
    endif()
  endforeach()
endif()

if(EXISTS "${CASE}/stderr")
  compare("${CASE}/stderr" "${WORK}/stderr" "standard error")
else()
  file(SIZE "${WORK}/stderr" err_size)
  if(err_size GREATER 0)
    file(READ "${WORK}/stderr" err_text)
    list(APPEND failures "standard error not empty: ${err_text}")
  endif()
endif()

if(IS_DIRECTORY "${CASE}/files")
  file(GLOB_RECURSE expected_files RELATIVE "${CASE}/files" "${CASE}/files/*")
  foreach(f IN LISTS expected_files)
    compare("${CASE}/files/${f}" "${WORK}/run/${f}" "file ${f}")
  endforeach()
endif()
if(EXISTS "${CASE}/absent")
  file(STRINGS "${CASE}/absent" absent_names)
  foreach(f IN LISTS absent_names)
    if(EXISTS "${WORK}/run/${f}")
      list(APPEND failures "file ${f} exists but must not")
    endif()
  endforeach()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "transcript ${CASE}:\n  ${text}")
endif()
