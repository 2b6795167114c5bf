#!/usr/bin/env bash
# Sets up, builds and starts Tavrix; the settings database it ships with points the
# database chooser at the demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# The test command's release tree (CMakePresets.json), so the build the tests pass on is the
# one that starts.
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/bin/tavrix
