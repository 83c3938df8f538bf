#!/bin/sh
# Runs a Windows program under wine for a test and prints its output once the
# program has ended:
#   wine-run.sh WINE PROGRAM [ARGS...]
#
# Without address space randomisation (setarch -R): wine 8 maps the page of
# shared user data at a fixed address, and a Linux that places the heap
# anywhere in the gigabyte after the loader sometimes has its heap there
# already; the process then dies at its start ("failed to map the shared user
# data", c0000018). Every wine process of the tests starts through this, or
# with setarch -R itself (cmake/WinePrefix.cmake); the processes a program
# starts inherit the setting.
#
# The output goes to a file first. Wine starts its own helpers (explorer.exe
# for the desktop) from the first program that needs them, and they inherit
# that program's output; written straight to CTest's pipe, the test would last
# until the helper ends, which can be long after the program or never.
out=$(mktemp) || exit 1
setarch "$(uname -m)" -R "$@" >"$out" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null' HUP INT TERM
while :; do
  wait "$pid"
  rc=$?
  kill -0 "$pid" 2>/dev/null || break
done
cat "$out"
rm -f "$out"
exit "$rc"
