#!/usr/bin/env bash
# Sets up, builds and starts Tavrix; the settings database it ships with points the
# database chooser at the demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The same batched release build as the test command's (see scripts/test.sh), so the build the
# tests pass on is the one that starts.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/bin/tavrix
