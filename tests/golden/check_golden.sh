#!/bin/bash
# Each module's records as `panelhost inspect --json` reads them, against the
# reviewed golden file: a change to any record shows as a readable diff.
# Code addresses move with every change to a function body, so each is
# written as the order in which it first appears ("code #3"): which records
# name the same function, and which a function of their own, stays compared.
# Usage: check_golden.sh BIN_DIR [--update]
set -u -o pipefail
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
status=0
number_code() {
  awk '{
    while (match($0, /"code \+0x[0-9a-f]+"/)) {
      address = substr($0, RSTART, RLENGTH)
      if (!(address in seen)) seen[address] = ++count
      $0 = substr($0, 1, RSTART - 1) "\"code #" seen[address] "\"" substr($0, RSTART + RLENGTH)
    }
    print
  }'
}
for module in Velmar_Tavrin quadrant; do
  golden=$here/$module.inspect.json
  actual=$(mktemp)
  if ! (cd "$bin" && ./panelhost inspect --json "./$module.gau") | number_code >"$actual"; then
    echo "FAILED: panelhost inspect $module"
    status=1
  elif [[ ${2:-} == --update ]]; then
    cp "$actual" "$golden"
    echo "updated $golden"
  elif ! diff -u "$golden" "$actual"; then
    echo "FAILED: $module's records differ from $golden (review, then: bash tools/update_golden.sh)"
    status=1
  fi
  rm -f "$actual"
done
exit $status
