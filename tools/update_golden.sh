#!/bin/bash
# Rewrites tests/golden/*.inspect.json from the debug build's modules, after
# a deliberate change to a gauge's records. Review the diff before committing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset debug --target panelhost Velmar_Tavrin quadrant
bash tests/golden/check_golden.sh build/debug/bin --update
git --no-pager diff --stat -- tests/golden
