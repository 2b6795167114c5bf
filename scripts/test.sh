#!/usr/bin/env bash
# Sets up, builds and runs every test: the release build and its tests; the Debian package,
# unpacked and started; everything again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the engine, the ui layer, the windows and the programs, with all their tests); a minute of
# fuzzing the Jet SQL compiler and, beside it, the Jet file reader, each from its seed corpus. Each phase prints its elapsed time.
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

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# The builds compile each target's sources in batches (CMake's unity build): the headers and
# the inline code the sources of a batch share are compiled once per batch, not once per
# source. A developer's build keeps one object per source.
batches=(-DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release "${batches[@]}" >/dev/null
phase "release build" cmake --build build/release -j"$jobs"
# The test programs keep their files in temporary folders of their own, so they run side by side.
phase "release tests" ctest --test-dir build/release -j"$jobs" --output-on-failure
phase "package" bash scripts/check-package.sh build/release

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRIX_SANITIZE=ON \
  "${batches[@]}" >/dev/null
phase "sanitize build" cmake --build build/sanitize -j"$jobs"
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
phase "sanitize tests" ctest --test-dir build/sanitize -j"$jobs" --output-on-failure
unset ASAN_OPTIONS UBSAN_OPTIONS

# The fuzz build is optimised and described as libFuzzer's own builds are: -O1 and line
# tables only, enough for a crash's stack with files and lines, and quicker to build.
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DTAVRIX_FUZZ=ON \
  "${batches[@]}" >/dev/null
phase "fuzz build" cmake --build build/fuzz --target jet_sql_fuzzer jet_file_fuzzer -j"$jobs"
phase "fuzz" ctest --test-dir build/fuzz -j"$jobs" --output-on-failure
echo "== all phases passed ($SECONDS s):"
printf '%s\n' "${phase_times[@]}"
