#!/usr/bin/env bash
# Sets up, builds and runs every test: the release build; the engine and ui tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer; a minute of fuzzing the Jet SQL
# compiler from its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVRIX_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVRIX_FUZZ=ON >/dev/null
cmake --build build/fuzz --target jet_sql_fuzzer -j"$jobs"
cmake --build build/fuzz --target jet_file_fuzzer -j"$jobs"  # the Jet file reader's fuzzer
ctest --test-dir build/fuzz --output-on-failure
