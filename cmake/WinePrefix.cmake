# Makes or removes the wine prefix of one CTest run of the Windows tests.
#   cmake -DACTION=setup|cleanup -DWINE=/usr/bin/wine -P WinePrefix.cmake
# WINEPREFIX and the other wine variables come from the environment. The
# graphics driver is wine's null driver unless LINECOLOR_WINE_GRAPHICS=x11
# (then DISPLAY must name a running X server, e.g. under xvfb-run).
cmake_minimum_required(VERSION 3.20)

set(prefix "$ENV{WINEPREFIX}")
if(prefix STREQUAL "" OR NOT WINE)
  message(FATAL_ERROR "WINEPREFIX and WINE must be given")
endif()
get_filename_component(wine_dir "${WINE}" DIRECTORY)
find_program(WINESERVER NAMES wineserver
  HINTS "${wine_dir}" /usr/lib/wine /usr/lib64/wine)
if(NOT WINESERVER)
  message(FATAL_ERROR "wineserver not found")
endif()

# No wine step may hold up the run for ever: one that has not ended after
# five minutes is stopped and fails the setup.
set(step_timeout 300)
# Wine runs without address space randomisation (why: cmake/wine-run.sh).
execute_process(COMMAND uname -m OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE)
set(wine setarch ${arch} -R "${WINE}")
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET
    TIMEOUT ${step_timeout})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

# Stops the wineserver of this prefix if one runs; no error when none does.
execute_process(COMMAND "${WINESERVER}" -k OUTPUT_QUIET ERROR_QUIET TIMEOUT ${step_timeout})
execute_process(COMMAND "${WINESERVER}" -w OUTPUT_QUIET ERROR_QUIET TIMEOUT ${step_timeout})
file(REMOVE_RECURSE "${prefix}")
if(ACTION STREQUAL "cleanup")
  return()
endif()

# Without the Japanese locale wine would report code page 1252, and the
# byte comparisons with the native build would fail for the wrong reason.
execute_process(COMMAND locale -a OUTPUT_VARIABLE locales ERROR_QUIET)
string(TOLOWER "${locales}" locales)
if(NOT locales MATCHES "ja_jp\\.utf-?8")
  message(FATAL_ERROR "locale ja_JP.UTF-8 is missing: run scripts/setup "
    "(localedef -i ja_JP -f UTF-8 ja_JP.UTF-8)")
endif()

run(${wine} wineboot -i)
set(graphics "$ENV{LINECOLOR_WINE_GRAPHICS}")
if(graphics STREQUAL "")
  set(graphics null)
endif()
run(${wine} reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d "${graphics}" /f)
run("${WINESERVER}" -w)
# One wineserver, with wine's own processes, for the whole run: otherwise
# every test program waits for wine to start them anew. The cleanup stops it.
# Both through a shell with the output sent away: the processes they leave
# running must not hold a pipe that CTest waits on.
run(sh -c "\"$@\" >/dev/null 2>&1 </dev/null" sh "${WINESERVER}" -p)
run(sh -c "\"$@\" >/dev/null 2>&1 </dev/null" sh ${wine} cmd /c exit)
message(STATUS "wine prefix ${prefix} ready, graphics driver ${graphics}")
