#!/usr/bin/env bash
# Builds the engines (release build) and starts vesk200 on this terminal.
# What it is doing goes to standard error, so that standard output carries
# only what the engine says.  VESK_JOBS sets the parallel build jobs
# (default: all cores).
set -euo pipefail
cd "$(dirname "$0")"
say() { printf 'run.sh: %s\n' "$*" >&2; }
say "checking the build tools (cmake, g++, make, python3, GoogleTest)"
bash scripts/deps.sh >&2
say "configuring build/ (Release)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVESK_TESTS=OFF >/dev/null
jobs="${VESK_JOBS:-$(nproc)}"
say "building the engines in build/ with $jobs jobs (a minute or two the first time)"
# One progress line a step of the build on standard error, where the
# compiler's messages go too; a failed build stops the script.
cmake --build build -j"$jobs" |
  { grep --line-buffered -E '^\[ *[0-9]+%\] (Building|Linking)' >&2 || true; }
say "starting build/vesk200 (type uci or xboard, or quit)"
exec ./build/vesk200 "$@"
