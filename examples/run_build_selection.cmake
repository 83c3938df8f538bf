# Runs build_selection on a fresh directory and compares the exchange file it
# leaves there with the answer worked out by hand.
#   cmake -DPROGRAM=... -DWORK_DIR=... -DEXPECTED=...
#         [-DWORK_DIR_ARG=<WORK_DIR as the program sees it>] [-DEMULATOR=...]
#         -P this
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(NOT WORK_DIR_ARG)
  set(WORK_DIR_ARG "${WORK_DIR}")
endif()

execute_process(COMMAND ${EMULATOR} "${PROGRAM}" "${WORK_DIR_ARG}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "build_selection ended with ${rc}")
endif()

set(answer "${WORK_DIR}/JWC_TEMP.TXT")
if(NOT EXISTS "${answer}")
  message(FATAL_ERROR "build_selection left no ${answer}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files
  "${answer}" "${EXPECTED}" RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "${answer} differs from ${EXPECTED}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
