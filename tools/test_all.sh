#!/bin/bash
# Every test: install what is missing, build the native tree with
# AddressSanitizer and UndefinedBehaviorSanitizer and run its tests, then the
# release tree's, then the fuzz targets' short runs, then the Windows builds'
# static and loader checks.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install_deps.sh
jobs=$(nproc)

# The 32-bit modules first: the native trees' emu32 cases run them in a CPU
# emulator, and here they must run, not be skipped.
echo "== Building the 32-bit modules (win32)"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
export GAUGES_EMU32_REQUIRED=1

for preset in debug release; do
  echo "== Building and testing ($preset)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

echo "== Fuzz targets over their corpora, then briefly each (preset fuzz; long runs: tools/fuzz.sh)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"

if [[ -f tools/windows_checks.sh ]]; then
  echo "== Windows builds"
  bash tools/windows_checks.sh
fi
