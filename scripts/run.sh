#!/usr/bin/env bash
# Sets up, builds and starts Tavrix; the settings database it ships with points the
# database chooser at the demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/bin/tavrix
