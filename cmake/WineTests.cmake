# How the Windows build's tests run under wine: every Windows program that
# CTest starts goes through the emulator below, which gives wine the build's
# own prefix and a Japanese locale (so that the ANSI code page is 932), and
# starts it through cmake/wine-run.sh (no address randomisation; the output
# through a file).
# Wine's error messages stay on: a program that ends at its start under wine
# then says why in the test's output.
# The prefix is made afresh by the test wine_prefix_setup at the start of
# each CTest run (tests/CMakeLists.txt) and removed at its end.
set(WINE_TEST_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(WINE_TEST_ENV
  "WINEPREFIX=${WINE_TEST_PREFIX}"
  "WINEARCH=win64"
  "WINEDEBUG=-all,err+all"
  "WINEDLLOVERRIDES=mscoree,mshtml="
  "LANG=ja_JP.UTF-8"
  "LC_ALL=ja_JP.UTF-8")
set(WINE_PROGRAM ${CMAKE_CROSSCOMPILING_EMULATOR})
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${WINE_TEST_ENV}
  sh ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${WINE_PROGRAM})
