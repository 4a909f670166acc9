#!/bin/bash
# Rewrites tests/golden/*.inspect.json from the debug build's modules, after
# a deliberate change to a gauge's records, unless the modules break a
# published number (tests/published/). Review the diff before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset debug --target panelhost Velmar_Tavrin quadrant published_numbers
# The modules the golden files are made from must hold every published
# number first: a regeneration never accepts a changed key event, help id,
# calibration row or any other number the published table pins.
log=$(mktemp)
if ! build/debug/bin/published_numbers --gtest_brief=1 >"$log" 2>&1; then
  echo "Refusing to rewrite tests/golden: these published numbers differ from tests/published/published_numbers.cpp:"
  grep -v -e '^\[' -e ': Failure$' -e '^Failed$' -e '^Running main' -e '^$' "$log" | sed 's/^/  /'
  echo "Fix the facts, or, if the gauge's published number really changed, the table by hand; then run this again."
  rm -f "$log"
  exit 1
fi
rm -f "$log"
bash tests/golden/check_golden.sh build/debug/bin --update
git --no-pager diff --stat -- tests/golden
