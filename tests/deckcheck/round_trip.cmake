# Round trip of decks through deckcheck: answers -> pvtdeck -> deck ->
# deckcheck --answers -> pvtdeck -> the identical deck, byte for byte.
#
#   cmake -DPVTDECK=path -DDECKCHECK=path [-DEMULATOR=wine] -DWORK=scratch
#         (-DGENERATOR=path -DSEED=n -DCOUNT=k | -DEXAMPLES=folder -DCASES=folder [-DWINDOWS=ON])
#         -P round_trip.cmake
#
# With GENERATOR: COUNT random sessions of the given seed, each creating
# DECK.DAT; deckcheck must find no error in any of them.
# With EXAMPLES and CASES: every EXAMPLES/*.answers, and every transcript
# case (CASES/*/answers) that ends normally and expects files; each file it
# writes is a deck (a Windows build leaves out the cases marked posix_only).
# A case file that deckcheck finds errors in, or gives no
# answers for, is passed over with the reason: it is not the deck of one
# create pass (a second pass into the same file), or holds what answers
# cannot give (a field of asterisks).
cmake_minimum_required(VERSION 3.25)

foreach(var PVTDECK DECKCHECK WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "round_trip: ${var} is not set")
  endif()
endforeach()

set(failures)
set(checked 0)

# Runs pvtdeck with `answers` on standard input in a fresh folder `dir`,
# which first gets the files of the folder `before` when there is one.
function(run_pvtdeck answers dir args before status_var)
  file(REMOVE_RECURSE "${dir}")
  file(MAKE_DIRECTORY "${dir}")
  if(before AND IS_DIRECTORY "${before}")
    file(COPY "${before}/" DESTINATION "${dir}")
  endif()
  execute_process(COMMAND ${EMULATOR} "${PVTDECK}" ${args}
    WORKING_DIRECTORY "${dir}" INPUT_FILE "${answers}"
    OUTPUT_FILE "${dir}.screen" ERROR_FILE "${dir}.err"
    RESULT_VARIABLE status TIMEOUT 120)
  set(${status_var} "${status}" PARENT_SCOPE)
endfunction()

# The round trip of one deck file, written again as DECK.DAT (its own name
# may be a device name or too long for the file name reply). Not `strict`:
# a deck that deckcheck finds errors in, or refuses answers for, is passed
# over with the reason.
function(round_trip deck tag strict)
  set(name DECK.DAT)
  execute_process(COMMAND ${EMULATOR} "${DECKCHECK}" "${deck}"
    OUTPUT_FILE "${WORK}/${tag}.listing" ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
  if(status EQUAL 2 AND NOT strict)
    message(STATUS "passed over ${tag}: deckcheck finds errors in it:\n${err}")
    return()
  endif()
  if(NOT status MATCHES "^[01]$")
    set(failures ${failures} "${tag}: deckcheck ${deck} exits ${status}:\n${err}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${EMULATOR} "${DECKCHECK}" --answers --name "${name}" "${deck}"
    OUTPUT_FILE "${WORK}/${tag}.again" ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 120)
  if(status EQUAL 2 AND NOT strict)
    message(STATUS "passed over ${tag}: deckcheck gives no answers for it:\n${err}")
    return()
  endif()
  if(NOT status EQUAL 0)
    set(failures ${failures} "${tag}: deckcheck --answers exits ${status}:\n${err}" PARENT_SCOPE)
    return()
  endif()
  run_pvtdeck("${WORK}/${tag}.again" "${WORK}/${tag}.second" "" "" status)
  if(NOT status EQUAL 0)
    set(failures ${failures} "${tag}: pvtdeck on the answers of deckcheck exits ${status}" PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${deck}" "${WORK}/${tag}.second/${name}"
    RESULT_VARIABLE differs)
  if(differs)
    set(failures ${failures} "${tag}: the deck written again differs (${deck} and ${WORK}/${tag}.second/${name})"
        PARENT_SCOPE)
    return()
  endif()
  math(EXPR n "${checked} + 1")
  set(checked ${n} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

if(DEFINED GENERATOR)
  file(MAKE_DIRECTORY "${WORK}/sessions")
  execute_process(COMMAND ${EMULATOR} "${GENERATOR}" "${SEED}" "${COUNT}" "${WORK}/sessions" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "round_trip: the session generator exits ${status}")
  endif()
  file(GLOB sessions "${WORK}/sessions/*.answers")
  foreach(answers IN LISTS sessions)
    get_filename_component(tag "${answers}" NAME_WE)
    run_pvtdeck("${answers}" "${WORK}/${tag}.first" "" "" status)
    if(NOT status EQUAL 0)
      list(APPEND failures "${tag}: pvtdeck on ${answers} exits ${status}")
      continue()
    endif()
    round_trip("${WORK}/${tag}.first/DECK.DAT" "${tag}" TRUE)
  endforeach()
else()
  set(runs)
  if(DEFINED EXAMPLES)
    file(GLOB examples "${EXAMPLES}/*.answers")
    foreach(answers IN LISTS examples)
      get_filename_component(tag "${answers}" NAME_WE)
      run_pvtdeck("${answers}" "${WORK}/example_${tag}" "" "" status)
      if(NOT status EQUAL 0)
        list(APPEND failures "example ${tag}: pvtdeck exits ${status}")
        continue()
      endif()
      file(GLOB decks RELATIVE "${WORK}/example_${tag}" "${WORK}/example_${tag}/*")
      foreach(deck IN LISTS decks)
        round_trip("${WORK}/example_${tag}/${deck}" "example_${tag}_${deck}" TRUE)
      endforeach()
    endforeach()
  endif()
  if(DEFINED CASES)
    file(GLOB cases LIST_DIRECTORIES true "${CASES}/*")
    foreach(case IN LISTS cases)
      get_filename_component(tag "${case}" NAME)
      if(NOT EXISTS "${case}/answers" OR NOT IS_DIRECTORY "${case}/files")
        continue()
      endif()
      if(WINDOWS AND EXISTS "${case}/posix_only")
        continue()
      endif()
      set(expected 0)
      if(EXISTS "${case}/status")
        file(STRINGS "${case}/status" expected LIMIT_COUNT 1)
      endif()
      if(NOT expected EQUAL 0)
        continue()
      endif()
      set(args)
      if(EXISTS "${case}/args")
        file(STRINGS "${case}/args" args)
      endif()
      set(dir "${WORK}/case_${tag}")
      run_pvtdeck("${case}/answers" "${dir}" "${args}" "${case}/before" status)
      if(NOT status EQUAL 0)
        list(APPEND failures "case ${tag}: pvtdeck exits ${status}")
        continue()
      endif()
      file(GLOB decks RELATIVE "${case}/files" "${case}/files/*")
      foreach(deck IN LISTS decks)
        if(IS_DIRECTORY "${case}/files/${deck}" OR NOT EXISTS "${dir}/${deck}")
          continue()
        endif()
        if(EXISTS "${case}/before/${deck}")
          continue()  # an existing file, written over or left as it was
        endif()
        round_trip("${dir}/${deck}" "case_${tag}_${deck}" FALSE)
      endforeach()
    endforeach()
  endif()
endif()

if(failures)
  list(LENGTH failures n)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "round trip: ${n} failed, ${checked} identical:\n  ${text}")
endif()
message(STATUS "round trip: ${checked} decks written again identically")
