#!/usr/bin/env bash
# Builds everything and runs every test, in two halves: the release build
# (build/, with the GUI matches) and a build under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/).  The tests are switched on
# whatever an earlier command cached (./run.sh caches VESK_TESTS=OFF), both
# halves always run, and the script fails at the end if either failed.
# VESK_JOBS sets the parallel build and test jobs (default: all cores).
set -uo pipefail
cd "$(dirname "$0")" || exit 1
bash scripts/deps.sh || { echo "test.sh: installing the build dependencies failed" >&2; exit 1; }
jobs="${VESK_JOBS:-$(nproc)}"

# half NAME DIR CMAKE-OPTION...: configure, build and test one half.
half() {
  local name="$1" dir="$2"
  shift 2
  echo "=== $name ($dir): configure, build, test"
  cmake -S . -B "$dir" -DVESK_TESTS=ON "$@" >/dev/null || return 1
  cmake --build "$dir" -j"$jobs" || return 1
  # --no-tests=error: a build without tests is a failure, not a pass.
  ctest --test-dir "$dir" -j"$jobs" --output-on-failure --no-tests=error
}

release=passed
half "release build" build -DCMAKE_BUILD_TYPE=Release -DVESK_SANITIZE=OFF || release=FAILED

sanitized=passed
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  half "sanitizer build" build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESK_SANITIZE=ON ||
  sanitized=FAILED

echo "=== release build: $release; sanitizer build: $sanitized"
[[ "$release" == passed && "$sanitized" == passed ]]
