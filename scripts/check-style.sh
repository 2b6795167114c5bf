#!/usr/bin/env bash
# Checks what the build cannot: every C++ source is formatted as .clang-format says, and every
# include of a header under src/ names it by its path from src/, so a header reads the same
# wherever it is included and the layer it comes from is in plain sight (a test's, a tool's or
# a benchmark's own helper beside it is included by its file name). Prints each offence; exit
# status 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' \
  'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
status=0
command -v clang-format >/dev/null || { echo "clang-format is not installed (scripts/setup.sh)" >&2; exit 1; }

# One clang-format for every file (a process per file takes minutes); it names each file it
# would change in a warning line of its own.
mapfile -t unformatted < <(clang-format --dry-run "${sources[@]}" 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "not formatted (clang-format -i FILE):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  status=1
fi

# An include that climbs with "../" anywhere; under src/, one without its folder.
mapfile -t layered < <(printf '%s\n' "${sources[@]}" | grep '^src/')
if grep -nE '^\s*#\s*include\s+"\.\./' "${sources[@]}" >&2 ||
    grep -nE '^\s*#\s*include\s+"[^/"]+"' "${layered[@]}" >&2; then
  echo "include headers of src/ by their path from src/: \"engine/value/Value.h\"" >&2
  status=1
fi
exit $status
