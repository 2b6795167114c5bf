#!/usr/bin/env bash
# Sets up, builds and runs every test: the sources' format and include style; the release
# build and its tests; the Debian package, unpacked and started; everything again under
# AddressSanitizer and UndefinedBehaviorSanitizer (the engine, the ui layer, the windows and the
# programs, with all their tests); a minute of fuzzing the Jet SQL compiler and, beside it, the
# Jet file reader, each from its seed corpus. Each phase prints its elapsed time. The build
# trees and their settings are the presets of CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")/.."

phase_times=()
phase() {
  local name=$1 start=$SECONDS
  shift
  echo "== phase: $name"
  "$@"
  echo "== phase: $name ($((SECONDS - start)) s)"
  phase_times+=("$(printf '%6d s  %s' $((SECONDS - start)) "$name")")
}

phase "set-up" bash scripts/setup.sh
phase "style" bash scripts/check-style.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# The release and fuzz trees compile in batches for speed; the sanitize tree compiles one
# object per source, so a header that leans on an include a neighbour in its batch made fails
# there.
cmake --preset release >/dev/null
phase "release build" cmake --build build/release -j"$jobs"
# The test programs keep their files in temporary folders of their own, so they run side by side.
phase "release tests" ctest --test-dir build/release -j"$jobs" --output-on-failure
phase "package" bash scripts/check-package.sh build/release

cmake --preset sanitize >/dev/null
phase "sanitize build" cmake --build build/sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
phase "sanitize tests" ctest --test-dir build/sanitize -j"$jobs" --output-on-failure
unset ASAN_OPTIONS UBSAN_OPTIONS

cmake --preset fuzz >/dev/null
phase "fuzz build" cmake --build build/fuzz --target jet_sql_fuzzer jet_file_fuzzer -j"$jobs"
phase "fuzz" ctest --test-dir build/fuzz -j"$jobs" --output-on-failure
echo "== all phases passed ($SECONDS s):"
printf '%s\n' "${phase_times[@]}"
